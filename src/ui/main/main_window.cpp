#include "ui/main/main_window.h"

#include "app/app_paths.h"
#include "app/data_module.h"
#include "app/settings_store.h"
#include "i18n/translator.h"
#include "model/clock.h"
#include "ui/main/calc_edit.h"
#include "ui/main/grid_view.h"
#include "ui/main/qt_colors.h"
#include "ui/main/search_box.h"
#include "ui/main/total_shape.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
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

const QString kStoragePath = QStringLiteral("fmMain\\");

int monthKey(const QDate &date)
{
    return date.year() * 100 + date.month();
}

QString keyOf(QStringView name)
{
    return kStoragePath + name;
}

} // namespace

TfmMain::TfmMain(Tdm &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmMain"));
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
    m_pcMain->addTab(CreateTransactionsTab(), QString());
    m_pcMain->addTab(CreateRecurringTab(), QString());
    m_pcMain->addTab(CreateCategoriesTab(), QString());
    m_pcMain->addTab(CreateOverviewTab(), QString());
    layout->addWidget(m_pcMain, 1);
    setCentralWidget(central);

    // Commands that are not built yet stay visible but cannot be chosen.
    for (QAction *a : std::as_const(m_actions))
        a->setEnabled(false);
    for (const char *ready : {"Transactions1", "Schedule1", "Categories1", "Overview1", "mnNetbook", "Exit1"})
        m_actions.value(QString::fromLatin1(ready))->setEnabled(true);
    BitBtn2->setEnabled(false);
    btAddSchedule->setEnabled(false);

    ApplyTexts();
    ConnectSignals();

    m_pcMain->setCurrentIndex(tabTransactions);
    pcAdd->setCurrentIndex(0);

    ActiveFirstTime = true;
    for (TSearchBox *box : {edSearchTransactions, edSearchSchedule, edSearchCategories})
        box->showHintIfEmpty();

    {
        const QSignalBlocker block(mcActivityCalendar);
        mcActivityCalendar->setSelectedDate(Today());
    }
    edDate->setDate(Today());
    m_currentMonth = monthKey(mcActivityCalendar->selectedDate());
    UpdateCurrentPeriod();

    DoubleClickDay = false;
    DoubleClickDate = QDate();
    rbClicked(rbOutFlow);
    m_pcMain->setCurrentIndex(tabTransactions);

    MarkDirty(dfAll, true, true);

    resize(1024, 700);
    RestoreSettings();
    pcCharts->setCurrentIndex(0);
    UpdateCaption();
    if (const QScreen *s = screen())
        InitNetbookMode(s->availableGeometry());
}

TfmMain::~TfmMain() = default;

SettingsStore &TfmMain::Storage()
{
    return m_dm.Storage();
}

void TfmMain::ConnectSignals()
{
    connect(m_pcMain, &QTabWidget::currentChanged, this, &TfmMain::pcMainChange);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(mnNetbook, &QAction::triggered, this, [this] { SetNetbookMode(!FNetbookMode); });
    connect(View1, &QMenu::aboutToShow, this, [this] { mnNetbook->setChecked(FNetbookMode); });
    connect(sbClose, &QToolButton::clicked, this, &TfmMain::sbCloseClick);
    // Ctrl+F goes to the search box of the shown tab (the Overview has none).
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        if (TSearchBox *box = searchBoxOfTab(m_pcMain->currentIndex()))
            box->setFocus(Qt::ShortcutFocusReason);
    });

    for (QRadioButton *rb : {rbOutFlow, rbInFlow, rbRefund})
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbOutFlowClick(rb); });

    // The calendar: a click picks a day or changes the month, a double-click toggles the day view.
    connect(mcActivityCalendar, &QCalendarWidget::selectionChanged, this, [this] {
        const QDate date = mcActivityCalendar->selectedDate();
        if (monthKey(date) == m_currentMonth)
            return;
        // The mouse click that follows must not count as a second click on the new month.
        m_calendarMouseMonthChange = QApplication::mouseButtons() != Qt::NoButton;
        mcActivityCalendarClick(date);
    });
    connect(mcActivityCalendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        if (m_calendarMouseMonthChange) {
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
        mcActivityCalendar->setSelectedDate(first.addDays(std::min(selected.day(), first.daysInMonth()) - 1));
    });

    const struct {
        TSearchBox *box;
        TMainGrid *grid;
    } searches[] = {{edSearchTransactions, grTransactions}, {edSearchSchedule, grSchedule}, {edSearchCategories, grCategories}};
    for (const auto &s : searches) {
        TSearchBox *box = s.box;
        TMainGrid *grid = s.grid;
        connect(box, &TSearchBox::leaveToGrid, grid, [grid] { grid->setFocus(Qt::OtherFocusReason); });
        connect(grid, &TMainGrid::typedText, box, [box](const QString &text) {
            box->setFocus(Qt::OtherFocusReason);
            box->insert(text);
        });
    }
}

