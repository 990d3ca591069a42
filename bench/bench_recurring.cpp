// Approval passes over a budget whose recurring items are far behind: every item is daily and
// three years overdue, so each offers the capped 1000 occurrences. The whole pass, as the approval
// window runs it with every occurrence chosen, stores each occurrence and moves its item's next
// date on; beside it, what collecting the occurrences alone costs.

#include "app/data_module.h"
#include "model/clock.h"
#include "recurring/schedule_approval.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_processing.h"
#include "recurring/schedule_store.h"
#include "store/budget_connection.h"
#include "store/database.h"
#include "support/bench_main.h"
#include "support/open_budget.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kItems = 1000;

QDate firstDue()
{
    return Today().addYears(-3);
}

std::unique_ptr<Database> makeBudget(const QString &fileName, int items, bool &dirty)
{
    QString error;
    if (!CreateBudgetFileWithSchema(fileName, &error))
        throw std::runtime_error(error.toStdString());
    auto db = Database::open(fileName);
    ScheduleStore store(*db, dirty);
    Transaction tx(*db);
    for (int i = 0; i < items; ++i) {
        TSchedule s;
        s.Date = firstDue();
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

// The whole pass through the data module: offered, approved (all of them), each stored with its
// item moved on, in the one database transaction the pass makes.
void BM_ApprovalPassStoringEveryOccurrence(benchmark::State &state)
{
    const int items = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("behind.tlwf"));
    const QString file = dir.filePath(QStringLiteral("bench.tlwf"));
    bool dirty = false;
    makeBudget(original, items, dirty);
    const QDate movedTo = firstDue().addDays(MaxOccurrencesPerPass);
    size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::copy(original, file);
        Tdm dm(CommandLineStartOptions(file));
        if (dm.DataModuleCreate() != Tdm::CreateResult::Ready || !dm.Connected()) {
            state.SkipWithError("the budget file did not open");
            return;
        }
        AutoApprover approver;
        state.ResumeTiming();

        dm.ApproveDueSchedules(approver, 0);

        state.PauseTiming();
        stored = approver.stored().size();
        Statement moved(*dm.db(), QStringLiteral("SELECT count(*) FROM schedule WHERE tnext = ?"));
        moved.bindAll(movedTo);
        if (stored != size_t(items) * MaxOccurrencesPerPass || !moved.step() || moved.columnInt(0) != items) {
            state.SkipWithError("the pass did not store 1000 occurrences per item and move every item on");
            return;
        }
        dm.DataModuleDestroy();
        state.ResumeTiming();
    }
    state.counters["stored"] = double(stored);
    state.counters["per occurrence"] =
        benchmark::Counter(double(stored) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApprovalPassStoringEveryOccurrence)->Arg(10)->Arg(100)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collecting the occurrences as the approval window collects them before the user chooses.
void BM_CollectOccurrencesAllItemsThreeYearsBehind(benchmark::State &state)
{
    QTemporaryDir dir;
    bool dirty = false;
    auto db = makeBudget(dir.filePath(QStringLiteral("bench.tlwf")), kItems, dirty);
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
BENCHMARK(BM_CollectOccurrencesAllItemsThreeYearsBehind)->Unit(benchmark::kMillisecond);

// The same walk counting the occurrences only: the cost of the walk itself, without keeping them.
void BM_DuePassCountOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    bool dirty = false;
    auto db = makeBudget(dir.filePath(QStringLiteral("bench.tlwf")), kItems, dirty);
    ScheduleStore store(*db, dirty);
    ScheduleProcessor processor(store, [](TTransaction &) { return 0; });
    int counted = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(counted = processor.TryProcessSchedule(nullptr, 0));
    if (counted != kItems * MaxOccurrencesPerPass)
        state.SkipWithError("the pass did not count 1000 occurrences per item");
}
BENCHMARK(BM_DuePassCountOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksInScratchHome(argc, argv);
}
