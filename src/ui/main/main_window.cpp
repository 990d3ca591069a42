/*
 * Builds and runs the main window: a sidebar for entering transactions beside four tabs
 * (transactions, recurring, categories, overview), each list a table model over a table of the
 * data module. Every change goes through MarkDirty, which sets one flag per list or total;
 * RefreshDirtyViews then reloads only what the shown tab needs, so hidden lists and the charts
 * stay dirty until their tab is shown. The calendar's selected month sets the period the data
 * module loads and the totals describe, kept in m_currentSDate and m_currentEDate. The constructor
 * creates the widgets before binding models and connecting signals, and restores the stored window
 * settings near its end; closing saves them again.
 */
#include "ui/main/main_window.h"

#include "store/app_paths.h"
#include "app/data_module.h"
#include "store/settings_store.h"
#include "i18n/translator.h"
#include "ledger/daily_totals.h"
#include "ledger/initial_categories.h"
#include "model/clock.h"
#include "recurring/schedule_approval.h"
#include "ui/category_box.h"
#include "ui/main/calc_edit.h"
#include "ui/main/grid_view.h"
#include "ui/main/qt_colors.h"
#include "ui/main/search_box.h"
#include "ui/main/table_models.h"
#include "ui/main/total_shape.h"
#include "ui/dialogs/transaction.h"
#include "i18n/date_texts.h"
#include "ui/date_widgets.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Prefix of this window's settings keys; keyOf prepends it, so the key "Width" is stored as
// fmMain\Width.
const QString kStoragePath = QStringLiteral("fmMain\\");

// One integer per calendar month, with the month in the last two digits, so two dates give equal
// keys only for the same year and month.
int monthKey(const QDate &date)
{
    return date.year() * 100 + date.month();
}

QString keyOf(QStringView name)
{
    return kStoragePath + name;
}

QString mainText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

} // namespace

TfmMain::TfmMain(Tdm &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmMain"));
    // The actions and menus must exist before the enabling loop below and ConnectSignals use them.
    CreateActions();
    CreateMenus();

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateSidebar());
    m_pcMain = new QTabWidget(central);
    m_pcMain->setObjectName(QStringLiteral("pcMain"));
    m_pcMain->setDocumentMode(false);
    // The order of the tabs must match tabTransactions, tabRecurring, tabCategories and
    // tabOverview, which the code uses as tab indexes; the titles start empty.
    m_pcMain->addTab(CreateTransactionsTab(), QString());
    m_pcMain->addTab(CreateRecurringTab(), QString());
    m_pcMain->addTab(CreateCategoriesTab(), QString());
    m_pcMain->addTab(CreateOverviewTab(), QString());
    // Stretch 1 gives the tab widget all the width the sidebar leaves.
    layout->addWidget(m_pcMain, 1);
    setCentralWidget(central);

    // Commands that are not built yet stay visible but cannot be chosen.
    for (QAction *a : std::as_const(m_actions))
        a->setEnabled(false);
    // Only these named commands are switched back on; a name with no action in m_actions is
    // skipped by the null check.
    for (const char *ready : {"Transactions1", "Schedule1", "Categories1", "Overview1", "mnNetbook", "Exit1",
                              "sbAddNewTransaction", "btTransactionEdit", "btTransactionDelete", "sbTransCatEdit",
                              "sbTransCatDelete", "mnChangeCategoryTo", "mnLanguage", "Settings1", "File1",
                              "View1", "mnTools", "Help1"})
        if (QAction *a = m_actions.value(QString::fromLatin1(ready)))
            a->setEnabled(true);
    BitBtn2->setEnabled(false);
    btAddSchedule->setEnabled(false);

    // Models are bound before texts and signals, because the signal handlers use the models, such
    // as m_transactionsModel for the category highlight.
    BindModels();
    ApplyTexts();
    ConnectSignals();
    ConnectHelpCommands();
    InitImport();
    ConnectReportCommands();

    m_pcMain->setCurrentIndex(tabTransactions);
    pcAdd->setCurrentIndex(0);

    // Arms FormActivate, which the first WindowActivate event runs once.
    ActiveFirstTime = true;
    // Each search box starts with its hint, which clearSearchHiding treats as no filter.
    for (TSearchBox *box : {edSearchTransactions, edSearchSchedule, edSearchCategories})
        box->showHintIfEmpty();

    {
        // Signals are blocked so that setting today does not run the selectionChanged handler,
        // which compares with m_currentMonth before it holds a value.
        const QSignalBlocker block(mcActivityCalendar);
        mcActivityCalendar->setSelectedDate(Today());
    }
    edDate->setDate(Today());
    // With m_currentMonth matching the calendar, a later click in the same month only moves to the
    // day.
    m_currentMonth = monthKey(mcActivityCalendar->selectedDate());
    UpdateCurrentPeriod();
    // Only with a connection are the expected totals and the month's data loaded here.
    if (connected()) {
        RefreshExpectedTotalsDisplay();
        m_dm.UpdateMonth(Today());
    }

    // No single day is chosen at start; rbClicked then checks the expense button and sets the
    // category list to its type.
    DoubleClickDay = false;
    DoubleClickDate = QDate();
    rbClicked(rbOutFlow);
    m_pcMain->setCurrentIndex(tabTransactions);

    // Marks every view and refreshes at once; force reloads the transaction and category lists
    // even while their tab is hidden, the charts still only if shown.
    MarkDirty(dfAll, true, true);

    // A default size that RestoreSettings replaces with a stored size, or centres on the screen
    // when none is stored.
    resize(1024, 700);
    RestoreSettings();
    pcCharts->setCurrentIndex(0);
    UpdateCaption();
    // Netbook mode is decided after the stored settings, since a stored choice wins over the
    // screen's work area.
    if (const QScreen *s = screen())
        InitNetbookMode(s->availableGeometry());
}

TfmMain::~TfmMain()
{
    // The translator is told to drop this window before it is destroyed.
    GetTranslator().RemoveForm(this);
}

bool TfmMain::connected() const
{
    // Asked anew each call; many commands do nothing while this is false.
    return m_dm.CheckConnection();
}

