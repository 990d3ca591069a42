#include "ui/date_widgets.h"

#include "i18n/date_texts.h"

#include <QCalendarWidget>
#include <QDateEdit>

void ShowInterfaceLanguageDates(QDateEdit *edit)
{
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    edit->setLocale(InterfaceLocale());
    if (edit->calendarPopup())
        ShowInterfaceLanguageDates(edit->calendarWidget());
}

void ShowInterfaceLanguageDates(QCalendarWidget *calendar)
{
    calendar->setLocale(InterfaceLocale());
    // The week starts where the user's regional settings say, whatever the language.
    calendar->setFirstDayOfWeek(QLocale().firstDayOfWeek());
}
