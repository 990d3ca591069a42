// Reading statement files, and a whole import (read, duplicate search, learned patterns, store)
// of a 100,000-transaction statement into a budget file of 1,000,000 transactions with 1,000
// learned patterns.

#include "app/data_module.h"
#include "import/category_import_patterns.h"
#include "import/import_parser.h"
#include "import/import_session.h"
#include "import/utils_csv.h"
#include "store/database.h"
#include "support/bench_main.h"
#include "support/budget_generator.h"
#include "support/open_budget.h"
#include "support/statement_generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>
#include <map>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const char16_t *extensionOf(StatementStyle style)
{
    switch (style) {
    case StatementStyle::OfxSgml: return u"ofx";
    case StatementStyle::OfxXml: return u"qfx";
    case StatementStyle::QifWithSplits: return u"qif";
    case StatementStyle::Csv: return u"csv";
    }
    return u"txt";
}

QString statementFile(StatementStyle style, int count)
{
    static std::map<std::pair<int, int>, QString> files;
    QString &name = files[{static_cast<int>(style), count}];
    if (name.isEmpty()) {
        name = scratch().filePath(QStringLiteral("s%1_%2.%3").arg(static_cast<int>(style)).arg(count)
                                      .arg(QString::fromUtf16(extensionOf(style))));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the statement");
        f.write(GenerateStatement(style, count));
    }
    return name;
}

// A file of the first `lines` lines of `file`.
QString firstLinesOf(const QString &file, int lines)
{
    const QString name = file + QStringLiteral(".first%1.csv").arg(lines);
    if (QFile::exists(name))
        return name;
    QFile in(file);
    QFile out(name);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the statement");
    for (int i = 0; i < lines && !in.atEnd(); ++i)
        out.write(in.readLine());
    return name;
}

// The CSV mapping the header names suggest, as the command line takes it.
class PreselectedMapping : public ICSVConfigProvider
{
public:
    TCSVConfig GetCSVConfig(const QString &aFileName) override
    {
        TCSVConfig config;
        config.CSVDataset = OpenCSVFile(aFileName, QChar(u','));
        PreselectCSVColumns(config);
        config.complete = true;
        return config;
    }
};

void BM_Parse(benchmark::State &state, StatementStyle style)
{
    const QString file = statementFile(style, static_cast<int>(state.range(0)));
    int delivered = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<TParsedTransaction>> rows;
        TImportCallbacks cb;
        cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
        PreselectedMapping mapping;
        delivered = style == StatementStyle::Csv
            ? ReadCSVStatement(file, QStringLiteral("m/d/y"), cb, mapping)
            : ParseStatementFile(file, StatementKindOf(file), QStringLiteral("m/d/y"), cb);
        benchmark::DoNotOptimize(rows.data());
        if (static_cast<int>(rows.size()) != delivered || delivered != state.range(0)) {
            state.SkipWithError("the reader did not deliver every transaction of the statement");
            return;
        }
    }
    state.counters["transactions"] = delivered;
}

BENCHMARK_CAPTURE(BM_Parse, ofx_sgml, StatementStyle::OfxSgml)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, ofx_xml, StatementStyle::OfxXml)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, qif_splits, StatementStyle::QifWithSplits)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, csv, StatementStyle::Csv)->Arg(100000)->Unit(benchmark::kMillisecond);

// The large budget file, generated once, with its learned patterns.
Tdm &largeBudget(int transactions, int patterns)
{
    static std::unique_ptr<OpenGeneratedBudget> budget;
    if (budget)
        return *budget->dm;
    budget = OpenGeneratedBudgetFile(transactions);
    Tdm *dm = budget->dm.get();
    // Every second payee of the statements has a pattern, so half the rows search in vain.
    TCategoryImportPatterns &learned = dm->CategoryImportPatterns();
    learned.LoadCategoryImportPatterns();
    const QStringList payees = StatementPayees();
    const TCategoryList *expense = dm->GetCategoryList(1);
    Transaction tx(*dm->db());
    for (int i = 0; i < patterns; ++i) {
        const int catid = expense && expense->size() > 2 ? (*expense)[1 + i % (expense->size() - 2)]->Id : 0;
        learned.AddCategoryImportPattern(0, payees[(2 * i) % payees.size()], catid);
    }
    tx.commit();
    return *dm;
}

