// Building the main window's widgets, menus and toolbars.

#include "ui/main/main_window.h"

#include "i18n/date_texts.h"

#include "ledger/transaction_store.h"
#include "ui/category_box.h"
#include "ui/main/calc_edit.h"
#include "ui/main/grid_view.h"
#include "ui/main/table_models.h"
#include "ui/main/search_box.h"
#include "ui/main/total_shape.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates an empty bold label with an object name for later lookup; the parent widget owns it.
QLabel *boldLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Creates a right-aligned label for amounts, with margins of 6 px on the left and 7 px on the
// right so figures in stacked rows line up.
QLabel *figureLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setContentsMargins(6, 0, 7, 0);
    return label;
}

// Creates a named TTotalShape owned by the parent widget.
TTotalShape *shape(QWidget *parent, const QString &name)
{
    auto *s = new TTotalShape(parent);
    s->setObjectName(name);
    return s;
}

// Icons come from the application style, so they follow the platform's look rather than bundled
// images.
QIcon standardIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

// Tab toolbars show text beside 16×16 icons and cannot be moved or floated, so each stays at the
// top of its tab page.
QToolBar *TfmMain::CreateToolBar(const QString &name)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

void TfmMain::CreateActions()
{
    // Each action is created with an icon but no text and registered twice: in m_actionTexts under
    // its text id and in m_actions under its object name. Several actions share one id, such as
    // 29045 for the add buttons of three tabs.
    const auto make = [this](QAction *&slot, const char *name, int textId, QStyle::StandardPixmap icon) {
        slot = new QAction(standardIcon(icon), QString(), this);
        slot->setObjectName(QString::fromLatin1(name));
        m_actionTexts.insert(textId, slot);
        m_actions.insert(slot->objectName(), slot);
    };
    make(sbAddNewTransaction, "sbAddNewTransaction", 29045, QStyle::SP_FileIcon);
    make(btTransactionEdit, "btTransactionEdit", 29025, QStyle::SP_FileDialogDetailedView);
    make(btTransactionDelete, "btTransactionDelete", 29020, QStyle::SP_TrashIcon);
    make(sbMakeRecurring, "sbMakeRecurring", 29056, QStyle::SP_BrowserReload);
    make(sbPrintTransactions, "sbPrintTransactions", 29052, QStyle::SP_FileDialogContentsView);
    make(sbImportTransactions, "sbImportTransactions", 29039, QStyle::SP_DialogOpenButton);
    make(sbAddNewSchedule, "sbAddNewSchedule", 29045, QStyle::SP_FileIcon);
    make(sbEditSchedule, "sbEditSchedule", 29025, QStyle::SP_FileDialogDetailedView);
    make(sbDeleteSchedule, "sbDeleteSchedule", 29020, QStyle::SP_TrashIcon);
    make(sbScheduleProcess, "sbScheduleProcess", 29053, QStyle::SP_MediaPlay);
    make(sbScheduleProcessToday, "sbScheduleProcessToday", 29054, QStyle::SP_MediaSeekForward);
    make(sbNewCategory, "sbNewCategory", 29045, QStyle::SP_FileIcon);
    make(btCategoryEdit, "btCategoryEdit", 29025, QStyle::SP_FileDialogDetailedView);
    make(btCategoryDelete, "btCategoryDelete", 29020, QStyle::SP_TrashIcon);
    make(sbPrintCategories, "sbPrintCategories", 29052, QStyle::SP_FileDialogContentsView);
    make(sbShowTransactionsThisMonth, "sbShowTransactionsThisMonth", 29043, QStyle::SP_FileDialogListView);
    make(sbShowTransactionsThisYear, "sbShowTransactionsThisYear", 29077, QStyle::SP_FileDialogListView);
    make(sbTransCatEdit, "sbTransCatEdit", 29025, QStyle::SP_FileDialogDetailedView);
    make(sbTransCatSetCategory, "sbTransCatSetCategory", 29061, QStyle::SP_ArrowRight);
    make(sbTransCatDelete, "sbTransCatDelete", 29020, QStyle::SP_TrashIcon);

    // The three drop-down menus are created empty here. CreateMenus fills them and adds these
    // actions to the grid popups, so CreateActions must run before CreateMenus.
    pmNewCategory = new QMenu(this);
    pmNewCategory->setObjectName(QStringLiteral("pmNewCategory"));
    pmCategoryReports = new QMenu(this);
    pmCategoryReports->setObjectName(QStringLiteral("pmCategoryReports"));
    pmSetCategory = new QMenu(this);
    pmSetCategory->setObjectName(QStringLiteral("pmSetCategory"));
    sbNewCategory->setMenu(pmNewCategory);
    // The Categories tab's "Print" only opens its report menu.
    sbPrintCategories->setMenu(pmCategoryReports);
    // Set Category opens pmSetCategory, which is not filled here.
    sbTransCatSetCategory->setMenu(pmSetCategory);
}

