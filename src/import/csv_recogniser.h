#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct CsvTable;
struct TCSVConfig;

// Works out which column of a bank's CSV export holds what, so that common exports read right
// without a mapping. Column names are compared with the header words of the built-in word list
// (":/lang/csv_columns.txt", in every interface language); the values then confirm or overrule
// them: a date column must hold dates, an amount column amounts. Where the names say nothing
// (or there is no header line) the values alone decide. It also reads from the values the
// decimal mark of the amounts, the date order and a column of debit/credit words that gives
// the sign.
class CsvColumnRecogniser
{
public:
    // The recogniser over the built-in word list, read once.
    static const CsvColumnRecogniser &BuiltIn();
    // A recogniser over a word list written as the built-in one.
    explicit CsvColumnRecogniser(QStringView wordList);

    // Fills the mapping fields of `config` from its table (`CSVDataset`); columns nothing
    // points to stay -1. Tallowen's own transactions export (its column titles in any built-in
    // language or the current one) is read column for column. `ChargesPositive` is set for a
    // card statement (a column name or masked card numbers say so) whose single amount column
    // is mostly positive: there the charges are the positive amounts.
    void Recognise(TCSVConfig &config) const;

    // -1 for a debit word ("Debit", "DR", "Soll", "S"), +1 for a credit word, 0 otherwise.
    int SideOfWord(QStringView value) const;

    // Lower case, accents dropped, every run of other characters than letters and digits one
    // blank, trimmed: "Débit (EUR)" gives "debit eur".
    static QString NormalisedName(QStringView name);

private:
    enum Role {
        rDate, rAmount, rNotAmount, rIn, rOut, rPayee, rMemo, rReference, rCheck, rCategory,
        rAccount, rBalance, rType, rCard, RoleCount
    };
    struct Word {
        QString text;
        bool anyStart = false; // "*datum"
        bool anyEnd = false;   // "betrag*"
    };

    // How well a normalised column name fits a role: 0 not at all; a whole-name match scores
    // above any match of a part, and an earlier word above a later one.
    int nameScore(Role role, const QString &name) const;

    std::array<std::vector<Word>, RoleCount> m_words;
    QSet<QString> m_debitWords;
    QSet<QString> m_creditWords;
};

// "20240105" as "2024-01-05", the date text the date recognition reads; other texts unchanged.
QString ExpandCompactDate(const QString &text);

// The separator of a CSV text: of ",", ";", tab and "|", the one that splits the first lines
// (outside quotes) into the same number of fields, the most fields winning; null when none does.
QChar DetectCsvSeparator(QStringView text);

// True when a first line reads as a data row rather than column names: a field is a date, or
// no field holds a letter.
bool LooksLikeDataRow(const QStringList &fields);

// What a mapping still lacks before rows can be read: "date" and/or "amount". Empty when it
// can be used.
QStringList MissingCsvRoles(const TCSVConfig &config);
