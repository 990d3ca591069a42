#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"
#include "ledger/transaction_row.h"
#include "model/business_model.h"
#include "reports/report_document.h"

#include <QDate>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QPrintPreviewDialog;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class SettingsStore;
class TCalcEdit;
class TCategoryTrendChart;
class TExpensesOverviewPage;
class TTotalsOverviewPage;
class TransactionsModel;
class CategorySummaryModel;
class IApproveTransactions;
class IInitialCategorySetup;
class ScheduleModel;
class TMainGrid;
class TSearchBox;
class TTotalShape;
class Tdm;
class CategoryBox;

// The main window: the sidebar (calendar, quick add, totals) on the left and the four tabs
// Transactions, Recurring, Categories and Overview. It holds no ledger data of its own: every
// list is a view over the data module's working tables and queries, every figure comes from the
// data module. What it owns is the layout, the displayed period, which view needs a refresh
// when, the window settings under "fmMain\", the keyboard routing and the netbook layout.
class TfmMain : public QMainWindow, public ITranslatable
{
    Q_OBJECT
public:
    enum TabIndex { tabTransactions = 0, tabRecurring = 1, tabCategories = 2, tabOverview = 3 };
    // Bits of the refresh mask.
    enum DirtyFlag : int {
        dfTransactions = 1,
        dfRecurring = 2,
        dfCategories = 4,
        dfOverview = 8,
        dfActualTotals = 16,
        dfScheduleTotals = 32,
        dfAll = 63,
    };

    explicit TfmMain(Tdm &dm, QWidget *parent = nullptr);
    ~TfmMain() override;

    // Translation: the window's section of the language file and one text by id.
    QString GetTranslateSectionName() const override { return QStringLiteral("TfmMain"); }
    void Translate(int id, const QString &text) override;
    void PostTranslate() override;

    // Raises the dirty flag of every bit in `mask` (never clears one); with `refreshNow` the
    // refresh pass runs at once. `force` also refreshes the views of hidden tabs (not the charts).
    void MarkDirty(int mask, bool refreshNow = true, bool force = false);
    void RefreshDirtyViews(bool force);
    // Pending refreshes, as a mask.
    int dirtyMask() const;

    // The displayed period follows the calendar: a month, or one day of it.
    void UpdateCurrentPeriod();
    void ChangeMonth();
    // Moves the calendar to the month of `date` unless the Categories tab is active.
    void ShowMonthOf(const QDate &date);
    // Sets the calendar to `date` and runs its click handler.
    void DateUpdateCallback(const QDate &date);
    int currentMonth() const { return m_currentMonth; }
    QDate currentSDate() const { return m_currentSDate; }
    QDate currentEDate() const { return m_currentEDate; }
    bool doubleClickDay() const { return DoubleClickDay; }

    // Brings a just added or edited record into view.
    void ChangeViewForTransaction(const TTransaction &t);
    void ChangeViewForSchedule(const TSchedule &s);

    // Bracket every operation on the budget file: views are held back, then reloaded.
    void DisableAllViews();
    void ReloadAfterFileChange();
    // Offers the budget file manager when no file is open; answers whether one is open now.
    bool EnsureConnected();

    // File menu, backup settings and bulk delete (main_window_files.cpp).
    void mnOpenManagerClick();
    void Backup1Click();
    void Compact1Click();
    void SetPassword1Click();
    void Restore1Click();
    void SaveAs1Click();
    // Answers whether new backup settings were stored.
    bool mnBackupSettingsClick();
    void DeleteAllTransactions1Click();
    // The transaction list of the Categories tab's current category: 1 its month, 2 the year to date.
    void ShowCategoryTransactions(int viewRange);
    // The ids of section "TfmMain" the file commands read.
    static QList<int> FileCommandTextIds();

    // 2 while "Income" is checked, 3 while "Refund" is, else 1.
    int CurrentTransactionType() const;