void TfmMain::CreateMenus()
{
    // Adds a named item to a menu. A text id of 0 keeps the item out of m_actionTexts, so its text
    // must be set by hand, as mnNetbook's is.
    const auto item = [this](QMenu *menu, const char *name, int textId) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        if (textId > 0)
            m_actionTexts.insert(textId, a);
        m_actions.insert(a->objectName(), a);
        return a;
    };
    // A null parent puts the menu on the menu bar. The menu's own action gets the same object name
    // as the menu, so both can be found by that name.
    const auto menu = [this](QMenu *parent, const char *name, int textId) {
        QMenu *m = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        m_actionTexts.insert(textId, m->menuAction());
        return m;
    };

    File1 = menu(nullptr, "File1", 29031);
    // The manager stays in the menu: it is the way to another budget file while one is open.
    item(File1, "mnOpenManager", 29049);
    File1->addSeparator();
    // Connect1 is registered like every other item so lookups by name find it, but it starts
    // hidden.
    item(File1, "Connect1", 29048)->setVisible(false);
    item(File1, "Backup1", 29010);
    item(File1, "Compact1", 29017);
    File1->addSeparator();
    item(File1, "SetPassword1", 29062);
    File1->addSeparator();
    item(File1, "Restore1", 29058);
    item(File1, "SaveAs1", 29060);
    File1->addSeparator();
    Exit1 = item(File1, "Exit1", 29024);
    // The desktop's Quit keys; a platform without them (Windows-style keys) gets Ctrl+Q.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    // QKeySequence::keyBindings returns an empty list where the platform defines no Quit key, and
    // then the fallback list holding only Ctrl+Q is used.
    Exit1->setShortcuts(quitKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quitKeys);

    View1 = menu(nullptr, "View1", 29076);
    // An item's position in these two arrays is the tab index passed to setCurrentIndex, so both
    // arrays must follow the order in which the tabs are added.
    const char *viewItems[] = {"Transactions1", "Schedule1", "Categories1", "Overview1"};
    const int viewTexts[] = {29075, 29055, 29012, 29051};
    for (int tab = 0; tab < 4; ++tab) {
        QAction *a = item(View1, viewItems[tab], viewTexts[tab]);
        connect(a, &QAction::triggered, this, [this, tab] {
            m_pcMain->setCurrentIndex(tab);
        });
    }
    View1->addSeparator();
    // mnNetbook has id 0, so it gets a fixed English text rather than one from the text table.
    mnNetbook = item(View1, "mnNetbook", 0);
    mnNetbook->setText(QStringLiteral("Netbook"));
    mnNetbook->setCheckable(true);
    // The sidebar's help panel, once closed with its x, comes back from here.
    mnShowHelpPanel = item(View1, "mnShowHelpPanel", 29160);
    mnShowHelpPanel->setCheckable(true);

    Settings1 = menu(nullptr, "Settings1", 29063);
    // GridColor1 and the four ChangeBackground items are connected in ConnectGridColorCommands,
    // which looks them up by these names.
    item(Settings1, "GridColor1", 29034);
    Settings1->addSeparator();
    item(Settings1, "mnBackupSettings", 29011);
    Settings1->addSeparator();
    mnLanguage = menu(Settings1, "mnLanguage", 29138);
    item(mnLanguage, "mnAddEditTranslation", 29139);

    mnTools = menu(nullptr, "mnTools", 29072);
    item(mnTools, "mnCategoriesSetup", 29140);
    mnTools->addSeparator();
    item(mnTools, "ExporttoCSV1", 29030);
    item(mnTools, "ImportfromaBankStatement1", 29040);
    mnTools->addSeparator();
    item(mnTools, "DeleteAllTransactions1", 29021);

    Help1 = menu(nullptr, "Help1", 29036);
    item(Help1, "OnlineHelp1", 29047);
    QAction *documentation = item(Help1, "Documentation1", 29022);
    // F1 is bound to Documentation1, the command that opens the help page for the current tab.
    documentation->setShortcut(QKeySequence(Qt::Key_F1));
    item(Help1, "SubmitBugReport1", 29066);
    item(Help1, "Checkforupdates1", 29016);
    Help1->addSeparator();
    item(Help1, "About1", 29003);

    // Popup menus of the grids.
    pmTransCategory = new QMenu(this);
    // Popups reuse the toolbar actions, so an action enabled or disabled for the toolbar changes
    // in the popup too.
    pmTransCategory->setObjectName(QStringLiteral("pmTransCategory"));
    mnChangeCategoryTo = menu(pmTransCategory, "mnChangeCategoryTo", 29015);
    pmTransCategory->addSeparator();
    pmTransCategory->addAction(sbAddNewTransaction);
    pmTransCategory->addAction(btTransactionEdit);
    pmTransCategory->addAction(btTransactionDelete);
    pmTransCategory->addSeparator();
    pmTransCategory->addAction(sbMakeRecurring);
    pmTransCategory->addSeparator();
    // The ChangeBackground numbers must match the grid table in ConnectGridColorCommands: 1
    // transactions, 2 category transactions, 3 categories, 4 schedule.
    item(pmTransCategory, "ChangeBackground1", 29014);

    pmSchedule = new QMenu(this);
    pmSchedule->setObjectName(QStringLiteral("pmSchedule"));
    pmSchedule->addAction(sbAddNewSchedule);
    pmSchedule->addAction(sbEditSchedule);
    pmSchedule->addAction(sbDeleteSchedule);
    pmSchedule->addSeparator();
    pmSchedule->addAction(sbScheduleProcess);
    pmSchedule->addAction(sbScheduleProcessToday);
    pmSchedule->addSeparator();
    item(pmSchedule, "ChangeBackground4", 29014);

    pmCategoriesGrid = new QMenu(this);
    pmCategoriesGrid->setObjectName(QStringLiteral("pmCategoriesGrid"));
    // New2 is an item of its own with text id 29045, not the sbNewCategory action.
    item(pmCategoriesGrid, "New2", 29045);
    pmCategoriesGrid->addAction(btCategoryEdit);
    pmCategoriesGrid->addAction(btCategoryDelete);
    pmCategoriesGrid->addSeparator();
    item(pmCategoriesGrid, "ChangeBackground3", 29014);
    pmCategoriesGrid->addSeparator();
    item(pmCategoriesGrid, "MonthlyYTDSummary1", 29069);
    item(pmCategoriesGrid, "SummarybyColor1", 29068);
    item(pmCategoriesGrid, "MonthlySummary1", 29067);
    pmCategoriesGrid->addSeparator();
    item(pmCategoriesGrid, "Showallforthismonth1", 29064);
    item(pmCategoriesGrid, "Showallforthisyear1", 29065);

    pmTransCatCategory = new QMenu(this);
    pmTransCatCategory->setObjectName(QStringLiteral("pmTransCatCategory"));
    mnChangeCategoryToTransCat = menu(pmTransCatCategory, "mnChangeCategoryToTransCat", 29015);
    pmTransCatCategory->addSeparator();
    pmTransCatCategory->addAction(sbTransCatEdit);
    pmTransCatCategory->addAction(sbTransCatDelete);
    pmTransCatCategory->addSeparator();
    item(pmTransCatCategory, "ChangeBackground2", 29014);

    // These items fill the menus created in CreateActions.
    item(pmNewCategory, "Expense1", 29027);
    item(pmNewCategory, "Income1", 29041);
    item(pmCategoryReports, "CategoriesSummary1", 29071);
    item(pmCategoryReports, "SummarybyGrouplast12months1", 29070);
    // This menu reuses the text ids of the Categories popup: 29068 and 29067 appear in both.
    item(pmCategoryReports, "ColorGroupSummary1", 29068);
    item(pmCategoryReports, "Summary1", 29067);
}