void TfmMain::BindModels()
{
    // The transactions grid shows tmTransactions with the full column set; grTransCat below uses
    // the same model type over quTransCat with the category columns.
    m_transactionsModel = new TransactionsModel(m_dm.tmTransactions(), TransactionsModel::transactionColumns(), this);
    m_transactionsModel->setItalicAutoRows(true);
    // The transactions list sorts through the data module, which keeps the sort across reloads.
    m_transactionsModel->setSortHandler([this](const QString &field, bool descending) {
        // The chosen field is followed by tid, so sorting by name sends "name;tid"; the data
        // module gets 1 for descending and 0 for ascending.
        m_dm.SortMemoryDataset(field + u";tid", descending ? 1 : 0);
    });
    grTransactions->setWorkingModel(m_transactionsModel);
    // Column 2 of the transactions grid takes the width the other columns leave.
    grTransactions->setFillColumn(2);
    m_categoriesModel = new CategorySummaryModel(m_dm.quCategories(), this);
    grCategories->setWorkingModel(m_categoriesModel);
    m_transCatModel = new TransactionsModel(m_dm.quTransCat(), TransactionsModel::categoryTransactionColumns(), this);
    grTransCat->setWorkingModel(m_transCatModel);
    m_scheduleModel = new ScheduleModel(m_dm.tmSchedule(), m_dm.Kinds(), this);
    // The recurring list sorts through the data module too, so a reload keeps the sort.
    m_scheduleModel->setSortHandler([this](const QString &field, bool descending) {
        m_dm.SortMemoryDatasetRecurring(field, descending ? 1 : 0);
    });
    grSchedule->setWorkingModel(m_scheduleModel);
    // All four grids find the category of a row through the data module to draw its swatch.
    const auto lookup = [this](int id) -> const TCategory * { return m_dm.GetCategoryById(0, id); };
    for (TMainGrid *grid : {grTransactions, grSchedule, grCategories, grTransCat})
        grid->gridDelegate()->setCategoryLookup(lookup);
    // Wraps the sidebar's category combo; its add procedure returns the new category's id, or 0
    // when nothing was added.
    m_categoryBox = new CategoryBox(cbCategory, m_dm);
    m_categoryBox->setAddCategoryProc([this](int) { return AddCategoryToComboBox(); });

    // The grids report right-clicks by signal; ConnectSignals pops up each grid's own menu at the
    // point.
    grTransactions->setContextMenuPolicy(Qt::CustomContextMenu);
    grTransCat->setContextMenuPolicy(Qt::CustomContextMenu);
    grCategories->setContextMenuPolicy(Qt::CustomContextMenu);
    grSchedule->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TfmMain::PostTranslate()
{
    // Each model rebuilds its translated texts; a model that is still null is skipped.
    for (WorkingTableModel *model : {static_cast<WorkingTableModel *>(m_transactionsModel),
                                     static_cast<WorkingTableModel *>(m_transCatModel),
                                     static_cast<WorkingTableModel *>(m_scheduleModel),
                                     static_cast<WorkingTableModel *>(m_categoriesModel)})
        if (model)
            model->retranslate();
    ShowInterfaceLanguageDates(mcActivityCalendar);
    ShowInterfaceLanguageDates(edDate);
    // Translated texts change widths, so the sidebar and the date columns are fitted again.
    if (paSideBar)
        FitSidebarWidth();
    if (m_transactionsModel && m_scheduleModel)
        FitDateColumns();
    // The day's totals line is written from texts, not kept as a text of its own.
    UpdateDayTotals();
    // Arabic and Hebrew read from right to left: mirror every window, dialogs opened later too.
    QGuiApplication::setLayoutDirection(
        TVavozozTranslator::LocaleForLanguage(GetTranslator().Language()).textDirection());
    RetranslateReports();
}

SettingsStore &TfmMain::Storage()
{
    return m_dm.Storage();
}

void TfmMain::ConnectSignals()
{
    // A tab change selects the sidebar page for the tab and refreshes the lists that tab shows.
    connect(m_pcMain, &QTabWidget::currentChanged, this, &TfmMain::pcMainChange);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(mnNetbook, &QAction::triggered, this, [this] { SetNetbookMode(!FNetbookMode); });
    mnShowHelpPanel->setEnabled(true);
    connect(mnShowHelpPanel, &QAction::triggered, this, [this](bool show) { SetHelpPanelShown(show); });
    // The check marks are set each time the View menu opens, since the mode and the help panel
    // also change elsewhere.
    connect(View1, &QMenu::aboutToShow, this, [this] {
        mnNetbook->setChecked(FNetbookMode);
        mnShowHelpPanel->setChecked(!paHelp->isHidden());
    });
    connect(sbClose, &QToolButton::clicked, this, &TfmMain::sbCloseClick);
    // Ctrl+F goes to the search box of the shown tab (the Overview has none).
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        if (TSearchBox *box = searchBoxOfTab(m_pcMain->currentIndex()))
            box->setFocus(Qt::ShortcutFocusReason);
    });

    // Each radio button passes itself, so rbOutFlowClick reads that button's type tag.
    for (QRadioButton *rb : {rbOutFlow, rbInFlow, rbRefund})
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbOutFlowClick(rb); });

    // The calendar: a click picks a day or changes the month, a double-click toggles the day view.
    connect(mcActivityCalendar, &QCalendarWidget::selectionChanged, this, [this] {
        const QDate date = mcActivityCalendar->selectedDate();
        // Only a change of month is handled here; a day within the same month is handled by the
        // clicked signal.
        if (monthKey(date) == m_currentMonth)
            return;
        // The mouse click that follows must not count as a second click on the new month.
        m_calendarMouseMonthChange = QApplication::mouseButtons() != Qt::NoButton;
        mcActivityCalendarClick(date);
    });
    connect(mcActivityCalendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        if (m_calendarMouseMonthChange) {
            // The flag is cleared at once, so only the one click after a mouse-made month change
            // is skipped.
            m_calendarMouseMonthChange = false;
            return;
        }
        mcActivityCalendarClick(date);
    });
    connect(mcActivityCalendar, &QCalendarWidget::activated, this, &TfmMain::mcActivityCalendarDblClick);
    connect(mcActivityCalendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Paging the calendar changes the shown month, as picking a day of that month would.
        const QDate selected = mcActivityCalendar->selectedDate();
        if (selected.year() == year && selected.month() == month)
            return;
        const QDate first(year, month, 1);
        // Keeps the day number, clipped to the new month's length: day 31 paged to a 30-day month
        // becomes day 30, and the selectionChanged this sends changes the month.
        mcActivityCalendar->setSelectedDate(first.addDays(std::min(selected.day(), first.daysInMonth()) - 1));
    });

    // Pairs each search box with its grid for the focus hand-over wired at the end.
    const struct {
        TSearchBox *box;
        TMainGrid *grid;
    } searches[] = {{edSearchTransactions, grTransactions}, {edSearchSchedule, grSchedule}, {edSearchCategories, grCategories}};
    connect(edSearchTransactions, &TSearchBox::filterChanged, this, [this](const QString &text) {
        // The transactions filter reaches the data module only while connected.
        if (connected())
            m_dm.SetViewFilter(veTransactions, text);
    });
    connect(edSearchCategories, &TSearchBox::filterChanged, this, [this](const QString &text) {
        if (connected())
            m_dm.SetViewFilter(veCategories, text);
    });
    connect(edSearchSchedule, &TSearchBox::filterChanged, this, [this](const QString &text) {
        m_dm.SetViewFilter(veSchedule, text);
    });

    connect(btAddTransaction, &QPushButton::clicked, this, &TfmMain::btAddTransactionClick);
    // Enter in the amount field adds the transaction and sends focus back to the category, ready
    // for the next entry.
    connect(edAmount, &TCalcEdit::enterPressed, this, [this] {
        btAddTransactionClick();
        cbCategory->setFocus();
    });
    connect(cbCategory, &QComboBox::activated, this, &TfmMain::cbCategorySelect);
    connect(cbCategory, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Passes the chosen category's text to the transactions model, or an empty string when no
        // item is chosen.
        m_transactionsModel->setHighlightedName(index >= 0 ? cbCategory->currentText() : QString());
    });
    connect(sbAddNewTransaction, &QAction::triggered, this, &TfmMain::sbAddNewTransactionClick);
    // Edit and delete work on the table behind each grid: tmTransactions for the transactions tab,
    // quTransCat for the categories tab's transaction list.
    connect(btTransactionEdit, &QAction::triggered, this, [this] {
        if (connected())
            EditCurrentTransaction(m_dm.tmTransactions());
    });
    connect(btTransactionDelete, &QAction::triggered, this, [this] {
        if (connected())
            DeleteSelectedTransactions(grTransactions);
    });
    connect(sbTransCatEdit, &QAction::triggered, this, [this] {
        if (connected())
            EditCurrentTransaction(m_dm.quTransCat());
    });
    connect(sbTransCatDelete, &QAction::triggered, this, [this] {
        if (connected())
            DeleteSelectedTransactions(grTransCat);
    });
    connect(grTransactions, &TMainGrid::rowDoubleClicked, this, [this] {
        if (connected())
            EditCurrentTransaction(m_dm.tmTransactions());
    });
    connect(grTransCat, &TMainGrid::rowDoubleClicked, this, [this] {
        if (connected())
            EditCurrentTransaction(m_dm.quTransCat());
    });
    // The Delete key triggers the same action as the command, connection check included.
    connect(grTransactions, &TMainGrid::deletePressed, btTransactionDelete, &QAction::trigger);
    connect(grTransCat, &TMainGrid::deletePressed, sbTransCatDelete, &QAction::trigger);
    connect(grTransactions, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The change-category menu is rebuilt on each open, since its items depend on the current
        // transaction's type.
        BuildChangeCategoryMenu();
        pmTransCategory->popup(grTransactions->viewport()->mapToGlobal(pos));
    });
    connect(grTransCat, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        pmTransCatCategory->popup(grTransCat->viewport()->mapToGlobal(pos));
    });
    connect(grCategories, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        pmCategoriesGrid->popup(grCategories->viewport()->mapToGlobal(pos));
    });
    connect(grSchedule, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        pmSchedule->popup(grSchedule->viewport()->mapToGlobal(pos));
    });
    // The day totals follow the current transaction.
    connect(&m_dm.tmTransactions(), &MemoryTableBase::currentRowChanged, this, [this] { UpdateDayTotals(); });
    ConnectCategoryFollowing();
    connect(mnLanguage, &QMenu::aboutToShow, this, &TfmMain::mnLanguageClick);
    ConnectCategoryCommands();
    ConnectRecurringCommands();
    ConnectGridColorCommands();

    // Typing in a grid moves focus to its search box and inserts the typed text; the box's
    // leaveToGrid sends focus back.
    for (const auto &s : searches) {
        TSearchBox *box = s.box;
        TMainGrid *grid = s.grid;
        connect(box, &TSearchBox::leaveToGrid, grid, [grid] { grid->setFocus(Qt::OtherFocusReason); });
        connect(grid, &TMainGrid::typedText, box, [box](const QString &text) {
            box->setFocus(Qt::OtherFocusReason);
            box->insert(text);
        });
    }
    ConnectFileCommands();
}

