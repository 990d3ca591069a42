/*
 * Tests for the main window, each built over a data module that SetUp creates fresh in a temporary
 * home. They cover the tab captions, which views refresh when marked dirty and which wait for
 * their tab, netbook mode chosen from a stored value or the work-area height, month changes from
 * the calendar, settings written on close and read back by the next window, and the approval of
 * due recurring items on the first activation. Settings pass between two windows in one test only
 * through dm->Storage(), so a later window sees what an earlier one stored on close.
 */
#include "app/data_module.h"
#include "ledger/initial_categories.h"
#include "model/clock.h"
#include "recurring/schedule_approval.h"
#include "support/case_names.h"
#include "support/test_home.h"
#include "ui/main/grid_view.h"
#include "ui/main/main_window.h"
#include "ui/main/search_box.h"
#include "ui/main/total_shape.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window over a data module in a fresh home.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>(Tdm::Options{});
        // ASSERT stops the test here if the module is not Ready, so no test runs over a
        // half-created module.
        ASSERT_EQ(dm->DataModuleCreate(), Tdm::CreateResult::Ready);
    }
    // Each call makes a new window over the same dm, which is how WindowSettingsSurviveARestart
    // gets a second window that reads what the first one stored.
    std::unique_ptr<TfmMain> makeWindow() { return std::make_unique<TfmMain>(*dm); }

    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // that return void; a missing child is reported by name and null is returned.
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    TestHome home;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(MainWindowTest, FourTabsInOrderCaptionAndTexts)
{
    auto window = makeWindow();
    QTabWidget *tabs = window->pcMain();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(TfmMain::tabTransactions), QStringLiteral("Transactions"));
    EXPECT_EQ(tabs->tabText(TfmMain::tabRecurring), QStringLiteral("Recurring"));
    EXPECT_EQ(tabs->tabText(TfmMain::tabCategories), QStringLiteral("Categories"));
    EXPECT_EQ(tabs->tabText(TfmMain::tabOverview), QStringLiteral("Overview"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("My Finances - Tallowen Pro"));
    EXPECT_EQ(child<QLabel>(*window, "laSecond")->text(), QStringLiteral("Category:"));
    EXPECT_EQ(child<TSearchBox>(*window, "edSearchTransactions")->text(), QStringLiteral("Search..."));
    EXPECT_EQ(window->CurrentTransactionType(), ttExpense);
}

// A view on a hidden tab is refreshed when its tab is shown, the charts only while shown, and a
// forced pass refreshes every view but the charts.
TEST_F(MainWindowTest, DirtyViewsOfHiddenTabsRefreshWhenShown)
{
    auto window = makeWindow();
    QSignalSpy refreshed(window.get(), &TfmMain::viewRefreshed);
    // ORs the first argument of every viewRefreshed emission since the last call, then clears the
    // spy, so each check sees only the refreshes caused by the step before it. For example, two
    // emissions carrying dfTransactions and dfActualTotals give their OR.
    const auto refreshedMask = [&] {
        int mask = 0;
        for (const QList<QVariant> &call : std::as_const(refreshed))
            mask |= call.at(0).toInt();
        refreshed.clear();
        return mask;
    };

    // The window starts on the Transactions tab, so transactions and actual totals refresh at once
    // while categories and overview wait in dirtyMask.
    window->MarkDirty(TfmMain::dfCategories | TfmMain::dfOverview | TfmMain::dfTransactions | TfmMain::dfActualTotals);
    EXPECT_EQ(refreshedMask(), TfmMain::dfTransactions | TfmMain::dfActualTotals);
    EXPECT_EQ(window->dirtyMask(), TfmMain::dfCategories | TfmMain::dfOverview);

    window->pcMain()->setCurrentIndex(TfmMain::tabCategories);
    EXPECT_EQ(refreshedMask(), TfmMain::dfCategories);
    window->pcMain()->setCurrentIndex(TfmMain::tabTransactions);
    // Nothing is pending for Transactions, so returning to it refreshes nothing.
    EXPECT_EQ(refreshedMask(), 0);
    window->pcMain()->setCurrentIndex(TfmMain::tabOverview);
    EXPECT_EQ(refreshedMask(), TfmMain::dfOverview);
    EXPECT_EQ(window->dirtyMask(), 0);

    window->pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    // The third argument forces a pass while Recurring is shown: every view but the overview
    // refreshes, and the overview stays pending because the charts refresh only while they are
    // shown.
    window->MarkDirty(TfmMain::dfAll, true, true);
    EXPECT_EQ(refreshedMask(), TfmMain::dfAll & ~TfmMain::dfOverview);
    EXPECT_EQ(window->dirtyMask(), TfmMain::dfOverview);

    // Without refresh-now the flags only wait.
    window->MarkDirty(TfmMain::dfRecurring, false);
    EXPECT_EQ(refreshedMask(), 0);
    EXPECT_EQ(window->dirtyMask(), TfmMain::dfOverview | TfmMain::dfRecurring);
}