// --- refresh machinery ---

void TfmMain::MarkDirty(int mask, bool refreshNow, bool force)
{
    DirtyTransactions = DirtyTransactions || (mask & dfTransactions);
    DirtyRecurring = DirtyRecurring || (mask & dfRecurring);
    DirtyCategories = DirtyCategories || (mask & dfCategories);
    DirtyOverview = DirtyOverview || (mask & dfOverview);
    DirtyActualTotals = DirtyActualTotals || (mask & dfActualTotals);
    DirtyScheduleTotals = DirtyScheduleTotals || (mask & dfScheduleTotals);
    if (refreshNow)
        RefreshDirtyViews(force);
}

int TfmMain::dirtyMask() const
{
    return (DirtyTransactions ? dfTransactions : 0) | (DirtyRecurring ? dfRecurring : 0)
           | (DirtyCategories ? dfCategories : 0) | (DirtyOverview ? dfOverview : 0)
           | (DirtyActualTotals ? dfActualTotals : 0) | (DirtyScheduleTotals ? dfScheduleTotals : 0);
}

void TfmMain::RefreshDirtyViews(bool force)
{
    const int tab = m_pcMain->currentIndex();
    if (DirtyActualTotals)
        RefreshActualTotalsDisplay();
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
    DirtyTransactions = false;
    Q_EMIT viewRefreshed(dfTransactions);
}

void TfmMain::RefreshRecurringView()
{
    DirtyRecurring = false;
    m_pcMain->setTabText(tabRecurring, m_dueCount > 0 ? QStringLiteral("%1 (%2)").arg(m_recurringText).arg(m_dueCount)
                                                      : m_recurringText);
    Q_EMIT viewRefreshed(dfRecurring);
}

void TfmMain::RefreshCategoriesView()
{
    DirtyCategories = false;
    grTransCat->clearSelection();
    Q_EMIT viewRefreshed(dfCategories);
}

void TfmMain::RefreshOverview()
{
    DirtyOverview = false;
    Q_EMIT viewRefreshed(dfOverview);
}

void TfmMain::RefreshActualTotalsDisplay()
{
    DirtyActualTotals = false;
    const QLocale locale;
    const Money totalIn;
    const Money totalOut;
    const Money runningTotal;
    laIncome->setText(totalIn.format(locale));
    laExpenses->setText(totalOut.format(locale));
    ShapeNetIncome->setText((totalIn - totalOut).format(locale));
    ShapeNetIncome->setShapeColor(TotalsColor(totalIn, totalOut));
    UpdateExpectedTotalLine();
    ShapeRunningTotal->setText(runningTotal.format(locale));
    ShapeRunningTotal->setShapeColor(TotalsColor(runningTotal, Money()));
    laIncomeBottom->setText(laIncome->text());
    laExpensesBottom->setText(laExpenses->text());
    ShapeNetIncomeBottom->setText(ShapeNetIncome->text());
    ShapeNetIncomeBottom->setShapeColor(ShapeNetIncome->shapeColor());
    ShapeRunningTotalBottom->setText(ShapeRunningTotal->text());
    ShapeRunningTotalBottom->setShapeColor(ShapeRunningTotal->shapeColor());
    UpdateDayTotals();
    Q_EMIT viewRefreshed(dfActualTotals);
}