    void UpdateCaption();
    // The ids the window reads from its section of the language file.
    static QList<int> TranslatedTextIds();
    // Those read by the charts, the reports and the export.
    static QList<int> ReportTextIds();
    void SetNetbookMode(bool on);
    bool netbookMode() const { return FNetbookMode; }
    // Netbook mode at start: the stored "Netbook" value decides, or, when none is stored, whether
    // the screen's work area is smaller than 601 pixels (then the window is fitted into it).
    void InitNetbookMode(const QRect &workArea);
    static bool IsSmallScreen(const QRect &workArea) { return workArea.height() < 601; }

    // The first activation: approval of due recurring items, the last current transaction and
    // the category check. Later calls do nothing.
    void FormActivate();
    // Who approves due recurring items instead of the approval window (tests, scripts).
    void setApprover(IApproveTransactions *approver) { m_approver = approver; }
    // Runs instead of the report preview's own event loop (tests look at the preview).
    void setReportPreviewHook(std::function<void(QPrintPreviewDialog &)> hook) { m_reportPreviewHook = std::move(hook); }
    // Who picks the default categories instead of the setup window (tests, scripts).
    void setCategorySetup(IInitialCategorySetup *setup) { m_categorySetup = setup; }

    // Commands on transactions.
    // Stores a new transaction; on success clears the quick-add amount and notes and shows it.
    bool AddTransaction(TTransaction &t);
    // Opens the editor on the current row of `table`; 1 when saved, else 0.
    int EditCurrentTransaction(TransactionTable &table);
    // Deletes the selected transactions of a grid after asking; true when anything was deleted.
    bool DeleteSelectedTransactions(TMainGrid *grid);
    void btAddTransactionClick();
    void sbAddNewTransactionClick();
    // Category commands (main_window_categories.cpp).
    // Opens the category editor for new categories of a type; the last new id, or -1.
    int AddCategory(int aType);
    void EditCategoryById(int id);
    // Deletes after asking, or after the replacement dialog when the category is in use.
    void DeleteCategoryById(int catid);
    // Moves the selected transactions of a grid (the current one without a selection) to catid.
    void SetCategoryOfSelected(TMainGrid *grid, int catid);
    // Recurring commands (main_window_recurring.cpp).
    // Opens the recurring editor on a new item (from `source` when given) or on the current row
    // of the recurring list, then stores it and, for "Save & Process", processes it.
    void EditSchedule(bool isNew, const TTransaction *source = nullptr);
    // "Process" (null date) and "Process as Today" on the current recurring item.
    void ProcessSchedule(const QDate &asDate);
    void DeleteSelectedSchedule();
    // The category lists follow the store by themselves; this chooses NewId (when > 0) in the
    // sidebar box and marks the category views for a refresh.
    void RefreshAllCombos(QWidget *currentControl, int NewId);
    void SwitchLanguage(const QString &code);

    SettingsStore &Storage();
    QTabWidget *pcMain() const { return m_pcMain; }

    // Statement import (main_window_import.cpp): runs the import window, on `fileName` when
    // one is given (a dropped file), and shows the last transaction stored.
    void ImportStatement(const QString &fileName = {});
    // Brings the window to the front (another start of the program asked for it).
    void BringToFront();

    // Help menu (main_window_help.cpp).
    void OnlineHelp1Click();
    void Documentation1Click();
    void SubmitBugReport1Click();
    void About1Click();
    void Checkforupdates1Click();
    void mnAddEditTranslationClick();
    // Decides whether to check for updates and runs the check (main_window_update.cpp): `silent`
    // when the program asks by itself, `atstart` at the first activation rather than at close.
    void CheckForUpdate(bool silent, bool atstart);

Q_SIGNALS:
    // A refresh routine ran for the views in `mask` (one bit per call).
    void viewRefreshed(int mask);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TfmMainTest;
    // Building the window.
    void CreateActions();
    void CreateMenus();
    QWidget *CreateSidebar();
    QWidget *CreateAddPanel();
    QWidget *CreateTotalsPanels(QWidget *parent);
    QWidget *CreateTransactionsTab();
    QWidget *CreateRecurringTab();
    QWidget *CreateCategoriesTab();
    QWidget *CreateOverviewTab();
    QWidget *CreateBottomTotals();
    QToolBar *CreateToolBar(const QString &name);
    void ConnectSignals();
    void ConnectHelpCommands();
    void ApplyTexts();
    // Screen-reader names of controls without a telling text (main_window_accessibility.cpp).
    void TranslateAccessibleNames(int id, const QString &text);
    void RestoreSettings();
    void SaveSettings();