// The sidebar stacks, top to bottom: the calendar, the help panel, the add panel and the totals
// panels. A final stretch keeps them packed at the top.
QWidget *TfmMain::CreateSidebar()
{
    paSideBar = new QWidget(this);
    paSideBar->setObjectName(QStringLiteral("paSideBar"));
    auto *layout = new QVBoxLayout(paSideBar);
    layout->setContentsMargins(6, 6, 4, 6);
    layout->setSpacing(6);

    // The calendar has no week-number column and no grid lines.
    mcActivityCalendar = new QCalendarWidget(paSideBar);
    mcActivityCalendar->setObjectName(QStringLiteral("mcActivityCalendar"));
    mcActivityCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    mcActivityCalendar->setGridVisible(false);
    // Weekends in the text colour: the calendar picks a period, it does not mark days.
    QTextCharFormat weekend;
    weekend.setForeground(palette().color(QPalette::Text));
    mcActivityCalendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    mcActivityCalendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    layout->addWidget(mcActivityCalendar);

    paHelp = new QWidget(paSideBar);
    paHelp->setObjectName(QStringLiteral("paHelp"));
    auto *helpLayout = new QHBoxLayout(paHelp);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    // BitBtn2 is connected to online help in ConnectHelpCommands.
    BitBtn2 = new QPushButton(paHelp);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(standardIcon(QStyle::SP_DialogHelpButton));
    // The close button is auto-raised and shows a plain "x", aligned to the top of the help row.
    sbClose = new QToolButton(paHelp);
    sbClose->setObjectName(QStringLiteral("sbClose"));
    sbClose->setText(QStringLiteral("x"));
    sbClose->setAutoRaise(true);
    helpLayout->addWidget(BitBtn2, 1);
    helpLayout->addWidget(sbClose, 0, Qt::AlignTop);
    layout->addWidget(paHelp);

    layout->addWidget(CreateAddPanel());
    layout->addWidget(CreateTotalsPanels(paSideBar));
    layout->addStretch(1);

    // FitSidebarWidth reads the size hint of the finished layout, so it must run after every child
    // has been added.
    FitSidebarWidth();
    return paSideBar;
}

