// The main window's printing, export and charts: "Export to CSV...", the report commands and
// the Overview tab.

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "i18n/translator.h"
#include "reports/report_painter.h"
#include "store/private_files.h"
#include "ui/main/overview_charts.h"
#include "ui/main/search_box.h"
#include "i18n/date_texts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QTabWidget>

namespace {

// Looks up a text by id in the language file's "TfmMain" section.
QString reportText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

} // namespace

namespace {

// Puts `content` into an empty page so that it fills it.
void fillPage(QWidget *page, QWidget *content)
{
    // The layout belongs to the page, and zero margins let the content reach the page's edges.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

// Asks for a file name to export a report to; empty when cancelled.
QString askReportFile(QWidget *parent, const QString &title, const QString &suffix)
{
    // Opens a save dialog in the Documents folder with the report title as the proposed name. For
    // suffix "pdf" the filter reads "PDF (*.pdf)", and the suffix is added when the user types
    // none. The first selected file is returned.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ExportReportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// TranslatedTextIds appends these ids to the window's own list.
QList<int> TfmMain::ReportTextIds()
{
    return {29008, 29012, 29018, 29035, 29041, 29052, 29073, 29078, 29079, 29080, 29081, 29082, 29084,
            29085, 29092, 29094, 29095, 29096, 29097, 29098, 29102, 29103, 29104, 29106, 29107, 29109,
            29121, 29122, 29123, 29124, 29126, 29128, 29130, 29131, 29132, 29133, 29134, 29135, 29141};
}

void TfmMain::ConnectReportCommands()
{
    // Maps each action's object name to a report kind; several names share a kind, so
    // CategoriesSummary1 and MonthlyYTDSummary1 both print GroupYtd.
    const std::pair<const char *, ReportKind> reportCommands[] = {
        {"sbPrintTransactions", ReportKind::Transactions},
        {"CategoriesSummary1", ReportKind::GroupYtd},
        {"MonthlyYTDSummary1", ReportKind::GroupYtd},
        {"SummarybyGrouplast12months1", ReportKind::Group12Months},
        {"ColorGroupSummary1", ReportKind::Color},
        {"SummarybyColor1", ReportKind::Color},
        {"Summary1", ReportKind::Simple},
        {"MonthlySummary1", ReportKind::Simple},
    };
    // Names missing from m_actions are skipped, and the remaining actions are still wired.
    for (const auto &[name, kind] : reportCommands) {
        QAction *a = m_actions.value(QString::fromLatin1(name));
        if (!a)
            continue;
        a->setEnabled(true);
        // The binding is copied into its own capture, because C++17 lambdas cannot capture
        // structured bindings.
        connect(a, &QAction::triggered, this, [this, kind = kind] { PrintReport(kind); });
    }
    sbPrintCategories->setEnabled(true);

    // Each chart is created inside its tab page or panel and fills it.
    m_totalsOverview = new TTotalsOverviewPage(pcCharts->widget(0));
    fillPage(pcCharts->widget(0), m_totalsOverview);
    m_expensesOverview = new TExpensesOverviewPage(pcCharts->widget(1));
    fillPage(pcCharts->widget(1), m_expensesOverview);
    m_categoryTrend = new TCategoryTrendChart(Chart1);
    fillPage(Chart1, m_categoryTrend);
    Chart1->setMinimumWidth(50);
    Chart1->show();
    // Changing an overview page's options refills that page from the data module for the
    // calendar's selected date.
    connect(m_totalsOverview, &TTotalsOverviewPage::optionsChanged, this, &TfmMain::FillTotalsOverviewChart);
    connect(m_expensesOverview, &TExpensesOverviewPage::optionsChanged, this, &TfmMain::FillExpensesPie);
    connect(m_totalsOverview->sbPrintOverview, &QPushButton::clicked, this, &TfmMain::sbPrintOverviewClick);
    connect(m_expensesOverview->sbPrintExpensesOverview, &QPushButton::clicked, this,
            &TfmMain::sbPrintExpensesOverviewClick);
    // A current row without a catid passes 0, and no current row passes -1, so BuildCategoryTrend
    // can tell the two cases apart.
    const auto followCategory = [this] {
        const CategorySummaryRow *row = m_dm.quCategories().current();
        FillCategoryTrendChart(row ? row->catid.value_or(0) : -1);
    };
    connect(&m_dm.quCategories(), &MemoryTableBase::currentRowChanged, this, followCategory);
    // Only a mask exactly equal to dfCategories refreshes the trend; a combined mask such as
    // dfCategories | dfOverview does not.
    connect(this, &TfmMain::viewRefreshed, this, [followCategory](int mask) {
        if (mask == dfCategories)
            followCategory();
    });

    // Export to CSV is wired only when that action exists.
    if (QAction *exportCsv = m_actions.value(QStringLiteral("ExporttoCSV1"))) {
        exportCsv->setEnabled(true);
        connect(exportCsv, &QAction::triggered, this, &TfmMain::ExporttoCSV1Click);
    }
}

// On the Categories tab this exports the category summary for the calendar's month; on any other
// tab it exports transactions without a month. The proposed name joins the budget file's alias, a
// report title and the year and month name.
void TfmMain::ExporttoCSV1Click()
{
    if (!connected())
        return;
    const bool categories = m_pcMain->currentIndex() == tabCategories;
    const QDate month = mcActivityCalendar->selectedDate();
    const QString alias = m_dm.CurrentBudgetFile ? m_dm.CurrentBudgetFile->Alias : QString();
    const QString proposed = QStringLiteral("%1 %2 %3")
                                 .arg(alias, reportText(categories ? 29084 : 29122),
                                      DateText(month, QStringLiteral("yyyy MMMM")));

    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ExportCsvDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setNameFilter(reportText(29128) + QStringLiteral(" (*.csv *.CSV)"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    QString error;
    const bool written = categories ? m_dm.ExportCategoriesSummaryToFile(file, month, &error)
                                    : m_dm.ExportTransactionsToFile(file, &error);
    // A failed write shows the path with native separators plus the error, but only when a
    // messenger exists.
    if (!written && m_dm.messenger())
        m_dm.messenger()->ShowMessage(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), error),
                                      MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok);
}

// Returns early until ConnectReportCommands has created the pages; both overview pages are created
// together there.
void TfmMain::RetranslateReports()
{
    if (!m_totalsOverview)
        return;
    m_totalsOverview->retranslate();
    m_expensesOverview->retranslate();
    // Titles and slice names come from the language file too.
    MarkDirty(dfOverview, true);
}

// --- charts ---

void TfmMain::FillTotalsOverviewChart()
{
    // Without a budget file the chart keeps what it showed.
    if (!connected())
        return;
    // Built for the calendar's selected date; leaving the calendar unchanged redraws the same
    // period.
    m_totalsOverview->fill(TotalsOverview(m_dm, mcActivityCalendar->selectedDate()));
}

void TfmMain::FillExpensesPie()
{
    if (!connected())
        return;
    // The pie follows the page's own options: its period, grouping by groups, and whether all
    // slices show.
    m_expensesOverview->fill(BuildExpensesPie(m_dm, mcActivityCalendar->selectedDate(), m_expensesOverview->period(),
                                              m_expensesOverview->byGroups(), m_expensesOverview->allSlices()));
}

// Checks no connection itself and passes catid through unchanged.
void TfmMain::FillCategoryTrendChart(int catid)
{
    m_categoryTrend->fill(BuildCategoryTrend(m_dm, catid, mcActivityCalendar->selectedDate()));
}

// Previews the chart view the overview page holds.
void TfmMain::sbPrintOverviewClick()
{
    PreviewChart(m_totalsOverview->chartView(), this);
}

void TfmMain::sbPrintExpensesOverviewClick()
{
    PreviewChart(m_expensesOverview->chartView(), this);
}

// --- printed reports ---

std::optional<ReportDocument> TfmMain::BuildReport(ReportKind kind) const
{
    // Returns nullopt when not connected. Otherwise each kind reads its own source: the
    // transactions table with its date range and search text, the Categories grid's rows as shown,
    // or a summary query.
    if (!connected())
        return std::nullopt;
    const QDate month = mcActivityCalendar->selectedDate();
    const QDateTime now = QDateTime::currentDateTime();
    switch (kind) {
    case ReportKind::Transactions:
        return TransactionsReport(m_dm.tmTransactions(),
                                  ReportPeriodText(m_dm.FromDate(), m_dm.ToDate(), edSearchTransactions->SearchText()), now);
    case ReportKind::Simple: {
        // Exactly the rows the Categories grid shows, in its order.
        const CategorySummaryTable &table = m_dm.quCategories();
        std::vector<CategorySummaryRow> rows;
        rows.reserve(static_cast<size_t>(table.rowCount()));
        for (int i = 0; i < table.rowCount(); ++i)
            rows.push_back(table.row(i));
        return CategorySummaryReport(kind, rows, month, now);
    }
    case ReportKind::GroupYtd:
        return CategorySummaryReport(kind, m_dm.RunSummary(SummaryKind::MonthlyReport), month, now);
    case ReportKind::Group12Months:
        return CategorySummaryReport(kind, m_dm.RunSummary(SummaryKind::Last12MonthsReport), month, now);
    case ReportKind::Color:
        return CategorySummaryReport(kind, m_dm.RunSummary(SummaryKind::CategoriesColor), month, now);
    }
    // Reached only for a kind value outside the listed cases.
    return std::nullopt;
}

// Summary kinds refresh stale categories before building the report; the Transactions report is
// built as it stands.
void TfmMain::PrintReport(ReportKind kind)
{
    // The summaries read the windows of the shown month.
    if (kind != ReportKind::Transactions && DirtyCategories)
        RefreshCategoriesView();
    const std::optional<ReportDocument> doc = BuildReport(kind);
    if (!doc)
        return;
    // Prints at high resolution with 10 mm margins on every side, and the report title names both
    // the document and the preview window.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc->title);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(doc->title);
    // The handler holds doc by reference, and doc lives until this function returns. The preview
    // is local too, so its connection ends at the same time, and the page is repainted on every
    // paintRequested.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&doc](QPrinter *p) {
        // Printing to a file lets the printer create it with the usual mode, readable by others;
        // it keeps the mode of the owner-only file it finds there instead.
        if (!p->outputFileName().isEmpty())
            PreparePrivateFile(p->outputFileName());
        ReportPainter(*doc).paint(p);
    });

    // Export to PDF, HTML and RTF from the preview's toolbar.
    if (auto *bar = preview.findChild<QToolBar *>()) {
        auto *menu = new QMenu(&preview);
        // Holds the preview and doc by reference, which is valid only while this function runs.
        const auto exportAs = [this, &preview, &doc](const QString &suffix) {
            const QString file = askReportFile(&preview, doc->title, suffix);
            if (file.isEmpty())
                return;
            QString error;
            if (!WriteReportFile(*doc, suffix, file, &error) && m_dm.messenger())
                m_dm.messenger()->ShowMessage(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), error),
                                              MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok);
        };
        // Adds one entry per format, named ExportPDF, ExportHTML and ExportRTF; each entry copies
        // its own suffix.
        for (const QString &suffix : {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("rtf")}) {
            QAction *a = menu->addAction(suffix.toUpper() + QStringLiteral("..."));
            a->setObjectName(QStringLiteral("Export") + suffix.toUpper());
            connect(a, &QAction::triggered, &preview, [exportAs, suffix] { exportAs(suffix); });
        }
        QAction *exportAction = bar->addAction(reportText(29107));
        exportAction->setObjectName(QStringLiteral("ExportReport"));
        exportAction->setMenu(menu);
        // InstantPopup makes a click open the format menu at once.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(exportAction)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    // A set hook receives the preview instead of exec being called.
    if (m_reportPreviewHook)
        m_reportPreviewHook(preview);
    else
        preview.exec();
}
