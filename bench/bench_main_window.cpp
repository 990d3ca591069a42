// The main window's responsiveness on a large budget file, driven offscreen: a month change, a
// keystroke in the transactions search box and a title click, each followed by the repaint of
// the transactions grid. The "paint" benchmark is the view's own share: the time from the
// working table being reloaded to the grid being painted again.

#include "app/data_module.h"
#include "support/bench_main.h"
#include "support/no_modal_dialogs.h"
#include "support/open_budget.h"
#include "ui/main/grid_view.h"
#include "ui/main/main_window.h"
#include "ui/main/search_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

struct OpenWindow {
    std::unique_ptr<OpenGeneratedBudget> budget;
    std::unique_ptr<TfmMain> window;
    TMainGrid *grid = nullptr;
    TSearchBox *search = nullptr;
};

// Freed before the application object ends.
std::map<int, std::unique_ptr<OpenWindow>> windows;

OpenWindow &windowOf(int transactions)
{
    auto &slot = windows[transactions];
    if (!slot) {
        slot = std::make_unique<OpenWindow>();
        slot->budget = OpenGeneratedBudgetFile(transactions);
        QElapsedTimer timer;
        timer.start();
        slot->window = std::make_unique<TfmMain>(*slot->budget->dm);
        slot->window->resize(1100, 760);
        slot->window->show();
        QApplication::processEvents();
        std::fprintf(stderr, "window created and shown in %.0f ms\n", static_cast<double>(timer.elapsed()));
        slot->grid = slot->window->findChild<TMainGrid *>(QStringLiteral("grTransactions"));
        slot->search = slot->window->findChild<TSearchBox *>(QStringLiteral("edSearchTransactions"));
    }
    return *slot;
}

QDate monthAt(int64_t i)
{
    return QDate(2006, 1, 15).addMonths(static_cast<int>((i * 7) % 240));
}

// Paints the grid now, as the next frame would.
void paintNow(TMainGrid *grid)
{
    grid->viewport()->repaint();
}

// Every month of the generated file has transactions: a grid without rows shows nothing was read.
bool gridHasRows(const OpenWindow &w, benchmark::State &state)
{
    if (w.grid->model()->rowCount() > 0)
        return true;
    state.SkipWithError("the transactions grid is empty");
    return false;
}

void BM_WindowMonthChange(benchmark::State &state)
{
    OpenWindow &w = windowOf(static_cast<int>(state.range(0)));
    int64_t i = 0;
    for (auto _ : state) {
        w.window->DateUpdateCallback(monthAt(i++));
        paintNow(w.grid);
    }
    if (gridHasRows(w, state))
        state.counters["rows"] = w.grid->model()->rowCount();
}

void BM_WindowMonthChangePaint(benchmark::State &state)
{
    OpenWindow &w = windowOf(static_cast<int>(state.range(0)));
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.budget->dm->UpdateMonth(monthAt(i++));
        w.budget->dm->RefreshTransactions(0);
        state.ResumeTiming();
        paintNow(w.grid);
    }
    gridHasRows(w, state);
}

void BM_WindowSearchKeystroke(benchmark::State &state)
{
    OpenWindow &w = windowOf(static_cast<int>(state.range(0)));
    w.window->DateUpdateCallback(QDate(2015, 6, 15));
    w.search->setFocus();
    const QString texts[] = {QStringLiteral("g"), QStringLiteral("gr"), QStringLiteral("gro"), QStringLiteral("1"),
                             QStringLiteral("12"), QString()};
    int64_t i = 0;
    for (auto _ : state) {
        w.search->setText(texts[i++ % 6]);
        paintNow(w.grid);
    }
    w.search->setText(QString());
}

void BM_WindowSortColumn(benchmark::State &state)
{
    OpenWindow &w = windowOf(static_cast<int>(state.range(0)));
    w.window->DateUpdateCallback(QDate(2015, 6, 15));
    int64_t i = 0;
    for (auto _ : state) {
        const int column = 1 + static_cast<int>(i % 4);
        w.grid->sortByColumn(column, (i++ / 4) % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        paintNow(w.grid);
    }
    if (gridHasRows(w, state))
        state.counters["rows"] = w.grid->model()->rowCount();
}

} // namespace

BENCHMARK(BM_WindowMonthChange)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMonthChangePaint)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSearchKeystroke)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSortColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On its first activation the window runs the approval pass, whose dialog would wait for ever
    // if an item were due.
    FailOnModalDialogs(app);
    const int rc = RunBenchmarks(argc, argv);
    windows.clear();
    return rc;
}