// --- refresh machinery ---

void TfmMain::MarkDirty(int mask, bool refreshNow, bool force)
{
    // Flags are only set here, never cleared; each Refresh method clears its own. A mask of
    // dfTransactions | dfCategories sets those two and leaves the rest as they were.
    DirtyTransactions = DirtyTransactions || (mask & dfTransactions);
    DirtyRecurring = DirtyRecurring || (mask & dfRecurring);
    DirtyCategories = DirtyCategories || (mask & dfCategories);
    DirtyOverview = DirtyOverview || (mask & dfOverview);
    DirtyActualTotals = DirtyActualTotals || (mask & dfActualTotals);
    DirtyScheduleTotals = DirtyScheduleTotals || (mask & dfScheduleTotals);
    // Without refreshNow the flags wait for the next RefreshDirtyViews, such as on a tab change.
    if (refreshNow)
        RefreshDirtyViews(force);
}

int TfmMain::dirtyMask() const
{
    // Rebuilds the bit mask from the six flags, the reverse of what MarkDirty sets.
    return (DirtyTransactions ? dfTransactions : 0) | (DirtyRecurring ? dfRecurring : 0)
           | (DirtyCategories ? dfCategories : 0) | (DirtyOverview ? dfOverview : 0)
           | (DirtyActualTotals ? dfActualTotals : 0) | (DirtyScheduleTotals ? dfScheduleTotals : 0);
}