// Sets the sidebar width to the largest of 250, the calendar's hint plus 10, and the layout's
// hint. For example, a calendar hint of 230 gives 240, but a layout hint of 270 wins.
void TfmMain::FitSidebarWidth()
{
    // The sidebar keeps its width, the tabs take what the window gains; it grows with the longest
    // texts of the interface language so no label or radio button is cut.
    const int width = std::max({250, mcActivityCalendar->sizeHint().width() + 10,
                                paSideBar->layout()->sizeHint().width()});
    paSideBar->setFixedWidth(width);
    // Day names too wide for the calendar's columns (Arabic writes them whole) show as letters.
    const QFontMetrics metrics(mcActivityCalendar->font());
    // The widest short day name is measured in the calendar's font and locale for days 1 to 7.
    int widestDay = 0;
    for (int day = 1; day <= 7; ++day)
        widestDay = std::max(widestDay, metrics.horizontalAdvance(
                                            mcActivityCalendar->locale().standaloneDayName(day, QLocale::ShortFormat)));
    // Each of the 7 columns needs the widest name plus 8 px, checked against the width less 10.
    // With width 250, a widest name of 30 needs 266 > 240 and switches to single letters, while 25
    // needs 231 and keeps short names.
    mcActivityCalendar->setHorizontalHeaderFormat(7 * (widestDay + 8) > width - 10 ? QCalendarWidget::SingleLetterDayNames
                                                                                    : QCalendarWidget::ShortDayNames);
}

