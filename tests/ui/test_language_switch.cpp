// Switching the interface language from the Language menu renames the main window and every
// window opened afterwards, month and day names included.

#include "app/data_module.h"
#include "i18n/date_texts.h"
#include "i18n/translator.h"
#include "support/test_home.h"
#include "ui/dialogs/schedule.h"
#include "ui/main/main_window.h"
#include "ui/main/overview_charts.h"
#include "ui/main/search_box.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QChartView>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>

namespace {

using Texts = std::map<QString, QString>;

// The menus' texts, depth first, keyed by their path of object names.
void addMenuTexts(const QMenu &menu, const QString &path, Texts &texts)
{
    int i = 0;
    for (const QAction *action : menu.actions()) {
        const QString key = path + u'/' + (action->objectName().isEmpty() ? QString::number(i) : action->objectName());
        ++i;
        if (action->isSeparator() || !action->isVisible())
            continue;
        texts[key] = action->text();
        if (const QMenu *sub = action->menu())
            addMenuTexts(*sub, key, texts);
    }
}

// What a user reads in a window: labels, buttons (the calendar's month button too), tab and
// column titles, placeholders and the menus. Keyed by object path so two languages compare.
Texts readableTexts(const QWidget &window)
{
    Texts texts;
    const auto key = [&window](const QObject *o) {
        QString path;
        for (; o && o != &window; o = o->parent())
            path.prepend(u'/' + o->objectName());
        return path;
    };
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts[key(label) + QStringLiteral("#label")] = label->text();
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (!button->text().isEmpty())
            texts[key(button) + QStringLiteral("#button")] = button->text();
    for (const QTabWidget *tabs : window.findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            texts[key(tabs) + QStringLiteral("#tab") + QString::number(i)] = tabs->tabText(i);
    for (const QHeaderView *header : window.findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->model() || header->isHidden())
            continue;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                texts[key(header) + QStringLiteral("#column") + QString::number(i)] =
                    header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    for (const QLineEdit *edit : window.findChildren<QLineEdit *>())
        if (!edit->placeholderText().isEmpty())
            texts[key(edit) + QStringLiteral("#placeholder")] = edit->placeholderText();
    for (const QMenu *menu : window.findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        addMenuTexts(*menu, key(menu), texts);
    if (const auto *bar = window.findChild<QMenuBar *>())
        for (const QAction *action : bar->actions())
            if (action->menu())
                addMenuTexts(*action->menu(), QStringLiteral("menubar/") + action->text(), texts);
    return texts;
}

// Texts that read the same in both languages although they come from the language file. A
// text is only suspicious when it has words: numbers, amounts and a close button's "x" stay.
QStringList unchangedTexts(const Texts &before, const Texts &after)
{
    QStringList unchanged;
    for (const auto &[path, text] : before) {
        const auto it = after.find(path);
        const bool hasLetters = std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) > 1;
        if (it != after.end() && it->second == text && hasLetters)
            unchanged << path + QStringLiteral(" = ") + text;
    }
    return unchanged;
}

class LanguageSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>(Tdm::Options{});
        ASSERT_EQ(dm->DataModuleCreate(), Tdm::CreateResult::Ready);
    }
    void TearDown() override
    {
        GetTranslator().ChangeLanguage(TVavozozTranslator::DefaultLanguage);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Chooses `code` from the Language menu as a user would.
    static void chooseLanguage(TfmMain &window, const QString &code)
    {
        auto *menu = window.findChild<QMenu *>(QStringLiteral("mnLanguage"));
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (item->toolTip() == code) {
                item->trigger();
                return;
            }
        }
        FAIL() << "no Language menu item for " << code.toStdString();
    }