void TfmMain::RefreshDirtyViews(bool force)
{
    const int tab = m_pcMain->currentIndex();
    // The totals and the recurring list are refreshed whatever the tab, since the sidebar shows
    // the totals on every tab and the due count stands in the recurring tab's title.
    if (DirtyActualTotals)
        RefreshActualTotalsDisplay();
    // Without force the transactions list reloads only while shown; otherwise its flag waits for
    // the tab.
    if (DirtyTransactions && (force || tab == tabTransactions))
        RefreshTransactionsView();
    if (DirtyRecurring)
        RefreshRecurringView();
    if (DirtyScheduleTotals)
        RefreshExpectedTotalsDisplay();
    if (DirtyCategories && (force || tab == tabCategories))
        RefreshCategoriesView();
    // The charts are costly: they are drawn only while they are shown.
    if (DirtyOverview && tab == tabOverview)
        RefreshOverview();
}

void TfmMain::RefreshTransactionsView()
{
    // The flag is cleared after the reload, so a reload that throws leaves the view dirty.
    m_dm.RefreshTransactions(0);
    DirtyTransactions = false;
    // Tells listeners which part was reloaded.
    Q_EMIT viewRefreshed(dfTransactions);
}

void TfmMain::RefreshRecurringView()
{
    DirtyRecurring = false;
    // Amounts due in the shown month are marked.
    m_scheduleModel->setShownMonth(m_currentSDate, m_currentEDate);
    m_dm.RefreshRecurring();
    m_dueCount = m_dm.getDueScheduleCount();
    // With 3 items due the title reads the recurring text followed by "(3)"; with none it is the
    // plain text.
    m_pcMain->setTabText(tabRecurring, m_dueCount > 0 ? QStringLiteral("%1 (%2)").arg(m_recurringText).arg(m_dueCount)
                                                      : m_recurringText);
    Q_EMIT viewRefreshed(dfRecurring);
}

void TfmMain::RefreshCategoriesView()
{
    // The category's transaction selection is dropped, as the rows under it are reloaded.
    grTransCat->clearSelection();
    const CategorySummaryRow *current = m_dm.quCategories().current();
    // Hidden, the tab keeps the category it showed last (or was last sent to).
    const int catid = m_pcMain->currentIndex() == tabCategories && current ? current->catid.value_or(0)
                                                                             : m_dm.LastCategory;
    m_dm.RefreshCategories(catid);
    // The category actually shown after the reload is remembered in LastCategory, -1 when its
    // catid is empty; with no current row LastCategory keeps its value.
    if (const CategorySummaryRow *shown = m_dm.quCategories().current())
        m_dm.LastCategory = shown->catid.value_or(-1);
    DirtyCategories = false;
    Q_EMIT viewRefreshed(dfCategories);
}

void TfmMain::RefreshOverview()
{
    // Both charts are rebuilt together, then the flag is cleared.
    FillTotalsOverviewChart();
    FillExpensesPie();
    DirtyOverview = false;
    Q_EMIT viewRefreshed(dfOverview);
}

void TfmMain::RefreshActualTotalsDisplay()
{
    DirtyActualTotals = false;
    // The data module recomputes the totals first; the getters below read its results.
    m_dm.RefreshActualTotals();
    const QLocale locale;
    const Money totalIn = m_dm.TotalIn();
    const Money totalOut = m_dm.TotalOut();
    const Money runningTotal = m_dm.RunningTotal();
    laIncome->setText(totalIn.format(locale));
    laExpenses->setText(totalOut.format(locale));
    // Net income is income minus expenses; TotalsColor compares the two to colour the shape.
    ShapeNetIncome->setText((totalIn - totalOut).format(locale));
    ShapeNetIncome->setShapeColor(TotalsColor(totalIn, totalOut));
    // The expected line uses the actual totals too, so it is rewritten with them.
    UpdateExpectedTotalLine();
    ShapeRunningTotal->setText(runningTotal.format(locale));
    // The running total is coloured by comparing it with a default Money.
    ShapeRunningTotal->setShapeColor(TotalsColor(runningTotal, Money()));
    // The bottom copies mirror the top labels for netbook mode, where only the bottom panel is
    // shown.
    laIncomeBottom->setText(laIncome->text());
    laExpensesBottom->setText(laExpenses->text());
    ShapeNetIncomeBottom->setText(ShapeNetIncome->text());
    ShapeNetIncomeBottom->setShapeColor(ShapeNetIncome->shapeColor());
    ShapeRunningTotalBottom->setText(ShapeRunningTotal->text());
    ShapeRunningTotalBottom->setShapeColor(ShapeRunningTotal->shapeColor());
    // The day's totals are rewritten along with the actual totals.
    UpdateDayTotals();
    Q_EMIT viewRefreshed(dfActualTotals);
}

void TfmMain::RefreshExpectedTotalsDisplay()
{
    DirtyScheduleTotals = false;
    // The data module recomputes the expected totals before they are read.
    m_dm.RefreshExpectedTotals();
    const QLocale locale;
    const Money expectedIn = m_dm.ExpectedIn();
    const Money expectedOut = m_dm.ExpectedOut();
    laExpectedIncome->setText(expectedIn.format(locale));
    laExpectedExpense->setText(expectedOut.format(locale));
    laExpectedIncomeBottom->setText(laExpectedIncome->text());
    laExpectedExpenseBottom->setText(laExpectedExpense->text());
    UpdateExpectedTotalLine();
    Q_EMIT viewRefreshed(dfScheduleTotals);
}