// stored is written under "Netbook" before the window exists; netbook and shrunk are the expected
// mode and whether the window must be resized to fit the work area.
struct NetbookCase {
    const char *name;
    const char *stored; // nullptr: nothing stored
    int workAreaHeight;
    bool netbook;
    bool shrunk;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const NetbookCase &c, std::ostream *os) { *os << c.name; }

class NetbookModeTest : public MainWindowTest, public ::testing::WithParamInterface<NetbookCase>
{
};

TEST_P(NetbookModeTest, DecidedByStoredValueOrScreenHeight)
{
    const NetbookCase &c = GetParam();
    if (c.stored)
        dm->Storage().writeString(QStringLiteral("Netbook"), QString::fromLatin1(c.stored));
    auto window = makeWindow();
    // A 700-high window at y = -20 must shrink to a 600-high work area and move so its top is at
    // least 0. On a 1000-high area it fits, so its height stays 700.
    window->resize(900, 700);
    window->move(10, -20);
    window->InitNetbookMode(QRect(0, 0, 1024, c.workAreaHeight));
    EXPECT_EQ(window->netbookMode(), c.netbook);
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("paBottomTotals"))->isVisibleTo(window.get()), c.netbook);
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("paActualTotals"))->isVisibleTo(window.get()), !c.netbook);
    if (c.shrunk) {
        EXPECT_EQ(window->geometry().height(), c.workAreaHeight);
        EXPECT_GE(window->geometry().top(), 0);
    } else {
        EXPECT_EQ(window->height(), 700);
    }
    window->close();
    // On close the mode is stored as 1 or 0, whatever was stored before, including "-1" and "2".
    EXPECT_EQ(dm->Storage().readInteger(QStringLiteral("Netbook"), -1), c.netbook ? 1 : 0);
}

// Heights 600 and 601 mark the edge of the screen rule: 600 turns netbook on and 601 does not. A
// stored "-1" falls back to that rule, "0" and "2" turn netbook off, and "1" turns it on even on a
// 1000-high screen, where nothing needs shrinking.
INSTANTIATE_TEST_SUITE_P(
    Screens, NetbookModeTest,
    ::testing::Values(NetbookCase{"small_screen_first_run", nullptr, 600, true, true},
                      NetbookCase{"large_screen_first_run", nullptr, 601, false, false},
                      NetbookCase{"stored_negative_decides_by_screen", "-1", 500, true, true},
                      NetbookCase{"stored_off_on_small_screen", "0", 600, false, false},
                      NetbookCase{"stored_on_on_large_screen", "1", 1000, true, false},
                      NetbookCase{"stored_other_value_is_off", "2", 600, false, false}),
    CaseName());

TEST_F(MainWindowTest, NetbookMenuTogglesTheStrip)
{
    auto window = makeWindow();
    // Turned off first so that the first trigger switches it on whatever the screen would choose.
    window->SetNetbookMode(false);
    QAction *item = window->findChild<QAction *>(QStringLiteral("mnNetbook"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(window->netbookMode());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(window->netbookMode());
}

TEST_F(MainWindowTest, CalendarMonthChangeMovesThePeriod)
{
    auto window = makeWindow();
    QSignalSpy refreshed(window.get(), &TfmMain::viewRefreshed);
    // 10 Feb 2024 gives month key 202402 (year * 100 + month) and a period from 1 Feb to 29 Feb,
    // because 2024 is a leap year.
    window->DateUpdateCallback(QDate(2024, 2, 10));
    EXPECT_EQ(window->currentMonth(), 202402);
    EXPECT_EQ(window->currentSDate(), QDate(2024, 2, 1));
    EXPECT_EQ(window->currentEDate(), QDate(2024, 2, 29));
    EXPECT_FALSE(refreshed.isEmpty());

    // The Categories tab keeps its month.
    window->pcMain()->setCurrentIndex(TfmMain::tabCategories);
    // While the Categories tab is shown, ShowMonthOf leaves the month unchanged.
    window->ShowMonthOf(QDate(2024, 5, 3));
    EXPECT_EQ(window->currentMonth(), 202402);
    window->pcMain()->setCurrentIndex(TfmMain::tabTransactions);
    window->ShowMonthOf(QDate(2024, 5, 3));
    EXPECT_EQ(window->currentMonth(), 202405);

    // Paging the calendar is a month change too.
    auto *calendar = window->findChild<QCalendarWidget *>(QStringLiteral("mcActivityCalendar"));
    // Paging to July 2024 goes through the same month change, so the period end becomes 31 July.
    calendar->setCurrentPage(2024, 7);
    EXPECT_EQ(window->currentMonth(), 202407);
    EXPECT_EQ(window->currentEDate(), QDate(2024, 7, 31));
}

TEST_F(MainWindowTest, WindowSettingsSurviveARestart)
{
    {
        auto window = makeWindow();
        // Two grids get colours: the schedule grid's colour survives the restart and the
        // categories grid's does not.
        window->findChild<TMainGrid *>(QStringLiteral("grSchedule"))->setAlternateRowColor(0x123456);
        window->findChild<TMainGrid *>(QStringLiteral("grCategories"))->setAlternateRowColor(0x654321);
        window->resize(833, 611);
        // Hides the help panel, so after the restart paHelp must still be hidden.
        window->findChild<QToolButton *>(QStringLiteral("sbClose"))->click();
        // Closing stores the settings, and the block ends this window before the second one reads
        // them.
        window->close();
    }
    auto window = makeWindow();
    EXPECT_EQ(window->findChild<TMainGrid *>(QStringLiteral("grSchedule"))->alternateRowColor(), 0x123456);
    // The categories grid's colour lasts only until the window closes.
    EXPECT_EQ(window->findChild<TMainGrid *>(QStringLiteral("grCategories"))->alternateRowColor(),
              TMainGrid::DefaultAlternateRowColor);
    EXPECT_EQ(window->size(), QSize(833, 611));
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("paHelp"))->isVisibleTo(window.get()));
}

