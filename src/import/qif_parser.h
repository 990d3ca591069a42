#pragma once

#include "import/parsed_transaction.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

// A statement file that cannot be read at all (missing, unreadable).
class StatementFileError : public std::runtime_error
{
public:
    explicit StatementFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The parts of one QIF line: "!Type:Bank" is Tag "!", SubTag "Type", Value "Bank".
struct TagValue {
    QStringView Tag;
    QStringView SubTag;
    QStringView Value;
    QStringView FullValue;
};
TagValue SplitQifLine(QStringView line);

// Reads and writes QIF statements: line records with a one-letter code, ended by "^".
// Transactions are handed to the caller as soon as each record ends; QIF split lines arrive as
// separate transactions after their head.
class TQIFParser
{
public:
    TQIFParser() = delete;

    // Throws StatementFileError when the file cannot be read. Answers the number delivered.
    static int ParseFile(const QString &filename, const TImportCallbacks &callbacks,
                         const QString &aDateFormat);
    static int ParseStrings(const QStringList &list, const QString &filename,
                            const TImportCallbacks &callbacks, const QString &aDateFormat);
    static int ParseLines(const std::vector<QStringView> &lines, const QString &filename,
                          const TImportCallbacks &callbacks, const QString &aDateFormat);

    // How the writer formats values: a Qt date format and the decimals of amounts and shares.
    struct Format {
        QString date = QStringLiteral("MM/dd/yyyy");
        int amountDecimals = 2;
        int sharesDecimals = 4;
    };
    static void TransactionToQIF(const TParsedTransaction &t, QStringList &qifLines,
                                 const Format &format, bool alwaysMarkCleared);
    static void TransactionItemToQIF(QStringList &qifLines, const QString &qifType,
                                     const QString &qifValue);
    static QString QIFAccountType(const TParsedAccount &a, const QString &defaultAccountType);
    static void QIFAccountInfo(const TParsedAccount &a, QStringList &qifLines,
                               const QString &defaultAccountType,
                               const QString &defaultAccountLabel, bool accountHeader);
    static void QIFAccountListInfo(const std::vector<const TParsedAccount *> &accounts,
                                   QStringList &qifLines, const QString &defaultAccountType,
                                   const QString &defaultAccountLabel);
};