    // Refresh routines of the refresh pass.
    void RefreshTransactionsView();
    void RefreshRecurringView();
    void RefreshCategoriesView();
    void RefreshOverview();
    void RefreshActualTotalsDisplay();
    void RefreshExpectedTotalsDisplay();
    void UpdateExpectedTotalLine();
    void UpdateDayTotals();
    void UpdateCalendarCursor();
    void pcMainChange(int index);

    // Sidebar.
    void rbClicked(QRadioButton *rb);
    void rbOutFlowClick(QRadioButton *rb);
    void mcActivityCalendarClick(const QDate &date);
    void mcActivityCalendarDblClick(const QDate &date);
    TSearchBox *searchBoxOfTab(int tab) const;
    TMainGrid *gridOfTab(int tab) const;
    void ClearSearchTransactionsTextBox();
    void ClearSearchScheduleTextBox();
    void clearSearchHiding(TSearchBox *box, const TBaseTransaction &record);
    // The category box follows the current row of the category summary and the recurring list
    // when the user moves in their grids, not when a refresh moves them (main_window_sidebar.cpp).
    void ConnectCategoryFollowing();
    void selectComboCategory(int categoryType, int catid);
    void followCategorySummaryRow();
    void followScheduleRow();
    void sbCloseClick();
    // Shows or hides the sidebar's help panel and keeps the choice for later runs.
    void SetHelpPanelShown(bool show);
    bool connected() const;
    bool ConfirmAmount(Money aValue);
    void CheckEmptyCategories();
    int AddCategoryToComboBox();
    void cbCategorySelect();
    void BuildChangeCategoryMenu();
    // Category commands (main_window_categories.cpp).
    void ConnectCategoryCommands();
    void NewCategoryClick(int aType);
    int CurrentSummaryCategoryId() const;
    void BuildSetCategoryMenu(QMenu *menu);
    void grCategoriesDblClick(const QModelIndex &index);
    // The initial category setup: the one set by setCategorySetup, else the setup window.
    IInitialCategorySetup &CategorySetup();
    void mnCategoriesSetupClick();
    // Recurring commands (main_window_recurring.cpp).
    void ConnectRecurringCommands();
    // Who approves due occurrences: the one set by setApprover, else the approval window.
    IApproveTransactions &Approver();
    // Grid colours (main_window_grid_colors.cpp).
    void ConnectGridColorCommands();
    // The grid "Grid Background Color" changes: the shown tab's grid.
    TMainGrid *GridOfColorCommand() const;
    void GridColor1Click(TMainGrid *grid);
    void mnLanguageClick();
    void BindModels();
    void UpdateCommandStates();
    // Sets the sidebar's fixed width from its contents in the current language.
    void FitSidebarWidth();
    void FitDateColumns();
    // The import commands and dropping statement files on the window.
    void InitImport();
    // File commands (main_window_files.cpp).
    void ConnectFileCommands();
    void File1Popup();
    // Runs a budget file operation with the views held back and reloads them afterwards, also when
    // the operation throws.
    bool RunFileOperation(const std::function<bool()> &operation);
    void ShowFileMessage(int id, MessageIcon icon, const QStringList &args = {});