void TfmMain::UpdateExpectedTotalLine()
{
    const QLocale locale;
    const Money netIncome = m_dm.NetIncome();
    const Money expectedIn = m_dm.ExpectedIn();
    const Money expectedOut = m_dm.ExpectedOut();
    const Money totalIn = m_dm.TotalIn();
    const Money totalOut = m_dm.TotalOut();
    // Net income plus expected income minus expected expense: 100 + 50 - 30 gives 120.
    const Money expectedNet = netIncome + expectedIn - expectedOut;
    ShapeExpectedTotal->setText(expectedNet.format(locale));
    // The colour compares all income with all expense, actual and expected added together.
    ShapeExpectedTotal->setShapeColor(TotalsColor(totalIn + expectedIn, totalOut + expectedOut));
    const auto bracketed = [&locale](Money m) {
        // Negative values are bracketed so the formula's own minus signs stay readable: -20 shows
        // as (20).
        return m.isNegative() ? u'(' + m.abs().format(locale) + u')' : m.format(locale);
    };
    const QString hint = QStringLiteral("%1 + %2 - %3 = %4")
                             .arg(bracketed(netIncome), bracketed(expectedIn), bracketed(expectedOut), bracketed(expectedNet));
    ShapeExpectedTotal->setToolTip(hint);
    ShapeExpectedTotalBottom->setToolTip(hint);
    ShapeExpectedTotalBottom->setText(ShapeExpectedTotal->text());
    ShapeExpectedTotalBottom->setShapeColor(ShapeExpectedTotal->shapeColor());
}

void TfmMain::UpdateDayTotals()
{
    QDate day = mcActivityCalendar->selectedDate();
    // The day is the double-clicked day while the day view is on, else the current transaction's
    // date, else the calendar's selection.
    if (DoubleClickDay)
        day = DoubleClickDate;
    else if (const TransactionRow *row = m_dm.tmTransactions().current(); row && row->tdate.isValid())
        day = row->tdate;
    // The daily totals describe the shown month only.
    const bool inMonth = day >= m_currentSDate && day <= m_currentEDate;
    const TDailyTotals &totals = m_dm.DailyTotals();
    // Totals are looked up by day of month only, so a day outside the shown month gets a default
    // Money instead of another month's figures.
    const Money income = inMonth ? totals.GetTotalIncome(day.day()) : Money();
    const Money expense = inMonth ? totals.GetTotalExpense(day.day()) : Money();
    const Money refund = inMonth ? totals.GetTotalRefund(day.day()) : Money();
    const QLocale locale;
    QString name;
    // Today and yesterday get names; other days show their short date.
    if (day == Today())
        name = m_todayText.trimmed();
    else if (day == Today().addDays(-1))
        name = TranslatedText(GetTranslateSectionName(), 29125);
    else
        name = ShortDateText(day);
    laDailyTotalLabel->setText(QStringLiteral(" %1: ").arg(name));
    laDailyTotalLabelBottom->setText(laDailyTotalLabel->text());
    laDailyTotal->setText(QStringLiteral("%1: %2, %3: %4, %5: %6")
                              .arg(TranslatedText(QStringLiteral("TDM"), 30036), income.format(locale),
                                   TranslatedText(GetTranslateSectionName(), 29126), expense.format(locale),
                                   TranslatedText(GetTranslateSectionName(), 29105), refund.format(locale)));
    // The bottom panel counts refunds as income: income 80, refund 20 and expense 30 give a net of
    // 70.
    laTodayIncomeBottom->setText((income + refund).format(locale));
    laTodayExpensesBottom->setText(expense.format(locale));
    laTodayNetIncomeBottom->setText((income + refund - expense).format(locale));
}

void TfmMain::pcMainChange(int index)
{
    // The recurring tab uses the second sidebar page; every other tab the first.
    pcAdd->setCurrentIndex(index == tabRecurring ? 1 : 0);
    // Without force, only the newly shown tab's dirty lists reload.
    RefreshDirtyViews(false);
}

// --- period ---

void TfmMain::UpdateCurrentPeriod()
{
    const QDate date = mcActivityCalendar->selectedDate();
    m_currentSDate = QDate(date.year(), date.month(), 1);
    // The period runs from the first to the last day of the selected month: the 15th of a 30-day
    // month gives days 1 to 30.
    m_currentEDate = m_currentSDate.addMonths(1).addDays(-1);
}

void TfmMain::ChangeMonth()
{
    // The period is set before UpdateMonth and MarkDirty, since the refreshes read m_currentSDate
    // and m_currentEDate.
    UpdateCurrentPeriod();
    const QDate date = mcActivityCalendar->selectedDate();
    m_dm.UpdateMonth(date);
    // A change of month ends the single-day view.
    DoubleClickDay = false;
    UpdateCalendarCursor();
    MarkDirty(dfAll);
    grTransactions->clearSelection();
    m_dm.LocateDate(date);
}

void TfmMain::ShowMonthOf(const QDate &date)
{
    // Does nothing for an invalid date, while the categories tab is shown, or when the date
    // already lies in the calendar's month.
    if (!date.isValid() || m_pcMain->currentIndex() == tabCategories)
        return;
    if (monthKey(date) == monthKey(mcActivityCalendar->selectedDate()))
        return;
    try {
        DateUpdateCallback(date);
    } catch (const std::exception &) {
        // Showing the month is a courtesy; the change itself has been made.
    }
}

void TfmMain::DateUpdateCallback(const QDate &date)
{
    {
        // Signals are blocked so selectionChanged does not handle the move; the click handler
        // below handles it once, from the date the calendar took.
        const QSignalBlocker block(mcActivityCalendar);
        mcActivityCalendar->setSelectedDate(date);
    }
    mcActivityCalendarClick(mcActivityCalendar->selectedDate());
}

void TfmMain::mcActivityCalendarClick(const QDate &date)
{
    // m_calendarTag is 1 only right after a click changed the month; the double-click handler then
    // ignores the activation belonging to that click.
    m_calendarTag = 0;
    if (monthKey(date) != m_currentMonth) {
        m_calendarTag = 1;
        m_currentMonth = monthKey(date);
        ChangeMonth();
    } else if (DoubleClickDay) {
        DoubleClickDate = date;
        m_dm.UpdateDays(date);
        MarkDirty(dfAll);
    } else {
        m_dm.LocateDate(date);
    }
    // The sidebar's entry date follows every click.
    edDate->setDate(date);
}

void TfmMain::mcActivityCalendarDblClick(const QDate &date)
{
    if (m_calendarTag == 1)
        return;
    // A double-click on another day starts from the day view off, so the toggle turns it on for
    // that day; a second double-click on the same day turns it off.
    if (date != DoubleClickDate) {
        DoubleClickDay = false;
        DoubleClickDate = date;
    }
    DoubleClickDay = !DoubleClickDay;
    if (DoubleClickDay) {
        m_dm.UpdateDays(date);
        MarkDirty(dfTransactions);
        UpdateDayTotals();
    } else {
        // Leaving the day view loads the whole month again and moves to the date.
        m_dm.UpdateMonth(date);
        MarkDirty(dfTransactions);
        grTransactions->clearSelection();
        m_dm.LocateDate(date);
    }
    UpdateCalendarCursor();
}

