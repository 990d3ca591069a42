// The import window on a large statement, driven offscreen: reading a file of 100,000
// transactions into the list until it is painted (with the time until the list first has rows),
// and scrolling the list a page at a time.

#include "app/data_module.h"
#include "support/bench_main.h"
#include "support/no_modal_dialogs.h"
#include "support/open_budget.h"
#include "support/statement_generator.h"
#include "ui/dialogs/form_import_transactions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

std::unique_ptr<OpenGeneratedBudget> budget;
std::map<int, QString> statementFiles;

Tdm &dataModule()
{
    if (!budget)
        budget = OpenGeneratedBudgetFile(10000);
    return *budget->dm;
}

QString statementFile(StatementStyle style, int count)
{
    const int key = static_cast<int>(style) * 10000000 + count;
    QString &name = statementFiles[key];
    if (name.isEmpty()) {
        name = budget->dir.filePath(QStringLiteral("statement%1.%2").arg(key).arg(style == StatementStyle::QifWithSplits ? u"qif"_qs : u"ofx"_qs));
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(GenerateStatement(style, count));
    }
    return name;
}

// The rows the list must show for a statement of `count` transactions.
bool showsEveryRow(const QTableView &list, benchmark::State &state)
{
    if (list.model()->rowCount() == state.range(0))
        return true;
    state.SkipWithError("the list does not show every transaction of the statement");
    return false;
}

// From choosing the file to the list painted with its first rows. The window is made and
// destroyed outside the timed part.
void BM_ImportWindowShowFile(benchmark::State &state)
{
    Tdm &dm = dataModule();
    const auto style = static_cast<StatementStyle>(state.range(1));
    const QString file = statementFile(style, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TfmImportTransactions>(dm);
        window->resize(900, 560);
        window->show();
        QApplication::processEvents();
        auto *list = window->findChild<QTableView *>(QStringLiteral("lvImport"));
        // When the list first has rows to paint, the reader may still be at work.
        QElapsedTimer clock;
        qint64 firstRows = -1;
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                         [&] { if (firstRows < 0) firstRows = clock.elapsed(); });
        state.ResumeTiming();
        clock.start();
        window->ShowFile(file);
        list->viewport()->repaint();
        state.PauseTiming();
        if (!showsEveryRow(*list, state))
            return;
        state.counters["rows"] = list->model()->rowCount();
        state.counters["first_rows_ms"] = static_cast<double>(firstRows);
        window.reset();
        state.ResumeTiming();
    }
}

// One page down through the list, painted.
void BM_ImportWindowScrollPage(benchmark::State &state)
{
    Tdm &dm = dataModule();
    TfmImportTransactions window(dm);
    window.resize(900, 560);
    window.show();
    window.ShowFile(statementFile(StatementStyle::QifWithSplits, static_cast<int>(state.range(0))));
    auto *list = window.findChild<QTableView *>(QStringLiteral("lvImport"));
    if (!showsEveryRow(*list, state))
        return;
    QScrollBar *bar = list->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        list->viewport()->repaint();
    }
    state.counters["rows"] = list->model()->rowCount();
}

} // namespace

BENCHMARK(BM_ImportWindowShowFile)
    ->Args({100000, static_cast<int>(StatementStyle::QifWithSplits)})
    ->Args({100000, static_cast<int>(StatementStyle::OfxSgml)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ImportWindowScrollPage)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The file chooser that opens with the window would wait for a person.
    TfmImportTransactions::ChooseFile = [](QWidget *, const QString &, const QString &) { return QString(); };
    FailOnModalDialogs(app);
    const int rc = RunBenchmarks(argc, argv);
    budget.reset();
    return rc;
}
