// The main window on a small sample budget, drawn offscreen. Set TALLOWEN_SCREENSHOT to a file
// name to keep the picture.

#include "model/clock.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"
#include "ui/main/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// The dark pixels of one letter drawn black on white.
int InkOf(const QFont &font, QChar letter)
{
    // The image is twice the font height on each side, so the glyph drawn half a height in, on a
    // baseline at ascent plus 2, fits with a margin.
    const QFontMetrics metrics(font);
    QImage image(metrics.height() * 2, metrics.height() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(metrics.height() / 2, metrics.ascent() + 2, QString(letter));
    }
    // Counts pixels whose grey level is below 128 as ink.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

TEST(MainWindowScreenshot, SampleBudgetDrawsWithRealLetters)
{
    TestHome home;
    // Pinning today to 15 March 2024 puts the March rows in the month the window opens on.
    SetTodayOverride(QDate(2024, 3, 15));
    const QString file = home.path() + QStringLiteral("/sample.tlwf");
    CreateTestBudgetFile(file);
    RecordingMessenger messenger;
    auto dm = OpenTestDataModule(file, nullptr, &messenger);
    // The position of each entry in this table is the index into ids that the rows use: 0
    // Groceries, 1 Rent, 2 Fuel, 3 Salary.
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
    // Marks every part dirty and then runs pending events, so the redraw has happened before the
    // grab.
    window.MarkDirty(TfmMain::dfAll, true, true);
    QApplication::processEvents();

    // Without a usable font every letter is drawn as the same box: a narrow and a wide letter
    // would then take the same room and the same ink.
    const QFont font = window.font();
    // Both checks require "W" to be more than twice "i", once by advance width and once by ink.
    EXPECT_LT(QFontMetrics(font).horizontalAdvance(u'i') * 2, QFontMetrics(font).horizontalAdvance(u'W'));
    EXPECT_LT(InkOf(font, u'i') * 2, InkOf(font, u'W'));
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());

    // The transactions grid draws its rows: dark text pixels, and the colours of the fixture's
    // categories behind the rows of those categories.
    auto *grid = window.findChild<QAbstractItemView *>(QStringLiteral("grTransactions"));
    ASSERT_NE(grid, nullptr);
    // Converting to RGB32 makes each pixel() value directly comparable with the qRgb keys below.
    const QImage drawn = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int text = 0;
    // Only these three fixture colours are counted; Fuel's colors::clWindow is not counted.
    std::map<QRgb, int> categoryPixels{{qRgb(0xFF, 0xE0, 0x80), 0}, {qRgb(0xA0, 0xC8, 0xFF), 0}, {qRgb(0x90, 0xEE, 0x90), 0}};
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            // Text pixels use a darker threshold, 96, than InkOf's 128.
            text += qGray(pixel) < 96 ? 1 : 0;
            // Only exact matches count, so rows need some pixels filled with the exact category
            // colour.
            if (const auto it = categoryPixels.find(pixel); it != categoryPixels.end())
                ++it->second;
        }
    }
    EXPECT_GT(text, 500);
    for (const auto &[colour, count] : categoryPixels)
        EXPECT_GT(count, 0) << std::hex << colour;
    // The whole-window grab, not the grid viewport, is saved, and only when the variable is set.
    const QString target = qEnvironmentVariable("TALLOWEN_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(image.save(target));
    }
    window.close();
    SetTodayOverride({});
}