void TfmMain::UpdateCalendarCursor()
{
    mcActivityCalendar->setCursor(DoubleClickDay ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// --- bringing records into view ---

// A search that would hide the record is cleared, so that its row stays in view.
void TfmMain::clearSearchHiding(TSearchBox *box, const TBaseTransaction &record)
{
    // A box showing its hint has no filter to clear.
    if (box->showsHint())
        return;
    const QString filter = box->text().trimmed().toLower();
    // The lowered filter is matched against the record's category name, notes and amounts; a
    // record that would not match clears the search.
    if (!Tdm::TestFilter(filter, m_dm.GetCategoryNameById(0, record.Category), record.Notes, record.AmountIn,
                         record.AmountOut))
        box->ClearSearch();
}

void TfmMain::ChangeViewForTransaction(const TTransaction &t)
{
    // The transaction's month is shown first, so the loaded period contains it when the row is
    // located.
    ShowMonthOf(t.Date);
    clearSearchHiding(edSearchTransactions, t);
    // Every view but the recurring list may change with a transaction.
    MarkDirty(dfAll & ~dfRecurring);
    const int id = t.Id;
    // Moves the table's current row to the transaction with this id.
    m_dm.tmTransactions().locate([id](const TransactionRow &row) { return row.tid == id; });
}

void TfmMain::ChangeViewForSchedule(const TSchedule &s)
{
    clearSearchHiding(edSearchSchedule, s);
    MarkDirty(dfRecurring | dfScheduleTotals);
    // The recurring list and its totals are marked, then the grid moves to the schedule's row.
    grSchedule->locateKey(s.Id);
}

void TfmMain::ClearSearchTransactionsTextBox()
{
    edSearchTransactions->ClearSearch();
}

void TfmMain::ClearSearchScheduleTextBox()
{
    edSearchSchedule->ClearSearch();
}

// --- sidebar ---

int TfmMain::CurrentTransactionType() const
{
    if (rbInFlow->isChecked())
        return ttIncome;
    if (rbRefund->isChecked())
        return ttRefund;
    // Expense is the answer when neither income nor refund is checked.
    return ttExpense;
}

void TfmMain::rbClicked(QRadioButton *rb)
{
    // Checks the button when the program chose it, as setChecked alone does not send clicked.
    if (!rb->isChecked())
        rb->setChecked(true);
    rbOutFlowClick(rb);
}

void TfmMain::rbOutFlowClick(QRadioButton *rb)
{
    // Expense and refund share a list, so the category stays; the income list starts at "Unknown".
    m_categoryBox->setType(rb->property("tag").toInt());
}

void TfmMain::RefreshAllCombos(QWidget *currentControl, int NewId)
{
    if (currentControl == cbCategory && NewId > 0)
        m_categoryBox->selectId(NewId);
    MarkDirty(dfCategories);
}

int TfmMain::AddCategoryToComboBox()
{
    // A refund's category is an expense category: the editor is offered the list's type.
    const int newId = EnsureConnected() ? AddCategory(CategoryTypeForTransactionType(CurrentTransactionType())) : -1;
    // No connection, a cancelled editor or a failed add puts back the combo's last chosen category
    // and returns 0.
    if (newId <= 0) {
        m_categoryBox->selectLastChosen();
        return 0;
    }
    const int newType = m_dm.GetCategoryTypeById(0, newId);
    // A new category of the other type switches the radio buttons, so the list type matches it.
    if (newType != CategoryTypeForTransactionType(CurrentTransactionType()))
        rbClicked(newType == ctIncomeCategory ? rbInFlow : rbOutFlow);
    RefreshAllCombos(cbCategory, newId);
    return newId;
}

void TfmMain::cbCategorySelect()
{
    if (m_pcMain->currentIndex() == tabTransactions)
        grTransactions->viewport()->update();
}

bool TfmMain::ConfirmAmount(Money aValue)
{
    // Non-zero amounts pass; a zero amount needs a Yes, and without a messenger it is refused.
    if (!aValue.isZero())
        return true;
    IMessenger *messenger = m_dm.messenger();
    return messenger
           && messenger->ShowMessage(mainText(29118), MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No)
                  == MessageAnswer::Yes;
}

void TfmMain::btAddTransactionClick()
{
    if (!EnsureConnected())
        return;
    if (!ConfirmAmount(edAmount->value()))
        return;
    grTransactions->clearSelection();
    TTransaction t;
    m_dm.AssignTransaction(t, edDate->date(), CurrentTransactionType(), m_categoryBox->currentId(), edAmount->value(),
                           edNotes->toPlainText());
    AddTransaction(t);
}

bool TfmMain::AddTransaction(TTransaction &t)
{
    // A non-positive result means nothing was added; the fields keep their input.
    if (m_dm.AddTransactionToDB(t) <= 0)
        return false;
    // Amount and notes clear only on success; date, type and category stay for the next entry.
    edAmount->setValue(Money());
    edNotes->clear();
    ChangeViewForTransaction(t);
    return true;
}

void TfmMain::sbAddNewTransactionClick()
{
    if (!EnsureConnected())
        return;
    TTransaction t;
    // The dialog can add categories through this window's AddCategory.
    if (TfmTransaction::EditTransaction(t, m_dm, this, [this](int type) { return AddCategory(type); }))
        AddTransaction(t);
}

int TfmMain::EditCurrentTransaction(TransactionTable &table)
{
    const TransactionRow *row = table.current();
    TTransaction t;
    // Returns 0 with no current row, when the data cannot be read, or when the dialog is
    // cancelled; 1 after saving.
    if (!row || !m_dm.GetTransactionData(row->tid, t))
        return 0;
    if (!TfmTransaction::EditTransaction(t, m_dm, this, [this](int type) { return AddCategory(type); }))
        return 0;
    m_dm.UpdateTransactionInDB(t);
    ChangeViewForTransaction(t);
    return 1;
}

bool TfmMain::DeleteSelectedTransactions(TMainGrid *grid)
{
    // Both transaction grids are bound to a TransactionsModel, which this cast relies on.
    auto *model = static_cast<TransactionsModel *>(grid->workingModel());
    TransactionTable &table = model->table();
    const TransactionRow *current = table.current();
    const int tid = current ? current->tid : 0;
    QDate lastDate = current ? current->tdate : QDate();
    const QList<int> selected = grid->selectedRowNumbers();
    // Nothing to delete: at most one selected row and no current transaction.
    if (selected.size() <= 1 && tid <= 0)
        return false;
    IMessenger *messenger = m_dm.messenger();
    if (!messenger
        || messenger->ShowMessage(mainText(29089), MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
               != MessageAnswer::Yes)
        return false;
    // The rows to delete, read before anything moves.
    QList<std::pair<int, QDate>> victims;
    // One or no selected row deletes the current transaction; two or more delete exactly the
    // selected rows.
    if (selected.size() < 2) {
        victims.append({tid, lastDate});
    } else {
        for (const int row : selected)
            victims.append({table.row(row).tid, table.row(row).tdate});
    }
    const MemoryTableBase::ViewHold hold(table);
    // The tid read here is the row the cursor returns to after the delete; 0 skips the locate.
    const int neighbour = table.neighborValue(QStringLiteral("tid")).toInt();
    QList<int> ids;
    for (const auto &victim : std::as_const(victims))
        ids.append(victim.first);
    QString error;
    if (!m_dm.DeleteTransactions(ids, &error)) {
        // The error text replaces %s in the translated message.
        messenger->ShowMessage(QString(mainText(29150)).replace(QStringLiteral("%s"), error), MessageIcon::Error);
        return false;
    }
    // The month of the last listed row is shown afterwards.
    lastDate = victims.last().second;
    MarkDirty(dfAll);
    // The transactions are reloaded at once unless the delete came from the category list on the
    // categories tab.
    if (m_pcMain->currentIndex() != tabCategories || &table != &m_dm.quTransCat())
        m_dm.RefreshTransactions(neighbour);
    if (neighbour > 0)
        table.locate([neighbour](const TransactionRow &r) { return r.tid == neighbour; });
    ShowMonthOf(lastDate);
    return true;
}

void TfmMain::BuildChangeCategoryMenu()
{
    mnChangeCategoryTo->clear();
    const TransactionRow *row = m_dm.tmTransactions().isOpen() ? m_dm.tmTransactions().current() : nullptr;
    int type = row ? row->typeId : 0;
    // Refunds take expense categories, so the menu offers the expense list.
    if (type == ttRefund)
        type = ttExpense;
    AddCategoryMenuItems(mnChangeCategoryTo, m_dm, type, [this](int id) {
        m_dm.UpdateTransactionCategory(id);
        // The transactions list itself is not marked; the other views and the totals are.
        MarkDirty(dfAll & ~dfTransactions);
    });
    if (!mnChangeCategoryTo->isEmpty())
        mnChangeCategoryTo->addSeparator();
    QAction *addNew = mnChangeCategoryTo->addAction(mainText(29083));
    connect(addNew, &QAction::triggered, this, [this, type] {
        const int newId = AddCategory(type);
        if (newId <= 0)
            return;
        // The combos are refreshed with the new category before the current transaction takes it.
        RefreshAllCombos(nullptr, newId);
        m_dm.UpdateTransactionCategory(newId);
        MarkDirty(dfAll & ~dfTransactions);
    });
    // With no current transaction, or a closed table, the submenu is disabled.
    mnChangeCategoryTo->menuAction()->setEnabled(row != nullptr);
}

void TfmMain::mnLanguageClick()
{
    // Every language item is rebuilt; "Add/Edit Translation..." stays.
    for (QAction *a : mnLanguage->actions()) {
        if (a->objectName() == u"mnAddEditTranslation")
            continue;
        mnLanguage->removeAction(a);
        // deleteLater, because the menu is being shown while this runs.
        a->deleteLater();
    }
    const TVavozozTranslator &translator = GetTranslator();
    for (const TMyLocaleInfo &info : translator.GetAvailableLanguages()) {
        QAction *item = mnLanguage->addAction(info.Caption);
        item->setCheckable(true);
        item->setToolTip(info.CountryLanguage);
        // The current language's item is checked, codes compared without case.
        item->setChecked(info.CountryLanguage.compare(translator.Language(), Qt::CaseInsensitive) == 0);
        const QString code = info.CountryLanguage;
        connect(item, &QAction::triggered, this, [this, code] { SwitchLanguage(code); });
    }
}

void TfmMain::SwitchLanguage(const QString &code)
{
    if (!m_dm.SwitchLanguage(code))
        return;
    // After a successful switch the categories are reloaded and the combos refreshed; a failed
    // switch changes nothing here.
    m_dm.LoadCategories();
    RefreshAllCombos(nullptr, 0);
}

TSearchBox *TfmMain::searchBoxOfTab(int tab) const
{
    // The overview tab, or any other index, gives null.
    switch (tab) {
    case tabTransactions:
        return edSearchTransactions;
    case tabRecurring:
        return edSearchSchedule;
    case tabCategories:
        return edSearchCategories;
    default:
        return nullptr;
    }
}

TMainGrid *TfmMain::gridOfTab(int tab) const
{
    switch (tab) {
    case tabTransactions:
        return grTransactions;
    case tabRecurring:
        return grSchedule;
    case tabCategories:
        return grCategories;
    default:
        return nullptr;
    }
}

void TfmMain::sbCloseClick()
{
    SetHelpPanelShown(false);
}

void TfmMain::SetHelpPanelShown(bool show)
{
    paHelp->setVisible(show);
    // Stored inverted, 1 meaning hidden, so a missing key read as 0 shows the panel.
    Storage().writeInteger(keyOf(u"HideHelpPanel"), show ? 0 : 1);
}

// --- window ---

void TfmMain::UpdateCaption()
{
    // With a budget file open the title is its alias, a dash, then the product name.
    if (m_dm.CurrentBudgetFile)
        setWindowTitle(QStringLiteral("%1 - %2").arg(m_dm.CurrentBudgetFile->Alias, ProductDisplayName()));
    else
        setWindowTitle(ProductDisplayName());
}

void TfmMain::SetNetbookMode(bool on)
{
    FNetbookMode = on;
    // Netbook mode hides the four side panels and shows the compact bottom panel instead.
    for (QWidget *w : {paRunningTotal, paExpectedTotals, paActualTotals, paDaySummary})
        w->setVisible(!on);
    paBottomTotals->setVisible(on);
    mnNetbook->setChecked(on);
}

void TfmMain::InitNetbookMode(const QRect &workArea)
{
    // A stored choice, 0 or 1, wins; -1 means none was stored, and the screen size decides.
    const int stored = Storage().readInteger(QStringLiteral("Netbook"), -1);
    if (stored >= 0) {
        SetNetbookMode(stored == 1);
        return;
    }
    const bool small = IsSmallScreen(workArea);
    // On a small screen the window is cut to the work area's height and moved down inside it.
    if (small) {
        QRect frame = geometry();
        if (frame.height() > workArea.height())
            frame.setHeight(workArea.height());
        if (frame.top() < workArea.top())
            frame.moveTop(workArea.top());
        setGeometry(frame);
    }
    SetNetbookMode(small);
}

void TfmMain::RestoreSettings()
{
    const SettingsStore &store = Storage();
    const struct {
        TMainGrid *grid;
        const char *key;
    } colours[] = {{grTransactions, "grTransactions_AlternateRowColor"},
                   {grSchedule, "grSchedule_AlternateRowColor"},
                   {grTransCat, "grTransCat_AlternateRowColor"}};
    for (const auto &c : colours) {
        bool ok = false;
        // Colours are stored as decimal strings; a string that does not parse keeps the grid's
        // colour.
        const int value = store.readString(keyOf(QString::fromLatin1(c.key))).toInt(&ok);
        if (ok)
            c.grid->setAlternateRowColor(value);
    }
    paHelp->setVisible(store.readInteger(keyOf(u"HideHelpPanel"), 0) == 0);

    const int chartWidth = store.readInteger(keyOf(u"Chart1_Width"), Chart1->width());
    Chart1->resize(chartWidth, Chart1->height());
    const int bottomHeight = store.readInteger(keyOf(u"paCategoriesBottom_Height"), 201);
    // The bottom part of the splitter gets its stored height, 201 by default, and the top the rest
    // but at least 100 pixels.
    Splitter1->setSizes({std::max(100, Splitter1->height() - bottomHeight), bottomHeight});

    // Placement: size and position of the normal window, centred when nothing is stored.
    const int w = store.readInteger(keyOf(u"Width"), 0);
    const int h = store.readInteger(keyOf(u"Height"), 0);
    // A stored size brings back the position too; otherwise the window is centred on its screen.
    if (w > 0 && h > 0) {
        resize(w, h);
        move(store.readInteger(keyOf(u"Left"), x()), store.readInteger(keyOf(u"Top"), y()));
    } else if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    for (TMainGrid *grid : {grTransactions, grCategories, grTransCat, grSchedule})
        grid->LoadLayout(store);
    for (TMainGrid *grid : {grTransactions, grCategories, grTransCat, grSchedule})
        grid->LoadGridSort(store);

    // Maximising comes last, over the normal geometry just set, which un-maximising returns to.
    if (store.readBoolean(QStringLiteral("Maximized"), false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmMain::SaveSettings()
{
    SettingsStore &store = Storage();
    const SettingsStore::Batch batch(store);
    // The normal geometry is stored, so a maximised window saves its restored size; geometry()
    // stands in when normalGeometry is invalid.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    store.writeInteger(keyOf(u"Left"), normal.x());
    store.writeInteger(keyOf(u"Top"), normal.y());
    store.writeInteger(keyOf(u"Width"), normal.width());
    store.writeInteger(keyOf(u"Height"), normal.height());
    for (TMainGrid *grid : {grTransactions, grCategories, grTransCat, grSchedule}) {
        grid->SaveLayout(store);
        grid->SaveGridSort(store);
    }
    store.writeString(keyOf(u"grTransactions_AlternateRowColor"), QString::number(grTransactions->alternateRowColor()));
    store.writeString(keyOf(u"grSchedule_AlternateRowColor"), QString::number(grSchedule->alternateRowColor()));
    store.writeString(keyOf(u"grTransCat_AlternateRowColor"), QString::number(grTransCat->alternateRowColor()));
    store.writeInteger(keyOf(u"Chart1_Width"), Chart1->width());
    store.writeInteger(keyOf(u"paCategoriesBottom_Height"), paCategoriesBottom->height());
    store.writeInteger(QStringLiteral("Netbook"), FNetbookMode ? 1 : 0);
    store.writeBoolean(QStringLiteral("Maximized"), isMaximized());
}

void TfmMain::FormActivate()
{
    // Runs only once, on the first activation.
    if (!ActiveFirstTime)
        return;
    ActiveFirstTime = false;
    if (connected()) {
        // A positive result is a transaction id, which the list then moves to after all views are
        // marked.
        const int tid = m_dm.ApproveDueSchedules(Approver(), 0);
        if (tid > 0) {
            MarkDirty(dfAll);
            m_dm.tmTransactions().locate([tid](const TransactionRow &row) { return row.tid == tid; });
        }
    }
    // The last current transaction is restored, with DateUpdateCallback as the way to show its
    // date.
    m_dm.RestoreLastTransactionId([this](const QDate &date) { DateUpdateCallback(date); });
    CheckEmptyCategories();
    // The update check runs only after more than 10 launches.
    if (m_dm.LaunchCounter > 10)
        CheckForUpdate(true, true);
}

void TfmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // The same launch count gates a check at closing, unless an update has already started.
    if (!m_updateStarted && m_dm.LaunchCounter > 10)
        CheckForUpdate(true, false);
    // Settings and the current transaction id are saved before the close is accepted.
    SaveSettings();
    m_dm.SaveCurrentTransactionId();
    event->accept();
}

bool TfmMain::event(QEvent *event)
{
    // The first WindowActivate runs FormActivate before the base class handles the event.
    if (event->type() == QEvent::WindowActivate && ActiveFirstTime)
        FormActivate();
    return QMainWindow::event(event);
}