// One import as the import window runs it: patterns loaded, the file read, duplicates searched,
// categories proposed, the checked rows stored. Answers the number stored.
int importOnce(Tdm &dm, const QString &file, int *categorised = nullptr)
{
    const LedgerContext context{[&dm] { return dm.db(); }, [&dm] { dm.MarkFileChanged(); }};
    dm.LoadCategoryImportPatterns();
    TImportSession session(context, dm.categoryStore(), dm.transactionStore(), dm.CategoryImportPatterns());
    PreselectedMapping mapping;
    session.ShowFile(file, mapping);
    if (categorised) {
        *categorised = 0;
        for (const auto &r : session.Rows())
            *categorised += r.record.Category > 0 ? 1 : 0;
    }
    const TAddTransactionProc add = dm.AddTransactionProc();
    int stored = 0;
    session.AddImportedTransactions([&](TTransaction &t) {
        ++stored;
        return add(t);
    });
    return stored;
}

int64_t lastTid(Tdm &dm)
{
    Statement q(*dm.db(), QStringLiteral("SELECT ifnull(max(tid), 0) FROM transactions"));
    return q.step() ? q.columnInt64(0) : 0;
}

int64_t rowsAfter(Tdm &dm, int64_t tid)
{
    Statement q(*dm.db(), QStringLiteral("SELECT count(*) FROM transactions WHERE tid > ?"));
    q.bindAll(tid);
    return q.step() ? q.columnInt64(0) : -1;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What is already in the file when the timed import runs.
enum class AlreadyThere { Nothing, Everything, Half };

// A 100,000-row CSV statement into the file of 1,000,000 transactions: the first import (every
// row new), the same file again (every row found, nothing stored) and a statement half of which
// was imported before. The file is put back afterwards, untimed.
void BM_ImportIntoLargeBudget(benchmark::State &state, AlreadyThere before)
{
    const int statementSize = static_cast<int>(state.range(0));
    Tdm &dm = largeBudget(1'000'000, 1'000);
    const QString file = statementFile(StatementStyle::Csv, statementSize);
    // The first half of the statement's lines: CSV references count only with the same date and
    // amount, so the half known before is the same rows, not a shorter statement.
    const QString half = firstLinesOf(file, statementSize / 2 + 1);
    // Rows already there are found and left out.
    const int expected = before == AlreadyThere::Nothing ? statementSize
                       : before == AlreadyThere::Half    ? statementSize - statementSize / 2
                                                         : 0;
    int stored = 0;
    int categorised = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int64_t start = lastTid(dm);
        if (before == AlreadyThere::Everything)
            importOnce(dm, file);
        else if (before == AlreadyThere::Half)
            importOnce(dm, half);
        const int64_t beforeTimed = lastTid(dm);
        state.ResumeTiming();
        stored = importOnce(dm, file, &categorised);
        state.PauseTiming();
        if (stored != expected || rowsAfter(dm, beforeTimed) != expected) {
            state.SkipWithError(QStringLiteral("the import stored %1 rows (%2 in the file) of the %3 expected")
                                    .arg(stored).arg(rowsAfter(dm, beforeTimed)).arg(expected).toStdString().c_str());
            return;
        }
        Transaction tx(*dm.db());
        Statement undo(*dm.db(), QStringLiteral("DELETE FROM transactions WHERE tid > ?"));
        undo.bindAll(start);
        undo.execute();
        tx.commit();
        state.ResumeTiming();
    }
    state.counters["stored"] = stored;
    state.counters["categorised"] = categorised;
    // The benchmark process's high-water mark, the 1,000,000-transaction file's data module
    // included; the closing figures of a whole `tallowen-cli import` come from /usr/bin/time.
    state.counters["peak_rss_MB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
}

BENCHMARK_CAPTURE(BM_ImportIntoLargeBudget, first, AlreadyThere::Nothing)
    ->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ImportIntoLargeBudget, second, AlreadyThere::Everything)
    ->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ImportIntoLargeBudget, half_known, AlreadyThere::Half)
    ->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// `bench_import --write-files DIR` writes the files of the whole-process runs instead: a budget
// file of 1,000,000 transactions and the 100,000-row statements of every kind.
int writeFiles(const QString &dir)
{
    const GeneratedBudget budget = GenerateBudgetFile(dir + QStringLiteral("/large.tlwf"), 1'000'000);
    std::printf("%s: %d transactions\n", qPrintable(budget.fileName), budget.transactions);
    for (StatementStyle style : {StatementStyle::OfxSgml, StatementStyle::OfxXml, StatementStyle::QifWithSplits,
                                 StatementStyle::Csv}) {
        QFile f(dir + QStringLiteral("/statement.") + QString::fromUtf16(extensionOf(style)));
        if (!f.open(QIODevice::WriteOnly) || f.write(GenerateStatement(style, 100'000)) < 0)
            return 1;
        std::printf("%s\n", qPrintable(f.fileName()));
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--write-files") == 0)
        return writeFiles(QString::fromLocal8Bit(argv[2]));
    return RunBenchmarks(argc, argv);
}
