#include "import/stored_matches.h"

#include "ledger/transaction_store.h"
#include "store/database.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

struct DayAmount {
    qint64 day = 0;
    int64_t units = 0;
    friend bool operator==(const DayAmount &, const DayAmount &) = default;
};

size_t qHash(const DayAmount &k, size_t seed = 0)
{
    return qHashMulti(seed, k.day, k.units);
}

struct StoredRow {
    int tid = 0;
    QString reference;
    QString notes;
};

DayAmount keyOf(const StatementRowKey &row)
{
    return {row.date.toJulianDay(), row.amount.units()};
}

} // namespace

std::vector<int> FindStoredMatches(Database &db, const std::vector<StatementRowKey> &rows, ReferenceRule rule)
{
    std::vector<int> match(rows.size(), 0);
    // The days and amounts the statement holds, and the days it spans.
    QSet<DayAmount> wanted;
    QDate first;
    QDate last;
    for (const StatementRowKey &r : rows) {
        if (r.skip || !r.date.isValid())
            continue;
        wanted.insert(keyOf(r));
        if (!first.isValid() || r.date < first)
            first = r.date;
        if (!last.isValid() || r.date > last)
            last = r.date;
    }

    Transaction read(db);
    // Stored transactions that share a day and an amount with some row of the statement: one
    // pass over the statement's days instead of a query per row, keeping only what may match.
    QHash<DayAmount, std::vector<StoredRow>> candidates;
    if (!wanted.isEmpty()) {
        Statement q(db, QStringLiteral("SELECT tid, tdate, inflow, outflow, reference, notes FROM transactions"
                                       " WHERE tdate >= ? AND tdate < ?"));
        q.bindAll(first, last.addDays(1));
        while (q.step()) {
            const DayAmount key{q.columnDate(1).toJulianDay(), (q.columnMoney(2) - q.columnMoney(3)).units()};
            if (!wanted.contains(key))
                continue;
            candidates[key].push_back({q.columnInt(0), q.columnText(4).trimmed(), q.columnText(5)});
        }
        // The oldest stored transaction is matched first, whatever order the engine read them in.
        for (std::vector<StoredRow> &list : candidates)
            std::sort(list.begin(), list.end(), [](const StoredRow &a, const StoredRow &b) { return a.tid < b.tid; });
    }

    QSet<int> used;
    // The first stored transaction of the row's day and amount that `fits` and is not taken yet.
    const auto takeCandidate = [&](const StatementRowKey &r, auto fits) {
        const auto it = candidates.constFind(keyOf(r));
        if (it == candidates.cend())
            return 0;
        for (const StoredRow &s : *it) {
            if (!used.contains(s.tid) && fits(s)) {
                used.insert(s.tid);
                return s.tid;
            }
        }
        return 0;
    };

    // References first: they say more than equal notes do.
    Statement byReference(db, QStringLiteral("SELECT tid FROM transactions WHERE reference = ? ORDER BY tid"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const StatementRowKey &r = rows[i];
        if (r.reference.isEmpty())
            continue;
        if (rule == ReferenceRule::WithDateAndAmount) {
            if (!r.skip)
                match[i] = takeCandidate(r, [&r](const StoredRow &s) { return s.reference == r.reference; });
            continue;
        }
        // A transaction id alone identifies the row; its date is not needed.
        byReference.reset();
        byReference.bind(1, r.reference);
        while (byReference.step()) {
            const int tid = byReference.columnInt(0);
            if (!used.contains(tid)) {
                used.insert(tid);
                match[i] = tid;
                break;
            }
        }
    }
    byReference.reset();

    for (size_t i = 0; i < rows.size(); ++i) {
        const StatementRowKey &r = rows[i];
        if (!r.reference.isEmpty() || r.skip)
            continue;
        // The store keeps the first 200 characters of the notes.
        const QStringView notes = QStringView(r.notes).left(NotesLength);
        match[i] = takeCandidate(r, [notes](const StoredRow &s) { return s.notes == notes; });
    }
    read.commit();
    return match;
}