void TfmMain::RefreshExpectedTotalsDisplay()
{
    DirtyScheduleTotals = false;
    const QLocale locale;
    const Money expectedIn;
    const Money expectedOut;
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
    const Money netIncome;
    const Money expectedIn;
    const Money expectedOut;
    const Money totalIn;
    const Money totalOut;
    const Money expectedNet = netIncome + expectedIn - expectedOut;
    ShapeExpectedTotal->setText(expectedNet.format(locale));
    ShapeExpectedTotal->setShapeColor(TotalsColor(totalIn + expectedIn, totalOut + expectedOut));
    const auto bracketed = [&locale](Money m) {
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
    const QDate day = DoubleClickDay ? DoubleClickDate : mcActivityCalendar->selectedDate();
    const Money income;
    const Money expense;
    const Money refund;
    const QLocale locale;
    QString name;
    if (day == Today())
        name = m_todayText.trimmed();
    else if (day == Today().addDays(-1))
        name = TranslatedText(GetTranslateSectionName(), 29125);
    else
        name = locale.toString(day, QLocale::ShortFormat);
    laDailyTotalLabel->setText(QStringLiteral(" %1: ").arg(name));
    laDailyTotalLabelBottom->setText(laDailyTotalLabel->text());
    laDailyTotal->setText(QStringLiteral("%1: %2, %3: %4, %5: %6")
                              .arg(TranslatedText(QStringLiteral("TDM"), 30036), income.format(locale),
                                   TranslatedText(GetTranslateSectionName(), 29126), expense.format(locale),
                                   TranslatedText(GetTranslateSectionName(), 29105), refund.format(locale)));
    laTodayIncomeBottom->setText((income + refund).format(locale));
    laTodayExpensesBottom->setText(expense.format(locale));
    laTodayNetIncomeBottom->setText((income + refund - expense).format(locale));
}

void TfmMain::pcMainChange(int index)
{
    pcAdd->setCurrentIndex(index == tabRecurring ? 1 : 0);
    RefreshDirtyViews(false);
}

// --- period ---

void TfmMain::UpdateCurrentPeriod()
{
    const QDate date = mcActivityCalendar->selectedDate();
    m_currentSDate = QDate(date.year(), date.month(), 1);
    m_currentEDate = m_currentSDate.addMonths(1).addDays(-1);
}

void TfmMain::ChangeMonth()
{
    UpdateCurrentPeriod();
    DoubleClickDay = false;
    UpdateCalendarCursor();
    MarkDirty(dfAll);
    grTransactions->clearSelection();
}

void TfmMain::ShowMonthOf(const QDate &date)
{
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
        const QSignalBlocker block(mcActivityCalendar);
        mcActivityCalendar->setSelectedDate(date);
    }
    mcActivityCalendarClick(mcActivityCalendar->selectedDate());
}

void TfmMain::mcActivityCalendarClick(const QDate &date)
{
    m_calendarTag = 0;
    if (monthKey(date) != m_currentMonth) {
        m_calendarTag = 1;
        m_currentMonth = monthKey(date);
        ChangeMonth();
    } else if (DoubleClickDay) {
        DoubleClickDate = date;
        MarkDirty(dfAll);
    }
    edDate->setDate(date);
}

void TfmMain::mcActivityCalendarDblClick(const QDate &date)
{
    if (m_calendarTag == 1)
        return;
    if (date != DoubleClickDate) {
        DoubleClickDay = false;
        DoubleClickDate = date;
    }
    DoubleClickDay = !DoubleClickDay;
    MarkDirty(dfTransactions);
    if (DoubleClickDay)
        UpdateDayTotals();
    else
        grTransactions->clearSelection();
    UpdateCalendarCursor();
}