// Measures the short date text on day 28 of each month, a day every month has, and widens the date
// columns of two grids to fit the widest text found.
void TfmMain::FitDateColumns()
{
    // Dates carry the language's month names (German "Sept." is wider than "Sep"): the date
    // columns take the widest month's date.
    const QFontMetrics metrics(grTransactions->font());
    QString widest;
    for (int month = 1; month <= 12; ++month) {
        const QString text = ShortDateText(QDate(2026, month, 28));
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    // Columns are matched by their field rather than by index, so each column whose field is
    // listed is widened wherever it sits in the model.
    const auto widen = [&widest](TMainGrid *grid, const WorkingTableModel *model, std::initializer_list<int> fields) {
        for (int c = 0; c < model->columns().size(); ++c)
            if (std::find(fields.begin(), fields.end(), model->columns().at(c).field) != fields.end())
                grid->WidenToFit(c, widest);
    };
    // The transactions grid has one date column, while the schedule grid has two: next date and
    // end date.
    widen(grTransactions, m_transactionsModel, {TransactionRow::Tdate});
    widen(grSchedule, m_scheduleModel, {ScheduleRow::Tnext, ScheduleRow::Tend});
}

// The stacked widget holds two pages: the transaction entry form at index 0 and the schedule page
// at index 1.
QWidget *TfmMain::CreateAddPanel()
{
    pcAdd = new QStackedWidget(paSideBar);
    pcAdd->setObjectName(QStringLiteral("pcAdd"));

    auto *tsAddTransaction = new QFrame(pcAdd);
    tsAddTransaction->setObjectName(QStringLiteral("tsAddTransaction"));
    tsAddTransaction->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(tsAddTransaction);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    auto *types = new QHBoxLayout;
    types->setSpacing(8);
    auto *typeGroup = new QButtonGroup(tsAddTransaction);
    // Each radio button stores a transaction type in its "tag" property. Refund and Out Flow both
    // carry ttExpense, so code that must tell them apart has to check the button itself.
    const auto radio = [&](QRadioButton *&rb, const char *name, int tag) {
        rb = new QRadioButton(tsAddTransaction);
        rb->setObjectName(QString::fromLatin1(name));
        rb->setProperty("tag", tag);
        typeGroup->addButton(rb);
        types->addWidget(rb);
    };
    radio(rbOutFlow, "rbOutFlow", ttExpense);
    radio(rbInFlow, "rbInFlow", ttIncome);
    radio(rbRefund, "rbRefund", ttExpense);
    types->addStretch(1);
    grid->addLayout(types, 0, 0, 1, 2);

    // Puts a label in column 0 and its field in column 1, with the field as the label's buddy for
    // its mnemonic. Row 4 is the multi-line notes box, so its label aligns to the top.
    const auto label = [&](QLabel *&l, const char *name, int row, QWidget *buddy) {
        l = new QLabel(tsAddTransaction);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0, Qt::AlignLeft | (row == 4 ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(buddy, row, 1);
    };
    edDate = new QDateEdit(tsAddTransaction);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setCalendarPopup(true);
    label(laDate, "laDate", 1, edDate);
    cbCategory = new QComboBox(tsAddTransaction);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbCategory->setMaxVisibleItems(12);
    // The category box starts tagged as expense, matching the tag of the first radio button.
    cbCategory->setProperty("tag", ttExpense);
    // With a custom context menu policy the box emits customContextMenuRequested instead of
    // showing its own menu.
    cbCategory->setContextMenuPolicy(Qt::CustomContextMenu);
    label(laSecond, "laSecond", 2, cbCategory);
    edAmount = new TCalcEdit(tsAddTransaction);
    edAmount->setObjectName(QStringLiteral("edAmount"));
    label(laAmount, "laAmount", 3, edAmount);
    edNotes = new QPlainTextEdit(tsAddTransaction);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    // Tab moves focus to the next field instead of typing a tab character into the notes.
    edNotes->setTabChangesFocus(true);
    edNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The height allows three lines plus 10 px: with a line spacing of 16 the box is 58 px tall.
    edNotes->setFixedHeight(edNotes->fontMetrics().lineSpacing() * 3 + 10);
    // The store keeps NotesLength characters: the box takes no more, so nothing is cut unseen.
    LimitNotesLength(edNotes, NotesLength);
    label(laNotes, "laNotes", 4, edNotes);
    btAddTransaction = new QPushButton(tsAddTransaction);
    btAddTransaction->setObjectName(QStringLiteral("btAddTransaction"));
    btAddTransaction->setIcon(standardIcon(QStyle::SP_DialogApplyButton));
    // The add button sits in row 5, spans both columns and aligns right.
    grid->addWidget(btAddTransaction, 5, 0, 1, 2, Qt::AlignRight);
    // Only column 1, the field column, takes extra width.
    grid->setColumnStretch(1, 1);
    pcAdd->addWidget(tsAddTransaction);

    auto *tsAddSchedule = new QFrame(pcAdd);
    tsAddSchedule->setObjectName(QStringLiteral("tsAddSchedule"));
    tsAddSchedule->setFrameShape(QFrame::StyledPanel);
    auto *scheduleLayout = new QVBoxLayout(tsAddSchedule);
    scheduleLayout->setContentsMargins(6, 6, 6, 6);
    // Memo1 is read-only, frameless and paints no background, so its text reads like part of the
    // panel.
    Memo1 = new QPlainTextEdit(tsAddSchedule);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->viewport()->setAutoFillBackground(false);
    btAddSchedule = new QPushButton(tsAddSchedule);
    btAddSchedule->setObjectName(QStringLiteral("btAddSchedule"));
    btAddSchedule->setIcon(standardIcon(QStyle::SP_FileIcon));
    scheduleLayout->addWidget(Memo1, 1);
    scheduleLayout->addWidget(btAddSchedule, 0, Qt::AlignRight);
    pcAdd->addWidget(tsAddSchedule);
    // Both pages take the height of the transaction page.
    tsAddSchedule->setMinimumHeight(0);
    // A fixed vertical policy keeps the stacked widget at its size hint, which follows the larger
    // page; the schedule page's zero minimum leaves that to the transaction page.
    pcAdd->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return pcAdd;
}

// Builds three framed panels: actual totals, expected totals and running total. Caption labels are
// appended to m_incomeCaptions, m_expensesCaptions and m_netIncomeCaptions, which
// CreateBottomTotals also fills, so one list holds every copy of a caption.
QWidget *TfmMain::CreateTotalsPanels(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    const auto captionLabel = [this](QWidget *p, QList<QLabel *> &list) {
        auto *l = new QLabel(p);
        list.append(l);
        return l;
    };
    // Creates a framed panel through the QWidget reference, so it is cast back to QFrame to set
    // its frame. It returns the grid: column 1 stretches and the panel joins the box's layout.
    const auto panel = [&](QWidget *&w, const char *name) {
        w = new QFrame(box);
        w->setObjectName(QString::fromLatin1(name));
        static_cast<QFrame *>(w)->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(w);
        grid->setContentsMargins(8, 6, 6, 6);
        grid->setVerticalSpacing(3);
        grid->setColumnStretch(1, 1);
        layout->addWidget(w);
        return grid;
    };

    QGridLayout *actual = panel(paActualTotals, "paActualTotals");
    laActualSidebar = boldLabel(paActualTotals, QStringLiteral("laActualSidebar"));
    laIncome = figureLabel(paActualTotals, QStringLiteral("laIncome"));
    laExpenses = figureLabel(paActualTotals, QStringLiteral("laExpenses"));
    ShapeNetIncome = shape(paActualTotals, QStringLiteral("ShapeNetIncome"));
    // Row 0 holds the heading across both columns; rows 1 to 3 pair a caption with its figure, and
    // the net figure is a shape rather than a label.
    actual->addWidget(laActualSidebar, 0, 0, 1, 2);
    actual->addWidget(captionLabel(paActualTotals, m_incomeCaptions), 1, 0);
    actual->addWidget(laIncome, 1, 1);
    actual->addWidget(captionLabel(paActualTotals, m_expensesCaptions), 2, 0);
    actual->addWidget(laExpenses, 2, 1);
    actual->addWidget(captionLabel(paActualTotals, m_netIncomeCaptions), 3, 0);
    actual->addWidget(ShapeNetIncome, 3, 1);

    QGridLayout *expected = panel(paExpectedTotals, "paExpectedTotals");
    laExpectedSidebar = boldLabel(paExpectedTotals, QStringLiteral("laExpectedSidebar"));
    laExpectedIncome = figureLabel(paExpectedTotals, QStringLiteral("laExpectedIncome"));
    laExpectedExpense = figureLabel(paExpectedTotals, QStringLiteral("laExpectedExpense"));
    ShapeExpectedTotal = shape(paExpectedTotals, QStringLiteral("ShapeExpectedTotal"));
    expected->addWidget(laExpectedSidebar, 0, 0, 1, 2);
    expected->addWidget(captionLabel(paExpectedTotals, m_incomeCaptions), 1, 0);
    expected->addWidget(laExpectedIncome, 1, 1);
    expected->addWidget(captionLabel(paExpectedTotals, m_expensesCaptions), 2, 0);
    expected->addWidget(laExpectedExpense, 2, 1);
    expected->addWidget(captionLabel(paExpectedTotals, m_netIncomeCaptions), 3, 0);
    expected->addWidget(ShapeExpectedTotal, 3, 1);

    // The running-total panel has a single row: the heading and its shape.
    QGridLayout *running = panel(paRunningTotal, "paRunningTotal");
    laRunningTotalSidebar = boldLabel(paRunningTotal, QStringLiteral("laRunningTotalSidebar"));
    ShapeRunningTotal = shape(paRunningTotal, QStringLiteral("ShapeRunningTotal"));
    running->addWidget(laRunningTotalSidebar, 0, 0);
    running->addWidget(ShapeRunningTotal, 0, 1);
    return box;
}

// Creates the totals strip without a parent; CreateTransactionsTab adds it to its page. It holds
// three groups side by side, a trailing stretch keeps them at the left, and the strip starts
// hidden.
QWidget *TfmMain::CreateBottomTotals()
{
    paBottomTotals = new QFrame;
    paBottomTotals->setObjectName(QStringLiteral("paBottomTotals"));
    static_cast<QFrame *>(paBottomTotals)->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(paBottomTotals);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(16);
    const auto group = [&](const char *name) {
        auto *w = new QWidget(paBottomTotals);
        w->setObjectName(QString::fromLatin1(name));
        auto *grid = new QGridLayout(w);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(1);
        grid->setHorizontalSpacing(6);
        layout->addWidget(w);
        // Returns the group widget and its grid as a pair, so each caller unpacks both with a
        // structured binding.
        return std::pair{w, grid};
    };
    auto [actual, actualGrid] = group("paActualBottom");
    laActualBottom = boldLabel(actual, QStringLiteral("laActualBottom"));
    laIncomeBottom = figureLabel(actual, QStringLiteral("laIncomeBottom"));
    laExpensesBottom = figureLabel(actual, QStringLiteral("laExpensesBottom"));
    ShapeNetIncomeBottom = shape(actual, QStringLiteral("ShapeNetIncomeBottom"));
    actualGrid->addWidget(laActualBottom, 0, 0, 1, 2);
    // The bottom strip's captions join the same lists as the sidebar's, so they get the same
    // texts.
    auto *incomeCaption = new QLabel(actual);
    m_incomeCaptions.append(incomeCaption);
    auto *expensesCaption = new QLabel(actual);
    m_expensesCaptions.append(expensesCaption);
    auto *netCaption = new QLabel(actual);
    m_netIncomeCaptions.append(netCaption);
    actualGrid->addWidget(incomeCaption, 1, 0);
    actualGrid->addWidget(laIncomeBottom, 1, 1);
    actualGrid->addWidget(expensesCaption, 2, 0);
    actualGrid->addWidget(laExpensesBottom, 2, 1);
    actualGrid->addWidget(netCaption, 3, 0);
    actualGrid->addWidget(ShapeNetIncomeBottom, 3, 1);

    auto [expected, expectedGrid] = group("paExpectedRunningTotalBottom");
    laExpectedBottom = boldLabel(expected, QStringLiteral("laExpectedBottom"));
    laExpectedIncomeBottom = figureLabel(expected, QStringLiteral("laExpectedIncomeBottom"));
    laExpectedExpenseBottom = figureLabel(expected, QStringLiteral("laExpectedExpenseBottom"));
    ShapeExpectedTotalBottom = shape(expected, QStringLiteral("ShapeExpectedTotalBottom"));
    laRunningTotalBottomLabel = new QLabel(expected);
    laRunningTotalBottomLabel->setObjectName(QStringLiteral("laRunningTotalBottomLabel"));
    ShapeRunningTotalBottom = shape(expected, QStringLiteral("ShapeRunningTotalBottom"));
    expectedGrid->addWidget(laExpectedBottom, 0, 0, 1, 2);
    // The expected group has no captions: income and expense share row 1, the expected total spans
    // row 2, and the running total with its label fills row 3.
    expectedGrid->addWidget(laExpectedIncomeBottom, 1, 0);
    expectedGrid->addWidget(laExpectedExpenseBottom, 1, 1);
    expectedGrid->addWidget(ShapeExpectedTotalBottom, 2, 0, 1, 2);
    expectedGrid->addWidget(laRunningTotalBottomLabel, 3, 0);
    expectedGrid->addWidget(ShapeRunningTotalBottom, 3, 1);

    auto [today, todayGrid] = group("paTodayBottom");
    laDailyTotalLabelBottom = boldLabel(today, QStringLiteral("laDailyTotalLabelBottom"));
    laTodayIncomeBottom = figureLabel(today, QStringLiteral("laTodayIncomeBottom"));
    laTodayExpensesBottom = figureLabel(today, QStringLiteral("laTodayExpensesBottom"));
    laTodayNetIncomeBottom = figureLabel(today, QStringLiteral("laTodayNetIncomeBottom"));
    // The today net-income label is laid out in row 3 but starts hidden.
    laTodayNetIncomeBottom->hide();
    todayGrid->addWidget(laDailyTotalLabelBottom, 0, 0);
    todayGrid->addWidget(laTodayIncomeBottom, 1, 0);
    todayGrid->addWidget(laTodayExpensesBottom, 2, 0);
    todayGrid->addWidget(laTodayNetIncomeBottom, 3, 0);
    layout->addStretch(1);
    paBottomTotals->hide();
    return paBottomTotals;
}

// The transactions page stacks its toolbar, the grid (which takes all spare height), the day
// summary and the bottom totals strip.
QWidget *TfmMain::CreateTransactionsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsAllTransactions"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbar holds the add, edit, delete and recurring actions, then the search box, then
    // print and import.
    QToolBar *bar = CreateToolBar(QStringLiteral("ToolBar2"));
    bar->addAction(sbAddNewTransaction);
    bar->addAction(btTransactionEdit);
    bar->addAction(btTransactionDelete);
    bar->addAction(sbMakeRecurring);
    bar->addSeparator();
    edSearchTransactions = new TSearchBox(bar);
    edSearchTransactions->setObjectName(QStringLiteral("edSearchTransactions"));
    bar->addWidget(edSearchTransactions);
    bar->addSeparator();
    bar->addAction(sbPrintTransactions);
    bar->addAction(sbImportTransactions);
    layout->addWidget(bar);
    grTransactions = new TMainGrid(QStringLiteral("grTransactions"), page);
    grTransactions->setForwardTyping(true);
    layout->addWidget(grTransactions, 1);

    paDaySummary = new QFrame(page);
    paDaySummary->setObjectName(QStringLiteral("paDaySummary"));
    static_cast<QFrame *>(paDaySummary)->setFrameShape(QFrame::StyledPanel);
    auto *day = new QHBoxLayout(paDaySummary);
    day->setContentsMargins(4, 3, 4, 3);
    laDailyTotalLabel = boldLabel(paDaySummary, QStringLiteral("laDailyTotalLabel"));
    laDailyTotal = new QLabel(paDaySummary);
    laDailyTotal->setObjectName(QStringLiteral("laDailyTotal"));
    day->addWidget(laDailyTotalLabel);
    day->addWidget(laDailyTotal, 1);
    layout->addWidget(paDaySummary);
    layout->addWidget(CreateBottomTotals());
    paBottomTotals->setParent(page);
    return page;
}

// The schedule page holds a toolbar with add, edit and delete, a search box and the two process
// actions, with the grid below taking the spare height.
QWidget *TfmMain::CreateRecurringTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSchedule"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolBar *bar = CreateToolBar(QStringLiteral("ToolBar4"));
    bar->addAction(sbAddNewSchedule);
    bar->addAction(sbEditSchedule);
    bar->addAction(sbDeleteSchedule);
    bar->addSeparator();
    edSearchSchedule = new TSearchBox(bar);
    edSearchSchedule->setObjectName(QStringLiteral("edSearchSchedule"));
    bar->addWidget(edSearchSchedule);
    bar->addSeparator();
    bar->addAction(sbScheduleProcess);
    bar->addAction(sbScheduleProcessToday);
    layout->addWidget(bar);
    grSchedule = new TMainGrid(QStringLiteral("grSchedule"), page);
    grSchedule->setForwardTyping(true);
    layout->addWidget(grSchedule, 1);
    return page;
}

