// An approval pass over a budget whose recurring items are far behind: every item is daily and
// three years overdue, so each offers the capped 1000 occurrences. The occurrences are collected
// as the approval window would collect them, but none is stored.

#include "model/clock.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_processing.h"
#include "recurring/schedule_store.h"
#include "store/budget_connection.h"
#include "store/database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kItems = 1000;

std::unique_ptr<Database> makeBudget(const QTemporaryDir &dir, bool &dirty)
{
    const QString fileName = dir.filePath(QStringLiteral("bench.tlwf"));
    QString error;
    if (!CreateBudgetFileWithSchema(fileName, &error))
        throw std::runtime_error(error.toStdString());
    auto db = Database::open(fileName);
    ScheduleStore store(*db, dirty);
    Transaction tx(*db);
    for (int i = 0; i < kItems; ++i) {
        TSchedule s;
        s.Date = Today().addYears(-3);
        s.ScheduleType = skDaily;
        s.TransactionType = ttExpense;
        s.AmountOut = Money::fromCents(450 + i);
        s.Category = 1 + i % 20;
        s.Notes = QStringLiteral("daily item %1").arg(i);
        store.AddScheduleToDB(s);
    }
    tx.commit();
    return db;
}

void BM_ApprovalPassAllItemsThreeYearsBehind(benchmark::State &state)
{
    QTemporaryDir dir;
    bool dirty = false;
    auto db = makeBudget(dir, dirty);
    ScheduleStore store(*db, dirty);
    ScheduleProcessor processor(store, [](TTransaction &) { return 0; });
    size_t offered = 0;
    for (auto _ : state) {
        std::vector<TTransaction> occurrences;
        processor.TryProcessSchedule([&](TTransaction &t) { occurrences.push_back(std::move(t)); }, 0);
        offered = occurrences.size();
        benchmark::DoNotOptimize(occurrences.data());
    }
    if (offered != size_t(kItems) * MaxOccurrencesPerPass)
        state.SkipWithError("the pass did not offer 1000 occurrences per item");
    state.counters["occurrences"] = double(offered);
}
BENCHMARK(BM_ApprovalPassAllItemsThreeYearsBehind)->Unit(benchmark::kMillisecond);

// The same pass counting the occurrences only: the cost of the walk itself, without keeping them.
void BM_DuePassCountOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    bool dirty = false;
    auto db = makeBudget(dir, dirty);
    ScheduleStore store(*db, dirty);
    ScheduleProcessor processor(store, [](TTransaction &) { return 0; });
    for (auto _ : state)
        benchmark::DoNotOptimize(processor.TryProcessSchedule(nullptr, 0));
}
BENCHMARK(BM_DuePassCountOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