TEST_F(MainWindowTest, AlternateRowColourTextThatIsNoNumberKeepsTheDefault)
{
    // Keys take the form "fmMain\\<grid name>_AlternateRowColor". "green" is not a number, so that
    // grid keeps the default, while "255" is read as the colour 255.
    dm->Storage().writeString(QStringLiteral("fmMain\\grTransactions_AlternateRowColor"), QStringLiteral("green"));
    dm->Storage().writeString(QStringLiteral("fmMain\\grTransCat_AlternateRowColor"), QStringLiteral("255"));
    auto window = makeWindow();
    EXPECT_EQ(window->findChild<TMainGrid *>(QStringLiteral("grTransactions"))->alternateRowColor(),
              TMainGrid::DefaultAlternateRowColor);
    EXPECT_EQ(window->findChild<TMainGrid *>(QStringLiteral("grTransCat"))->alternateRowColor(), 255);
}

TEST_F(MainWindowTest, FirstActivationApprovesDueItemsAndTheRecurringTabCountsHeldOnes)
{
    // A weekly item a week behind, one on hold a week behind, and one not due until next month.
    TSchedule due;
    due.Date = Today().addDays(-7);
    due.ScheduleType = 1;
    due.TransactionType = ttExpense;
    due.AmountOut = Money::fromWhole(12);
    due.Notes = QStringLiteral("Newspaper");
    TSchedule held = due;
    held.Hold = true;
    TSchedule later = due;
    later.Date = Today().addMonths(1);
    // AddScheduleToDB is expected to return a positive id for each item.
    for (TSchedule *s : {&due, &held, &later})
        ASSERT_GT(dm->AddScheduleToDB(*s), 0);

    auto window = makeWindow();
    window->pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    window->MarkDirty(TfmMain::dfRecurring);
    // The grid lists all three items, but the caption counts only 1, which per the test name is
    // the held item.
    EXPECT_EQ(window->findChild<TMainGrid *>(QStringLiteral("grSchedule"))->model()->rowCount(), 3);
    EXPECT_EQ(window->pcMain()->tabText(TfmMain::tabRecurring), QStringLiteral("Recurring (1)"));

    AutoApprover approver;
    window->setApprover(&approver);
    // The file has no categories; the setup they would offer is not what this test is about.
    struct : IInitialCategorySetup {
        bool GetInitialCategories(const TAddCategoryProc &, const TCheckCategoryProc &) override { return false; }
    } noSetup;
    window->setCategorySetup(&noSetup);
    window->FormActivate();
    // The item a week behind yields two transactions, one dated a week ago and one today, while
    // the held item adds none.
    EXPECT_EQ(approver.stored().size(), 2u); // a week ago and today; the held item waits
    EXPECT_EQ(dm->GetTransactionCount(Today().addDays(-7), Today().addDays(1)), 2);
    // The second activation approves nothing more, so the count stays at 2.
    window->FormActivate(); // only the first activation approves
    EXPECT_EQ(dm->GetTransactionCount(Today().addDays(-7), Today().addDays(1)), 2);
}
