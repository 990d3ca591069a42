// Names for the controls a screen reader would otherwise announce without one: the boxes and
// grids (named after their tab), the button that only shows a sign, and the buttons Qt builds
// inside the calendar, the menu bar and the toolbars. They are texts of the window's section, so
// a language switch renames them with everything else.

#include "ui/main/main_window.h"

#include "ui/main/grid_view.h"
#include "ui/main/search_box.h"

#include <QCalendarWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

void nameChild(QWidget *parent, const char *objectName, const QString &name)
{
    for (QWidget *w : parent->findChildren<QWidget *>(QString::fromLatin1(objectName)))
        w->setAccessibleName(name);
}

} // namespace

void TfmMain::TranslateAccessibleNames(int id, const QString &text)
{
    switch (id) {
    case 29012:
        grCategories->setAccessibleName(text);
        break;
    case 29019:
        // The day grid of the calendar.
        nameChild(mcActivityCalendar, "qt_calendar_calendarview", text);
        break;
    case 29023:
        nameChild(mcActivityCalendar, "qt_calendar_prevmonth", text);
        break;
    case 29032:
        nameChild(mcActivityCalendar, "qt_calendar_nextmonth", text);
        break;
    case 29033:
        // Shown when a toolbar or the menu bar is too narrow for its buttons.
        nameChild(this, "qt_toolbar_ext_button", text);
        nameChild(this, "qt_menubar_ext_button", text);
        break;
    case 29037:
        sbClose->setAccessibleName(text);
        break;
    case 29055:
        grSchedule->setAccessibleName(text);
        Memo1->setAccessibleName(text);
        break;
    case 29075:
        grTransactions->setAccessibleName(text);
        grTransCat->setAccessibleName(text);
        break;
    case 29077:
        nameChild(mcActivityCalendar, "qt_calendar_yearedit", text);
        break;
    case 29129:
        for (TSearchBox *box : {edSearchTransactions, edSearchSchedule, edSearchCategories})
            box->setAccessibleName(text);
        break;
    default:
        break;
    }
}