    // Print, export and the charts (main_window_reports.cpp).
    void ConnectReportCommands();
    void RetranslateReports();
    void ExporttoCSV1Click();
    void FillTotalsOverviewChart();
    void FillExpensesPie();
    // The trend of one category on the Categories tab; -1 clears it.
    void FillCategoryTrendChart(int catid);
    void sbPrintOverviewClick();
    void sbPrintExpensesOverviewClick();
    std::optional<ReportDocument> BuildReport(ReportKind kind) const;
    // Shows the report in the print preview, from which it is printed or exported.
    void PrintReport(ReportKind kind);
    std::function<void(QPrintPreviewDialog &)> m_reportPreviewHook;
    TTotalsOverviewPage *m_totalsOverview = nullptr;
    TExpensesOverviewPage *m_expensesOverview = nullptr;
    TCategoryTrendChart *m_categoryTrend = nullptr;

    Tdm &m_dm;

    // Window state.
    int m_currentMonth = 0;
    QDate m_currentSDate;
    QDate m_currentEDate;
    bool DoubleClickDay = false;
    QDate DoubleClickDate;
    bool ActiveFirstTime = true;
    bool DirtyTransactions = false;
    bool DirtyRecurring = false;
    bool DirtyCategories = false;
    bool DirtyOverview = false;
    bool DirtyActualTotals = false;
    bool DirtyScheduleTotals = false;
    bool FNetbookMode = false;
    // 1 while the last calendar click changed the month (its double-click is then ignored).
    int m_calendarTag = 0;
    bool m_calendarMouseMonthChange = false;
    int m_dueCount = 0;
    IApproveTransactions *m_approver = nullptr;
    // A new program was started by the update; the window closes without asking again.
    bool m_updateStarted = false;
    std::unique_ptr<IApproveTransactions> m_dialogApprover;
    IInitialCategorySetup *m_categorySetup = nullptr;
    std::unique_ptr<IInitialCategorySetup> m_dialogCategorySetup;
    QString m_todayText;
    QString m_recurringText;
    QString m_addNewCategoryText;

    // Layout.
    QWidget *paSideBar = nullptr;
    QCalendarWidget *mcActivityCalendar = nullptr;
    QWidget *paHelp = nullptr;
    QStackedWidget *pcAdd = nullptr;
    QWidget *paActualTotals = nullptr;
    QWidget *paExpectedTotals = nullptr;
    QWidget *paRunningTotal = nullptr;
    QTabWidget *m_pcMain = nullptr;
    QTabWidget *pcCharts = nullptr;
    QSplitter *Splitter1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QWidget *paCategoriesBottom = nullptr;
    QWidget *Chart1 = nullptr;
    QWidget *paDaySummary = nullptr;
    QWidget *paBottomTotals = nullptr;

    // Add panel.
    QRadioButton *rbOutFlow = nullptr;
    QRadioButton *rbInFlow = nullptr;
    QRadioButton *rbRefund = nullptr;
    QDateEdit *edDate = nullptr;
    QComboBox *cbCategory = nullptr;
    CategoryBox *m_categoryBox = nullptr;
    QPlainTextEdit *edNotes = nullptr;
    TCalcEdit *edAmount = nullptr;
    QPushButton *btAddTransaction = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btAddSchedule = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QToolButton *sbClose = nullptr;
    QLabel *laDate = nullptr;
    QLabel *laSecond = nullptr;
    QLabel *laAmount = nullptr;
    QLabel *laNotes = nullptr;

