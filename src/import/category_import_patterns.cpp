/*
 * Keeps the budget file's learned import patterns in a list that mirrors the catimle table, and
 * answers which category a row's notes belong to. Load fills the list in stored order. Add, Learn
 * and Update write through to the table and mark the ledger dirty. Searches run over a matcher
 * built lazily from the list and dropped after each change, so a match index is also a list index.
 */
#include "import/category_import_patterns.h"

#include "store/database.h"

namespace {

// Cap on pattern text: PatternKey and both database writes cut at it.
constexpr int PatternLength = 200;

} // namespace

TCategoryImportPatterns::TCategoryImportPatterns(LedgerContext context)
    : m_context(std::move(context))
{
}

QString TCategoryImportPatterns::PatternKey(const QString &text)
{
    // The cut comes before trimming, so leading blanks count toward the 200; "  coffee shop "
    // becomes "COFFEE SHOP".
    return text.left(PatternLength).toUpper().trimmed();
}

void TCategoryImportPatterns::LoadCategoryImportPatterns()
{
    m_items.clear();
    // The matcher indexes m_items by position, so it must be dropped whenever the list is
    // replaced.
    m_matcher.reset();
    Database *db = m_context.db();
    if (!db)
        return;
    // Rows without an order (written by other programs) keep the order in which they were made.
    Statement q(*db, QStringLiteral("SELECT cilid, patterntype, pattern, catid, vorder FROM catimle"
                                    " ORDER BY vorder, cilid"));
    while (q.step()) {
        auto p = std::make_unique<TCategoryImportPattern>();
        p->Id = q.columnInt(0);
        p->PatternType = q.columnInt(1);
        p->Pattern = q.columnText(2).toUpper().trimmed();
        p->Category = q.columnInt(3);
        p->Order = q.columnInt(4);
        m_items.push_back(std::move(p));
    }
}

TCategoryImportPattern *TCategoryImportPatterns::FindCategoryImportPattern(int, const QString &aPattern) const
{
    // Comparing keys lets texts that differ only in case or outer blanks find the same pattern;
    // the pattern type argument plays no part.
    const QString key = PatternKey(aPattern);
    for (const auto &p : m_items) {
        if (p->Pattern == key)
            return p.get();
    }
    return nullptr;
}

TCategoryImportPattern *TCategoryImportPatterns::AddCategoryImportPattern(int aPatternType,
                                                                          const QString &aPattern,
                                                                          int catid)
{
    if (TCategoryImportPattern *found = FindCategoryImportPattern(aPatternType, aPattern))
        return found;
    const QString key = PatternKey(aPattern);
    if (key.isEmpty())
        return nullptr;
    auto p = std::make_unique<TCategoryImportPattern>();
    p->PatternType = aPatternType;
    p->Pattern = key;
    p->Category = catid;
    // Order follows the last item: after a list ending at Order 7 the new pattern gets 8, and the
    // first pattern ever gets 1.
    p->Order = m_items.empty() ? 1 : m_items.back()->Order + 1;
    m_items.push_back(std::move(p));
    m_matcher.reset();
    // The pattern is stored after it is in the list, so the insert sets Id on the list's own
    // element.
    UpdateCategoryImportPatternToDB(*m_items.back());
    return m_items.back().get();
}

void TCategoryImportPatterns::UpdateCategoryImportPatternToDB(TCategoryImportPattern &aCIP)
{
    m_matcher.reset();
    Database *db = m_context.db();
    if (!db)
        return;
    // A positive Id tries a rewrite first; when no row changed because the row is gone, the code
    // falls through to an insert and replaces Id.
    if (aCIP.Id > 0) {
        Statement q(*db, QStringLiteral("UPDATE catimle SET patterntype = ?, pattern = ?, catid = ? WHERE cilid = ?"));
        q.bindAll(aCIP.PatternType, aCIP.Pattern.left(PatternLength), aCIP.Category, aCIP.Id);
        q.execute();
        if (db->changes() > 0) {
            m_context.dirty();
            return;
        }
    }
    // A new row keeps its place: it is written with its order, so that the next load sees the
    // patterns in the order they were learned.
    Statement q(*db, QStringLiteral("INSERT INTO catimle (patterntype, pattern, catid, vorder) VALUES (?, ?, ?, ?)"));
    q.bindAll(aCIP.PatternType, aCIP.Pattern.left(PatternLength), aCIP.Category, aCIP.Order);
    q.execute();
    // The table's row id becomes Id, so later calls rewrite this row instead of adding another.
    aCIP.Id = static_cast<int>(db->lastInsertRowId());
    m_context.dirty();
}

void TCategoryImportPatterns::DeleteCategoryImportPattern(const TCategoryImportPattern &aCIP)
{
    Database *db = m_context.db();
    if (!db || aCIP.Id <= 0)
        return;
    Statement q(*db, QStringLiteral("DELETE FROM catimle WHERE cilid = ?"));
    q.bindAll(aCIP.Id);
    q.execute();
    m_context.dirty();
}

const PatternMatcher &TCategoryImportPatterns::matcher() const
{
    // The matcher is built on the first search after a load or change, with patterns in list order
    // so its match index points into m_items.
    if (!m_matcher) {
        QStringList patterns;
        patterns.reserve(static_cast<qsizetype>(m_items.size()));
        for (const auto &p : m_items)
            patterns.append(p->Pattern);
        m_matcher.emplace(patterns);
    }
    return *m_matcher;
}

int TCategoryImportPatterns::SearchImportPattern(const QString &s) const
{
    if (m_items.empty())
        return 0;
    // Input gets the same case and trimming as stored patterns; category 0 stands for no match.
    const int index = matcher().firstMatch(s.toUpper().trimmed());
    return index < 0 ? 0 : m_items[static_cast<size_t>(index)]->Category;
}

void TCategoryImportPatterns::LearnImportPattern(const QString &s, int catid)
{
    // An existing pattern is repointed in place and keeps its Id and Order.
    if (TCategoryImportPattern *found = FindCategoryImportPattern(0, s)) {
        found->Category = catid;
        UpdateCategoryImportPatternToDB(*found);
        return;
    }
    AddCategoryImportPattern(0, s, catid);
}