// The categories page holds a toolbar above a vertical splitter. The splitter's top is the
// categories grid and its bottom a horizontal splitter holding the category transactions grid and
// the chart area.
QWidget *TfmMain::CreateCategoriesTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsTransactionsByCategory"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolBar *bar = CreateToolBar(QStringLiteral("ToolBar1"));
    bar->addAction(sbNewCategory);
    bar->addAction(btCategoryEdit);
    bar->addAction(btCategoryDelete);
    bar->addSeparator();
    edSearchCategories = new TSearchBox(bar);
    edSearchCategories->setObjectName(QStringLiteral("edSearchCategories"));
    bar->addWidget(edSearchCategories);
    bar->addSeparator();
    bar->addAction(sbPrintCategories);
    bar->addAction(sbShowTransactionsThisMonth);
    bar->addAction(sbShowTransactionsThisYear);
    // Print opens its report menu on any click. New Category is a split button: its main part
    // triggers the action and its arrow opens the Expense/Income menu.
    for (QAction *withMenu : {sbNewCategory, sbPrintCategories})
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(withMenu)))
            button->setPopupMode(withMenu == sbPrintCategories ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
    layout->addWidget(bar);

    Splitter1 = new QSplitter(Qt::Vertical, page);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither splitter pane can be dragged down to zero size.
    Splitter1->setChildrenCollapsible(false);
    grCategories = new TMainGrid(QStringLiteral("grCategories"), Splitter1);
    grCategories->setForwardTyping(true);
    paCategoriesBottom = new QWidget(Splitter1);
    paCategoriesBottom->setObjectName(QStringLiteral("paCategoriesBottom"));
    auto *bottom = new QVBoxLayout(paCategoriesBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    Splitter2 = new QSplitter(Qt::Horizontal, paCategoriesBottom);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    bottom->addWidget(Splitter2);
    auto *gridPanel = new QWidget(Splitter2);
    gridPanel->setObjectName(QStringLiteral("paCategoriesBottomGrid"));
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    QToolBar *bar3 = CreateToolBar(QStringLiteral("ToolBar3"));
    bar3->addAction(sbTransCatEdit);
    bar3->addAction(sbTransCatSetCategory);
    bar3->addAction(sbTransCatDelete);
    // The Set Category button opens its menu on any click, since the action only exists to offer
    // that menu.
    if (auto *button = qobject_cast<QToolButton *>(bar3->widgetForAction(sbTransCatSetCategory)))
        button->setPopupMode(QToolButton::InstantPopup);
    gridLayout->addWidget(bar3);
    grTransCat = new TMainGrid(QStringLiteral("grTransCat"), gridPanel);
    // Only this grid allows extended selection, so several transactions can be picked at once.
    grTransCat->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridLayout->addWidget(grTransCat, 1);
    // The category trend chart comes with the overview charts; until then its place stays empty.
    Chart1 = new QWidget(Splitter2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    // The chart area starts 178 px wide and hidden.
    Chart1->resize(178, Chart1->height());
    Chart1->hide();
    // The grid panes take the extra space when the window grows, and the splitter starts at 300 px
    // for the top grid and 201 px for the bottom.
    Splitter2->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setSizes({300, 201});
    layout->addWidget(Splitter1, 1);
    return page;
}

// The overview page holds a chart tab widget with its tabs at the bottom and two pages, running
// total and expenses, whose titles are left empty here.
QWidget *TfmMain::CreateOverviewTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsTotal"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pcCharts = new QTabWidget(page);
    pcCharts->setObjectName(QStringLiteral("pcCharts"));
    pcCharts->setTabPosition(QTabWidget::South);
    auto *running = new QWidget(pcCharts);
    running->setObjectName(QStringLiteral("tsRunningTotal"));
    auto *expenses = new QWidget(pcCharts);
    expenses->setObjectName(QStringLiteral("tsExpenses"));
    pcCharts->addTab(running, QString());
    pcCharts->addTab(expenses, QString());
    layout->addWidget(pcCharts);
    return page;
}
