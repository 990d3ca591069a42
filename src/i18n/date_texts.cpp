#include "i18n/date_texts.h"

#include "i18n/translator.h"

QLocale InterfaceLocale()
{
    // Asked for every grid cell: the locale is built once per language, not once per call.
    thread_local QString cachedCode;
    thread_local QLocale cached;
    const QString code = GetTranslator().Language();
    if (code != cachedCode) {
        cached = TVavozozTranslator::LocaleForLanguage(code);
        cachedCode = code;
    }
    return cached;
}

QString DateText(const QDate &date, const QString &pattern)
{
    return InterfaceLocale().toString(date, pattern);
}

QString ShortDateText(const QDate &date)
{
    return DateText(date, QLocale().dateFormat(QLocale::ShortFormat));
}

QString ShortDateTimeText(const QDateTime &moment)
{
    return ShortDateText(moment.date()) + u' ' + QLocale().toString(moment.time(), QLocale::ShortFormat);
}
