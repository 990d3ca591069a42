// The main window on a small sample budget, drawn offscreen. Set TALLOWEN_SCREENSHOT to a file
// name to keep the picture.

#include "model/clock.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

TEST(MainWindowScreenshot, SampleBudgetDrawsWithRealLetters)
{
    TestHome home;
    SetTodayOverride(QDate(2024, 3, 15));
    const QString file = home.path() + QStringLiteral("/sample.tlwf");
    CreateTestBudgetFile(file);
    RecordingMessenger messenger;
    auto dm = OpenTestDataModule(file, nullptr, &messenger);
    const struct {
        const char *name;
        int type;
        TColor back;
    } categories[] = {{"Groceries", ctExpenseCategory, colors::rgb(0xFF, 0xE0, 0x80)},
                      {"Rent", ctExpenseCategory, colors::rgb(0xA0, 0xC8, 0xFF)},
                      {"Fuel", ctExpenseCategory, colors::clWindow},
                      {"Salary", ctIncomeCategory, colors::rgb(0x90, 0xEE, 0x90)}};
    QList<int> ids;
    for (const auto &c : categories) {
        TCategory category;
        category.Name = QString::fromLatin1(c.name);
        category.CategoryType = c.type;
        category.BackColor = c.back;
        ids << dm->AddCategory(category, false);
    }
    dm->LoadCategories();
    const struct {
        int day;
        int category;
        int type;
        int64_t cents;
        const char *notes;
    } rows[] = {{1, 1, ttExpense, 95000, "March rent"},      {1, 3, ttIncome, 310000, "Monthly salary"},
                {2, 0, ttExpense, 4312, "Weekly shop"},      {5, 2, ttExpense, 6150, "Full tank"},
                {8, 0, ttExpense, 2789, "Bakery and market"}, {9, 0, ttRefund, 550, "Returned bottles"},
                {12, 2, ttExpense, 5890, "Fuel"},            {14, 0, ttExpense, 8124, "Weekly shop"},
                {15, 0, ttExpense, 1999, "Lunch"}};
    for (const auto &r : rows) {
        TTransaction t;
        t.Date = QDate(2024, 3, r.day);
        t.Category = ids.at(r.category);
        t.TransactionType = r.type;
        (r.type == ttExpense ? t.AmountOut : t.AmountIn) = Money::fromCents(r.cents);
        t.Notes = QString::fromLatin1(r.notes);
        dm->AddTransactionToDB(t);
    }

    TfmMain window(*dm);
    window.resize(1100, 720);
    window.SetNetbookMode(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.MarkDirty(TfmMain::dfAll, true, true);
    QApplication::processEvents();

    // Without a font configuration every letter would be a box.
    EXPECT_FALSE(QFontInfo(window.font()).family().isEmpty());
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image.pixel(10, 10), image.pixel(image.width() / 2, image.height() / 2));
    const QString target = qEnvironmentVariable("TALLOWEN_SCREENSHOT");
    if (!target.isEmpty())
        EXPECT_TRUE(image.save(target));
    window.close();
    SetTodayOverride({});
}
