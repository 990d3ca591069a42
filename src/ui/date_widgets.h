#pragma once

class QCalendarWidget;
class QDateEdit;

// Date pickers and calendars in the user's regional date format with month and day names in
// the interface language. Windows call these once when built; the main window again after a
// language switch.
void ShowInterfaceLanguageDates(QDateEdit *edit);
void ShowInterfaceLanguageDates(QCalendarWidget *calendar);
