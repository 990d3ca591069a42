// Starting on a large budget file as the programs do (the data module's whole start-up: settings,
// language, the file opened, its schema checked and its ledger tables prepared, recurring kinds
// and categories loaded), also the first start on a file whose month sums are still to be built;
// opening with the schema check alone, as every file operation does; and the backup copy made at
// the end of a run.

#include "app/data_module.h"
#include "store/application_schema.h"
#include "store/backup_service.h"
#include "store/budget_connection.h"
#include "store/budget_file_operations.h"
#include "store/database.h"
#include "store/db_schema.h"
#include "store/file_replace.h"
#include "store/settings_store.h"
#include "support/budget_generator.h"
#include "support/bench_main.h"
#include "support/open_budget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

struct GeneratedFile {
    QTemporaryDir dir;
    QString file;
};

const GeneratedFile &fileOf(int transactions)
{
    static std::map<int, std::unique_ptr<GeneratedFile>> files;
    auto &slot = files[transactions];
    if (!slot) {
        slot = std::make_unique<GeneratedFile>();
        slot->file = slot->dir.filePath(QStringLiteral("bench.tlwf"));
        QElapsedTimer timer;
        timer.start();
        GenerateBudgetFile(slot->file, transactions);
        std::fprintf(stderr, "generated %d transactions in %.1f s (%.1f MB)\n", transactions,
                     timer.elapsed() / 1000.0, QFileInfo(slot->file).size() / 1e6);
    }
    return *slot;
}

// Counts the progress reports of a start: only a first preparation makes any.
class CountingProgress : public IProgressReport
{
public:
    void Start(const QString &, int) override { ++started; }
    void Advance(int) override {}
    void Finish() override {}
    int started = 0;
};

// One start and end of the data module on `file`, as the command line makes it (no launch
// counted, no backup at the end); false when the file did not open.
bool StartAndEnd(const QString &file, IProgressReport &progress, benchmark::State &state)
{
    Tdm::Options options = CommandLineStartOptions(file);
    options.progress = &progress;
    Tdm dm(options);
    if (dm.DataModuleCreate() != Tdm::CreateResult::Ready || !dm.Connected())
        return false;
    state.PauseTiming();
    dm.DataModuleDestroy();
    state.ResumeTiming();
    return true;
}

void BM_Start(benchmark::State &state)
{
    const QString file = fileOf(static_cast<int>(state.range(0))).file;
    CountingProgress progress;
    for (auto _ : state) {
        if (!StartAndEnd(file, progress, state)) {
            state.SkipWithError("the file did not open");
            return;
        }
    }
    if (progress.started != 0)
        state.SkipWithError("a usual start prepared the ledger tables again");
}
BENCHMARK(BM_Start)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file as an older version left it, or as the schema check leaves it after rebuilding the
// transactions table: no month sums, no triggers keeping them, none of the indexes added with them.
QString fileWithoutMonthSums(const GeneratedFile &generated)
{
    const QString file = generated.dir.filePath(QStringLiteral("without-month-sums.tlwf"));
    if (QFileInfo::exists(file))
        return file;
    QFile::copy(generated.file, file);
    auto db = Database::open(file);
    db->exec(QStringLiteral("DROP TABLE monthtotals; DROP TABLE monthbalance; DROP TRIGGER monthtotals_insert;"
                            " DROP TRIGGER monthtotals_delete; DROP TRIGGER monthtotals_update;"
                            " DROP INDEX catid_tdate; DROP INDEX tdate_totals; VACUUM"));
    return file;
}

void BM_FirstStartWithoutMonthSums(benchmark::State &state)
{
    const GeneratedFile &generated = fileOf(static_cast<int>(state.range(0)));
    const QString original = fileWithoutMonthSums(generated);
    const QString file = generated.dir.filePath(QStringLiteral("first-start.tlwf"));
    CountingProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        if (!QFile::copy(original, file)) {
            state.SkipWithError("the file could not be copied");
            return;
        }
        state.ResumeTiming();
        if (!StartAndEnd(file, progress, state)) {
            state.SkipWithError("the file did not open");
            return;
        }
    }
    if (progress.started != state.iterations())
        state.SkipWithError("a first start did not prepare the ledger tables");
}
BENCHMARK(BM_FirstStartWithoutMonthSums)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenAndCheckSchema(benchmark::State &state)
{
    const QString file = fileOf(static_cast<int>(state.range(0))).file;
    for (auto _ : state) {
        RecoverInterruptedReplace(file);
        BudgetConnection connection;
        if (connection.Open(file, nullptr) != BudgetConnection::OpenStatus::Opened) {
            state.SkipWithError("the file did not open");
            return;
        }
        TSQLiteDBSchema(*connection.db()).PerformCheck(ApplicationSchema());
        connection.Close();
    }
}
BENCHMARK(BM_OpenAndCheckSchema)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A protected file: the key derivation, not the size, sets the time.
void BM_OpenProtectedAndCheckSchema(benchmark::State &state)
{
    const GeneratedFile &generated = fileOf(static_cast<int>(state.range(0)));
    const QString file = generated.dir.filePath(QStringLiteral("protected.tlwf"));
    if (!QFileInfo::exists(file)) {
        auto db = Database::open(generated.file);
        ExportDatabase(*db, file, QByteArrayLiteral("bench password"));
    }
    class Prompt : public IPasswordPrompt
    {
    public:
        bool GetPassword(const QString &, QString &password) override
        {
            password = QStringLiteral("bench password");
            return true;
        }
    } prompt;
    for (auto _ : state) {
        BudgetConnection connection;
        if (connection.Open(file, &prompt) != BudgetConnection::OpenStatus::Opened) {
            state.SkipWithError("the file did not open");
            return;
        }
        TSQLiteDBSchema(*connection.db()).PerformCheck(ApplicationSchema());
    }
}
BENCHMARK(BM_OpenProtectedAndCheckSchema)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State &state)
{
    const GeneratedFile &generated = fileOf(static_cast<int>(state.range(0)));
    SettingsStore settings(generated.dir.filePath(QStringLiteral("bench.ini")));
    settings.writeString(QStringLiteral("Backup\\Location"), generated.dir.filePath(QStringLiteral("backup")));
    settings.writeInteger(QStringLiteral("Backup\\Histories"), 0); // each round deletes the last copy
    TBackupService backups(settings);
    for (auto _ : state) {
        if (backups.MakeBackup(generated.file, QStringLiteral("bench")).isEmpty()) {
            state.SkipWithError("the backup failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(generated.file).size());
}
BENCHMARK(BM_Backup)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksInScratchHome(argc, argv);
}