    TestHome home;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(LanguageSwitchTest, RenamesTheMainWindowAndWindowsOpenedAfterwards)
{
    TfmMain window(*dm);
    window.show();
    const Texts english = readableTexts(window);
    ASSERT_GT(english.size(), 50u);
    auto englishEditor = std::make_unique<TfmSchedule>(*dm, &window);
    const Texts englishDialog = readableTexts(*englishEditor);
    ASSERT_GT(englishDialog.size(), 10u);
    englishEditor.reset();

    chooseLanguage(window, QStringLiteral("de-de"));
    ASSERT_EQ(GetTranslator().Language(), QStringLiteral("de-de"));

    const Texts german = readableTexts(window);
    EXPECT_EQ(unchangedTexts(english, german), QStringList());
    TfmSchedule germanEditor(*dm, &window);
    EXPECT_EQ(unchangedTexts(englishDialog, readableTexts(germanEditor)), QStringList());

    // Month and day names: the calendar and the date pickers, the main window's and a new
    // dialog's.
    auto *calendar = window.findChild<QCalendarWidget *>(QStringLiteral("mcActivityCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().monthName(12), QStringLiteral("Dezember"));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday); // the German week starts on Monday
    for (const QDateEdit *picker : germanEditor.findChildren<QDateEdit *>())
        EXPECT_EQ(picker->calendarWidget()->locale().dayName(1), QStringLiteral("Montag"));
    EXPECT_EQ(DateText(QDate(2026, 12, 13), QStringLiteral("d MMMM yyyy")), QStringLiteral("13 Dezember 2026"));
}

// Arabic and Hebrew mirror the window and the dialogs opened afterwards; another language turns
// them back.
TEST_F(LanguageSwitchTest, RightToLeftLanguagesMirrorTheWindows)
{
    TfmMain window(*dm);
    window.show();
    ASSERT_EQ(window.layoutDirection(), Qt::LeftToRight);
    const struct {
        const char *code;
        Qt::LayoutDirection direction;
    } cases[] = {{"ar-sy", Qt::RightToLeft}, {"de-de", Qt::LeftToRight}, {"he-il", Qt::RightToLeft}, {"en", Qt::LeftToRight}};
    for (const auto &c : cases) {
        chooseLanguage(window, QString::fromLatin1(c.code));
        ASSERT_EQ(GetTranslator().Language(), QString::fromLatin1(c.code));
        EXPECT_EQ(window.layoutDirection(), c.direction) << c.code;
        TfmSchedule editor(*dm, &window);
        EXPECT_EQ(editor.layoutDirection(), c.direction) << c.code;
    }
}

// The month labels under the chart bars tell the twelve months apart in every language; short
// names that are whole words (Arabic) would be cut to the same ellipsis.
TEST_F(LanguageSwitchTest, ChartMonthLabelsAreShortAndDistinctInEveryLanguage)
{
    const QList<TMyLocaleInfo> languages = GetTranslator().GetAvailableLanguages();
    ASSERT_GE(languages.size(), 27);
    for (const TMyLocaleInfo &language : languages) {
        GetTranslator().ChangeLanguage(language.CountryLanguage);
        std::set<QString> labels;
        for (int month = 1; month <= 12; ++month) {
            const QString label = ChartMonthLabel(QDate(2026, month, 1));
            EXPECT_LE(label.size(), 9) << language.CountryLanguage.toStdString() << ": " << label.toStdString();
            labels.insert(label);
        }
        EXPECT_EQ(labels.size(), 12u) << language.CountryLanguage.toStdString();
    }
}

// An empty year spans 0 to 1 on the value axis: its labels must still differ.
TEST_F(LanguageSwitchTest, EmptyChartAxisLabelsDiffer)
{
    TfmMain window(*dm);
    window.pcMain()->setCurrentIndex(TfmMain::tabOverview);
    auto *view = window.findChild<QChartView *>(QStringLiteral("Chart2"));
    ASSERT_NE(view, nullptr);
    const QList<QAbstractAxis *> axes = view->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto *axis = qobject_cast<const QValueAxis *>(axes.front());
    ASSERT_NE(axis, nullptr);
    const QByteArray format = axis->labelFormat().toLatin1();
    std::set<QString> labels;
    for (int i = 0; i < axis->tickCount(); ++i)
        labels.insert(QString::asprintf(format.constData(), axis->min() + i * (axis->max() - axis->min()) / (axis->tickCount() - 1)));
    EXPECT_EQ(labels.size(), static_cast<size_t>(axis->tickCount())) << format.constData();
}