void TfmMain::UpdateCalendarCursor()
{
    mcActivityCalendar->setCursor(DoubleClickDay ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// --- bringing records into view ---

void TfmMain::ChangeViewForTransaction(const TTransaction &t)
{
    ShowMonthOf(t.Date);
    MarkDirty(dfAll & ~dfRecurring);
    grTransactions->locateKey(t.Id);
}

void TfmMain::ChangeViewForSchedule(const TSchedule &s)
{
    MarkDirty(dfRecurring | dfScheduleTotals);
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

void TfmMain::DisableAllViews()
{
    for (TMainGrid *grid : {grTransactions, grSchedule, grCategories, grTransCat})
        grid->setUpdatesEnabled(false);
}

void TfmMain::ReloadAfterFileChange()
{
    for (TMainGrid *grid : {grTransactions, grSchedule, grCategories, grTransCat})
        grid->setUpdatesEnabled(true);
    UpdateCaption();
    MarkDirty(dfAll);
}

bool TfmMain::EnsureConnected()
{
    return true;
}

// --- sidebar ---

int TfmMain::CurrentTransactionType() const
{
    if (rbInFlow->isChecked())
        return ttIncome;
    if (rbRefund->isChecked())
        return ttRefund;
    return ttExpense;
}

void TfmMain::rbClicked(QRadioButton *rb)
{
    if (!rb->isChecked())
        rb->setChecked(true);
    rbOutFlowClick(rb);
}

void TfmMain::rbOutFlowClick(QRadioButton *rb)
{
    const int newType = rb->property("tag").toInt();
    const int oldType = cbCategory->property("tag").toInt();
    const int oldIndex = cbCategory->currentIndex();
    cbCategory->setProperty("tag", newType);
    if (cbCategory->count() > 0 && cbCategory->currentIndex() < 0)
        cbCategory->setCurrentIndex(newType == oldType && oldIndex >= 0 ? oldIndex : 0);
}

TSearchBox *TfmMain::searchBoxOfTab(int tab) const
{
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
    paHelp->hide();
    Storage().writeInteger(keyOf(u"HideHelpPanel"), 1);
}

// --- window ---

void TfmMain::UpdateCaption()
{
    setWindowTitle(ProductDisplayName());
}

void TfmMain::SetNetbookMode(bool on)
{
    FNetbookMode = on;
    for (QWidget *w : {paRunningTotal, paExpectedTotals, paActualTotals, paDaySummary})
        w->setVisible(!on);
    paBottomTotals->setVisible(on);
    mnNetbook->setChecked(on);
}

void TfmMain::InitNetbookMode(const QRect &workArea)
{
    const int stored = Storage().readInteger(QStringLiteral("Netbook"), -1);
    if (stored >= 0) {
        SetNetbookMode(stored == 1);
        return;
    }
    const bool small = IsSmallScreen(workArea);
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
        const int value = store.readString(keyOf(QString::fromLatin1(c.key))).toInt(&ok);
        if (ok)
            c.grid->setAlternateRowColor(value);
    }
    paHelp->setVisible(store.readInteger(keyOf(u"HideHelpPanel"), 0) == 0);

    const int chartWidth = store.readInteger(keyOf(u"Chart1_Width"), Chart1->width());
    Chart1->resize(chartWidth, Chart1->height());
    const int bottomHeight = store.readInteger(keyOf(u"paCategoriesBottom_Height"), 201);
    Splitter1->setSizes({std::max(100, Splitter1->height() - bottomHeight), bottomHeight});

    // Placement: size and position of the normal window, centred when nothing is stored.
    const int w = store.readInteger(keyOf(u"Width"), 0);
    const int h = store.readInteger(keyOf(u"Height"), 0);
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

    if (store.readBoolean(QStringLiteral("Maximized"), false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmMain::SaveSettings()
{
    SettingsStore &store = Storage();
    const SettingsStore::Batch batch(store);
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
    if (!ActiveFirstTime)
        return;
    ActiveFirstTime = false;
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
    SaveSettings();
    event->accept();
}

bool TfmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && ActiveFirstTime)
        FormActivate();
    return QMainWindow::event(event);
}

