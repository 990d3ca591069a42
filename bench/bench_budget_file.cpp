// Opening a large budget file with its schema check, as every start and every file operation
// does, and the backup copy made at the end of a run.

#include "store/application_schema.h"
#include "store/backup_service.h"
#include "store/budget_connection.h"
#include "store/budget_file_operations.h"
#include "store/database.h"
#include "store/db_schema.h"
#include "store/file_replace.h"
#include "store/settings_store.h"
#include "support/budget_generator.h"

#include <QElapsedTimer>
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

void BM_OpenAndCheckSchema(benchmark::State &state)
{
    const QString file = fileOf(static_cast<int>(state.range(0))).file;
    for (auto _ : state) {
        RecoverInterruptedReplace(file);
        BudgetConnection connection;
        if (connection.Open(file, nullptr) != BudgetConnection::OpenStatus::Opened)
            state.SkipWithError("the file did not open");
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
        if (connection.Open(file, &prompt) != BudgetConnection::OpenStatus::Opened)
            state.SkipWithError("the file did not open");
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
        if (backups.MakeBackup(generated.file, QStringLiteral("bench")).isEmpty())
            state.SkipWithError("the backup failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(generated.file).size());
}
BENCHMARK(BM_Backup)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