    // Totals.
    QLabel *laActualSidebar = nullptr;
    QLabel *laExpectedSidebar = nullptr;
    QLabel *laRunningTotalSidebar = nullptr;
    QLabel *laIncome = nullptr;
    QLabel *laExpenses = nullptr;
    TTotalShape *ShapeNetIncome = nullptr;
    QLabel *laExpectedIncome = nullptr;
    QLabel *laExpectedExpense = nullptr;
    TTotalShape *ShapeExpectedTotal = nullptr;
    TTotalShape *ShapeRunningTotal = nullptr;
    QList<QLabel *> m_incomeCaptions;
    QList<QLabel *> m_expensesCaptions;
    QList<QLabel *> m_netIncomeCaptions;
    QLabel *laDailyTotalLabel = nullptr;
    QLabel *laDailyTotal = nullptr;
    // Netbook strip.
    QLabel *laActualBottom = nullptr;
    QLabel *laExpectedBottom = nullptr;
    QLabel *laTodayBottom = nullptr;
    QLabel *laRunningTotalBottomLabel = nullptr;
    QLabel *laIncomeBottom = nullptr;
    QLabel *laExpensesBottom = nullptr;
    TTotalShape *ShapeNetIncomeBottom = nullptr;
    QLabel *laExpectedIncomeBottom = nullptr;
    QLabel *laExpectedExpenseBottom = nullptr;
    TTotalShape *ShapeExpectedTotalBottom = nullptr;
    TTotalShape *ShapeRunningTotalBottom = nullptr;
    QLabel *laDailyTotalLabelBottom = nullptr;
    QLabel *laTodayIncomeBottom = nullptr;
    QLabel *laTodayExpensesBottom = nullptr;
    QLabel *laTodayNetIncomeBottom = nullptr;

    // Grids and search boxes.
    TMainGrid *grTransactions = nullptr;
    TMainGrid *grSchedule = nullptr;
    TMainGrid *grCategories = nullptr;
    TMainGrid *grTransCat = nullptr;
    TSearchBox *edSearchTransactions = nullptr;
    TSearchBox *edSearchSchedule = nullptr;
    TSearchBox *edSearchCategories = nullptr;

    // Commands: toolbar buttons and menu items.
    QAction *sbAddNewTransaction = nullptr;
    QAction *btTransactionEdit = nullptr;
    QAction *btTransactionDelete = nullptr;
    QAction *sbMakeRecurring = nullptr;
    QAction *sbPrintTransactions = nullptr;
    QAction *sbImportTransactions = nullptr;
    QAction *sbAddNewSchedule = nullptr;
    QAction *sbEditSchedule = nullptr;
    QAction *sbDeleteSchedule = nullptr;
    QAction *sbScheduleProcess = nullptr;
    QAction *sbScheduleProcessToday = nullptr;
    QAction *sbNewCategory = nullptr;
    QAction *btCategoryEdit = nullptr;
    QAction *btCategoryDelete = nullptr;
    QAction *sbPrintCategories = nullptr;
    QAction *sbShowTransactionsThisMonth = nullptr;
    QAction *sbShowTransactionsThisYear = nullptr;
    QAction *sbTransCatEdit = nullptr;
    QAction *sbTransCatSetCategory = nullptr;
    QAction *sbTransCatDelete = nullptr;
    QMenu *File1 = nullptr;
    QMenu *View1 = nullptr;
    QMenu *Settings1 = nullptr;
    QMenu *mnTools = nullptr;
    QMenu *Help1 = nullptr;
    QMenu *mnLanguage = nullptr;
    QMenu *pmNewCategory = nullptr;
    QMenu *pmCategoryReports = nullptr;
    QMenu *pmSetCategory = nullptr;
    QMenu *pmTransCategory = nullptr;
    QMenu *pmSchedule = nullptr;
    QMenu *pmCategoriesGrid = nullptr;
    QMenu *pmTransCatCategory = nullptr;
    QMenu *pmCategoryEdit = nullptr;
    QMenu *mnChangeCategoryTo = nullptr;
    QMenu *mnChangeCategoryToTransCat = nullptr;
    QAction *mnNetbook = nullptr;
    QAction *mnShowHelpPanel = nullptr;
    QAction *Exit1 = nullptr;
    // Every translatable action by text id; several actions can share one id.
    QMultiHash<int, QAction *> m_actionTexts;
    QHash<QString, QAction *> m_actions;
    TransactionsModel *m_transactionsModel = nullptr;
    TransactionsModel *m_transCatModel = nullptr;
    ScheduleModel *m_scheduleModel = nullptr;
    CategorySummaryModel *m_categoriesModel = nullptr;
};
