// The main window's own behaviours: bringing a recurring item into view, the category box
// following the grids, the keyboard and the names a screen reader announces.

#include "recurring/schedule_kinds.h"
#include "support/accessible_names.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/grid_click.h"
#include "support/qt_printers.h"
#include "support/test_home.h"
#include "ui/main/grid_view.h"
#include "ui/main/main_window.h"
#include "ui/main/search_box.h"
#include "model/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Today is fixed to 15 Mar 2024, and the file gets an expense category Food and an income category
// Salary, whose ids the tests use.
class WindowBehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed so that schedules dated 20 March are the same distance ahead on every run.
        // TearDown clears it so that later tests see the real date.
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/window.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, nullptr, &messenger);
        TCategory food;
        food.Name = QStringLiteral("Food");
        foodId = dm->AddCategory(food, false);
        TCategory salary;
        salary.Name = QStringLiteral("Salary");
        salary.CategoryType = ctIncomeCategory;
        salaryId = dm->AddCategory(salary, true);
    }
    void TearDown() override { SetTodayOverride({}); }

    // Adds a monthly item dated 20 Mar 2024. The amount goes into AmountOut for expenses and into
    // AmountIn for any other type, and the id from AddScheduleToDB is returned. For example, 50000
    // cents is 500.00.
    int addSchedule(int catid, int type, int64_t cents, const char *notes)
    {
        TSchedule s;
        s.Date = QDate(2024, 3, 20);
        s.ScheduleType = skMonthly;
        s.Category = catid;
        s.TransactionType = type;
        (type == ttExpense ? s.AmountOut : s.AmountIn) = Money::fromCents(cents);
        s.Notes = QString::fromLatin1(notes);
        return dm->AddScheduleToDB(s);
    }

    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Waits until the window is active so that key events reach it. A failed ASSERT here ends only
    // this helper, and gtest still records the failure.
    static void showActive(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
    int foodId = 0;
    int salaryId = 0;
};

} // namespace

TEST_F(WindowBehaviourTest, ChangeViewForScheduleClearsOnlyASearchThatWouldHideTheItem)
{
    const int rentId = addSchedule(foodId, ttExpense, 50000, "rent");
    addSchedule(foodId, ttExpense, 3000, "gas");
    TfmMain window(*dm);
    showActive(window);
    window.pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    auto *search = child<TSearchBox>(window, "edSearchSchedule");
    search->setFocus();
    // Typed key by key as a user would. "Rent" then leaves one row even though the notes read
    // "rent", so the match ignores case.
    QTest::keyClicks(search, QStringLiteral("Rent"));
    ASSERT_EQ(child<TMainGrid>(window, "grSchedule")->model()->rowCount(), 1);

    std::optional<TSchedule> s = dm->GetSchedule(rentId);
    ASSERT_TRUE(s.has_value());
    s->Notes = QStringLiteral("rent of the flat");
    dm->UpdateScheduleInDB(*s);
    // "rent of the flat" still matches "Rent", so the search is kept.
    window.ChangeViewForSchedule(*s);
    EXPECT_EQ(search->SearchText(), QStringLiteral("Rent"));

    s->Notes = QStringLiteral("house");
    dm->UpdateScheduleInDB(*s);
    // "house" would be hidden by "Rent", so the search is cleared, both rows come back and the
    // current row is the rent item.
    window.ChangeViewForSchedule(*s);
    EXPECT_TRUE(search->SearchText().isEmpty());
    EXPECT_EQ(dm->tmSchedule().rowCount(), 2);
    ASSERT_NE(dm->tmSchedule().current(), nullptr);
    EXPECT_EQ(dm->tmSchedule().current()->atid, rentId);
}

