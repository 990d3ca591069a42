#pragma once

#include "import/parsed_transaction.h"

#include <QStringList>

#include <optional>
#include <vector>

// Reads OFX statements in both forms, SGML (1.x, elements often without end tags) and XML
// (2.x), also under the names QFX, QBO and OFC. The body is read as a flat stream of tags and
// the text after each; bank, credit-card and investment statements are recognised. All
// transactions are delivered at the end, account by account. Also writes OFX 1.02 statements.
// An OFX date-time as OFXStrToDate reads it; nothing when it is not a valid date and time.
std::optional<QDateTime> ReadOfxDate(QStringView s);

class TOFXParser
{
public:
    TOFXParser() = delete;

    // Throws StatementFileError when the file cannot be read. Answers the number created.
    static int ParseFile(const QString &filename, const TImportCallbacks &callbacks);
    static int ParseStrings(const QStringList &list, const QString &filename,
                            const TImportCallbacks &callbacks);
    static int ParseLines(const std::vector<QStringView> &lines, const QString &filename,
                          const TImportCallbacks &callbacks);

    // "20100115120000.000[-5:EST]". The day is the calendar day the bank wrote, whatever the
    // computer's time zone: with a zone the result carries that zone's offset (toLocalTime()
    // gives the local time of day); without one it is local time. Unreadable gives today.
    static QDateTime OFXStrToDate(QStringView s);
    static std::optional<Money> OFXStrToAmount(QStringView s);
    // "yyyyMMddHHmmss.000[offset]" by default, the offset in whole hours.
    static QString OFXDateToStr(const QDateTime &d, const QString &format = {});
    static QString OFXDateToStrShort(const QDateTime &d);

    static void AddOFXHeader(QStringList &ofxLines);
    static void AddOFXFooter(QStringList &ofxLines);
    static void AddAccountTypeHeader(QStringList &ofxLines, const TParsedAccount &a);
    static void AddAccountTypeFooter(QStringList &ofxLines, const TParsedAccount &a);
    static void AddAccountHeader(QStringList &ofxLines, const TParsedAccount &a);
    static void AddAccountFooter(QStringList &ofxLines, const TParsedAccount &a);
    static void AddTransaction(QStringList &ofxLines, const TParsedTransaction &t);
    static void TransactionItemToOFX(QStringList &ofxLines, const QString &ofxType,
                                     const QString &ofxValue);

    // What the writer uses where an account does not say.
    static QString GetDefaultCurrency();
    static QString GetDefaultBankID();
    static QString GetDefaultAccountID();
    static QString GetDefaultAccountType();
    static void SetDefaultCurrency(const QString &s);
    static void SetDefaultBankID(const QString &s);
    static void SetDefaultAccountID(const QString &s);
    static void SetDefaultAccountType(const QString &s);
};
