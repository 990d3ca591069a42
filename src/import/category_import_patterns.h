#pragma once

#include "import/pattern_matcher.h"
#include "ledger/ledger_context.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// One learned import pattern: rows whose notes contain `Pattern` get `Category`.
class TCategoryImportPattern
{
public:
    int Id = 0;          // `cilid`; 0 until stored
    int PatternType = 0; // learned patterns are 0; no operation tells kinds apart
    QString Pattern;     // upper case, trimmed, at most 200 characters
    int Category = 0;
    int Order = 0;       // `vorder`: patterns are tried in this order
};

// The learned patterns of the open budget file (table "catimle") and the search the import
// makes with them: the category for a row's notes.
class TCategoryImportPatterns
{
public:
    explicit TCategoryImportPatterns(LedgerContext context);

    const std::vector<std::unique_ptr<TCategoryImportPattern>> &Items() const { return m_items; }

    // The key a text is stored and compared under: its first 200 characters, upper case, trimmed.
    static QString PatternKey(const QString &text);

    // Reads every pattern of the file in their order; empties the list without a file.
    void LoadCategoryImportPatterns();
    // The first pattern equal to the key of `aPattern`; null when there is none.
    TCategoryImportPattern *FindCategoryImportPattern(int aPatternType, const QString &aPattern) const;
    // The pattern for `aPattern`, added and stored when it is new. Null for a text that is blank:
    // an empty pattern would be contained in every row's notes.
    TCategoryImportPattern *AddCategoryImportPattern(int aPatternType, const QString &aPattern, int catid);
    // Stores one pattern: rewrites its row, or appends one when Id <= 0 and sets Id.
    void UpdateCategoryImportPatternToDB(TCategoryImportPattern &aCIP);
    // Deletes the pattern's row; the list itself keeps it.
    void DeleteCategoryImportPattern(const TCategoryImportPattern &aCIP);

    // The category of the first pattern, in order, contained in `s` (upper case, trimmed);
    // 0 when none is.
    int SearchImportPattern(const QString &s) const;
    // Points the pattern equal to the key of `s` at catid, or learns a new one.
    void LearnImportPattern(const QString &s, int catid);

private:
    const PatternMatcher &matcher() const;

    LedgerContext m_context;
    std::vector<std::unique_ptr<TCategoryImportPattern>> m_items;
    mutable std::optional<PatternMatcher> m_matcher; // rebuilt after a change
};