TEST_F(WindowBehaviourTest, CategoryBoxFollowsTheCategoriesAndRecurringRowsOfItsType)
{
    const int salaryItem = addSchedule(salaryId, ttIncome, 200000, "pay");
    const int foodItem = addSchedule(foodId, ttExpense, 3000, "market");
    TfmMain window(*dm);
    showActive(window);
    auto *combo = child<QComboBox>(window, "cbCategory");
    auto &summary = dm->quCategories();
    const auto summaryTo = [&](int catid) { ClickGridRow(child<TMainGrid>(window, "grCategories"), catid); };
    const auto scheduleTo = [&](int atid) { ClickGridRow(child<TMainGrid>(window, "grSchedule"), atid); };
    // Starts from index 0 so that any change the grids make shows up.
    combo->setCurrentIndex(0);

    // Off its tab the summary leads nothing.
    ASSERT_TRUE(summary.locate([this](const CategorySummaryRow &r) { return r.catid == foodId; }));
    EXPECT_EQ(combo->currentIndex(), 0);

    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    // Only the user's moves lead it: a program moving the summary does not.
    ASSERT_TRUE(summary.locate([this](const CategorySummaryRow &r) { return r.catid == foodId; }));
    EXPECT_EQ(combo->currentIndex(), 0);
    // rbOutFlow (Expense) is checked, so an income row does not lead the box.
    summaryTo(salaryId); // an income row while "Expense" is checked
    EXPECT_EQ(combo->currentIndex(), 0);
    summaryTo(foodId);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Food"));
    // Switching to income lets the Salary row lead the box.
    child<QRadioButton>(window, "rbInFlow")->click();
    summaryTo(salaryId);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Salary"));

    // The recurring list leads the box under the same type rule and moves the summary along.
    child<QRadioButton>(window, "rbOutFlow")->click();
    combo->setCurrentIndex(0);
    window.pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    // The salary item does not set the box under the expense type, but it still moves the summary
    // to Salary.
    scheduleTo(salaryItem);
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_NE(summary.current(), nullptr);
    EXPECT_EQ(summary.current()->catid, salaryId);
    scheduleTo(foodItem);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Food"));
    EXPECT_EQ(summary.current()->catid, foodId);
}

TEST_F(WindowBehaviourTest, FindFocusesTheTabsSearchBoxAndEscapeClearsIt)
{
    addSchedule(foodId, ttExpense, 3000, "gas");
    addSchedule(foodId, ttExpense, 50000, "rent");
    TfmMain window(*dm);
    showActive(window);
    // Indexed by the tab constants, so this relies on tabTransactions, tabRecurring and
    // tabCategories being 0, 1 and 2 in that order.
    const char *boxes[] = {"edSearchTransactions", "edSearchSchedule", "edSearchCategories"};
    for (int tab : {TfmMain::tabTransactions, TfmMain::tabRecurring, TfmMain::tabCategories}) {
        window.pcMain()->setCurrentIndex(tab);
        window.setFocus();
        QTest::keySequence(&window, QKeySequence::Find);
        EXPECT_EQ(QApplication::focusWidget(), child<TSearchBox>(window, boxes[tab])) << boxes[tab];
    }

    window.pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    auto *search = child<TSearchBox>(window, "edSearchSchedule");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("rent"));
    ASSERT_EQ(dm->tmSchedule().rowCount(), 1);
    // Escape clears the search and brings back both rows, while focus stays in the box and the
    // window stays open.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->SearchText().isEmpty());
    EXPECT_EQ(dm->tmSchedule().rowCount(), 2);
    EXPECT_TRUE(search->hasFocus());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowBehaviourTest, QuitShortcutClosesTheWindowLikeExit)
{
    TfmMain window(*dm);
    showActive(window);
    // The desktop's Quit keys where the platform names them, Ctrl+Q where it names none.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    // Uses the platform's first Quit binding, or Ctrl+Q when the platform lists none.
    QTest::keySequence(&window, quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys.first());
    EXPECT_FALSE(window.isVisible());
    // Closing went through the window's close handler, which stores its settings.
    EXPECT_EQ(dm->Storage().readInteger(QStringLiteral("Netbook"), -1), 0);
}

TEST_F(WindowBehaviourTest, EveryControlHasANameForScreenReaders)
{
    TfmMain window(*dm);
    // An empty list means that every control has an accessible name.
    EXPECT_EQ(UnnamedControls(&window), QStringList());
    // A control whose visible text says nothing is announced by what it does.
    QAccessibleInterface *close = QAccessible::queryAccessibleInterface(child<QToolButton>(window, "sbClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Hide help panel"));
}
