#pragma once

#include "store/settings_store.h"
#include "model/user_interaction.h"
#include "ledger/memory_table.h"
#include "ledger/period_queries.h"
#include "ledger/search_filter.h"
#include "ledger/transaction_row.h"
#include "recurring/schedule_approval.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_store.h"
#include "ledger/schedule_table.h"
#include "i18n/translator.h"

#include "model/business_model.h"
#include "store/budget_connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class Database;
class CategoryStore;
class CategoryListModel;
class LedgerViews;
class TDailyTotals;
class TransactionStore;
using TCategoryList = std::vector<TCategory *>;
class TApplicationSchema;
class TBudgetFileRegistry;
class TBackupService;
struct TBackupCopy;
class Statement;
class TCategoryImportPatterns;
class IInitialCategorySetup;

// The data module: owns the settings store, the open budget file and every ledger list, and is
// what windows and the command line call. Each area's work lives in its own class; Tdm keeps the
// names callers use and hands over to them.
class Tdm : public ITranslatable
{
public:
    struct Options {
        // Where the caller found its interaction services; any may be null.
        IInstanceGuard *instanceGuard = nullptr;
        IMessenger *messenger = nullptr;
        IPasswordPrompt *passwordPrompt = nullptr; // asked when a budget file is protected
        IBudgetFileDialog *budgetFileDialog = nullptr;
        IProgressReport *progress = nullptr; // told how far a long first preparation of a file has come
        QStringList arguments;       // handed to a running instance
        bool countLaunch = true;     // the command line does not count as a launch
        bool automaticBackup = true; // back up a changed file when the module ends
        QString budgetFileOverride;  // open this file instead of the registry's choice
        QString languageOverride;    // run in this language instead of the stored one
    };

    enum class CreateResult {
        Ready,           // the module is up with its budget file
        AnotherInstance, // another instance was brought forward; end with exit code 0
        NoBudgetFile,    // no budget file could be chosen or opened; end the program
    };

    explicit Tdm(Options options);
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // Start-up and shutdown in the documented order. DataModuleDestroy runs at most once and
    // only after a successful creation; the destructor calls it when the caller did not.
    CreateResult DataModuleCreate();
    void DataModuleDestroy();

    SettingsStore &Storage() { return *m_storage; }
    const Options &options() const { return m_options; }
    IMessenger *messenger() const { return m_options.messenger; }

    int LaunchCounter = 0;
    // The category the category views showed last or were sent to last (LocateCategory); -1 none.
    int LastCategory = -1;
    // A write to a budget file was made since the start or the last backup.
    bool Dirty = false;

    // --- start-up steps; each area fills its own ---
    void InitLanguage();
    void CreateWorkingTables();
    bool ChooseBudgetFile();
    // Opens the chosen budget file, checks its schema, loads recurring kinds and categories.
    bool InitData();
    // The automatic backup (when Dirty) or, with `mandatory`, a backup in any case.
    bool DoBackup(bool mandatory);
    void FreeData();

    // --- recurring kinds (src/recurring) ---
    // The kind names in display order, in the current language.
    const QStringList &ScheduleTypes() const { return m_scheduleKinds.ScheduleTypes(); }
    void LoadScheduleTypes() { m_scheduleKinds.LoadScheduleTypes(); }
    QString GetScheduleNameByIndex(int Index) const { return m_scheduleKinds.GetScheduleNameByIndex(Index); }
    QString GetScheduleNameById(int Id) const { return m_scheduleKinds.GetScheduleNameById(Id); }
    const ScheduleKinds &Kinds() const { return m_scheduleKinds; }

    // --- recurring items (src/app/data_module_recurring.cpp) ---
    // Every stored item, shown by the recurring list; rebuilt after every change.
    ScheduleTable &tmSchedule() { return m_recurring.tmSchedule; }
    RecurringWorkingTable &Recurring() { return m_recurring; }
    // The store operations do nothing, answering 0, while no budget file is open.
    int AddScheduleToDB(TSchedule &s);
    void UpdateScheduleInDB(const TSchedule &s);
    void DeleteSchedule(int atId);
    std::optional<TSchedule> GetSchedule(int atid);
    // Reads the current row of tmSchedule; false when there is none.
    bool FillSchedule(TSchedule &s) const;
    // aScheduleType is a display position; aCategoryId is kept only when the category list of
    // aType holds it, as AssignTransaction does.
    void AssignSchedule(TSchedule &s, const QDate &aDate, const QDate &anEndDate, int aType,
                        int aScheduleType, int aCategoryId, Money anAmount,
                        const QString &aNotes, bool aHold) const;
    void LoadrecurringToMemoryTable(int atid);
    void RefreshRecurring(int atid = 0) { Q_UNUSED(atid); LoadrecurringToMemoryTable(0); }
    void SortMemoryDatasetRecurring(const QString &fieldname, int sortorder);
    void SortMemoryDatasetRecurringLast() { m_recurring.SortMemoryDatasetRecurringLast(); }
    int getDueScheduleCount() const;
    // The approval window's two procedures: offering due occurrences and storing one.
    int TryProcessSchedule(const TScheduleItemCallback &ViewCallback, int atid);
    int AddScheduledTransaction(TTransaction &t);
    // An approval pass over item `atid` (0 = every item); the last transaction id stored, or 0.
    int ApproveDueSchedules(IApproveTransactions &approver, int atid);
    // "Save & Process" of the recurring editor; "Process" (null date) and "Process as Today".
    int SaveAndProcessSchedule(TSchedule &s, IApproveTransactions &approver);
    int ProcessSchedule(const TSchedule &s, const QDate &asDate, IApproveTransactions &approver);

    // --- language (src/i18n) ---
    // The module takes part in translation with section "TDM": field labels, the names of the
    // pseudo categories, type and recurring-kind names. A language change re-applies them.
    QString GetTranslateSectionName() const override { return QStringLiteral("Tdm"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override;
    // A text of section "TDM" in the current language.
    QString TdmText(int id) const;
    // The ids of section "TDM" the module reads.
    static const QList<int> &TranslatedTextIds();
    // The user picked a language: switches the translator (every registered window is
    // re-translated), stores the choice and reloads the lists whose names depend on it. Answers
    // false, changing nothing, for an empty code or the current language.
    bool SwitchLanguage(const QString &code);

    // --- budget files: the open file, its password, the schema check and the registry ---
    // The open budget file for the stores; null when none is open. Stores call MarkFileChanged()
    // after every write, so that the automatic backup runs at the end.
    Database *db() const;
    bool Connected() const;
    bool CheckConnection() const { return Connected(); }
    void MarkFileChanged() { Dirty = true; }
    const TApplicationSchema &Schema() const;
    TBudgetFileRegistry &BudgetFiles();

    std::optional<TBudgetFile> CurrentBudgetFile;
    QString GetDBFileName() const;
    // Opens the current budget file (asking for its password while it is refused) and checks its
    // schema. Failures are shown through the messenger and leave the connection closed.
    bool LoadDatabase();
    void CheckDatabase();
    void DBConnectionClose();
    // Creates an empty budget file; on failure asks whether to report the error (Yes rethrows).
    bool CreateDataBaseFile(const QString &filename);
    // Why the last LoadDatabase left the connection closed, with the message shown.
    BudgetConnection::OpenStatus LastOpenStatus() const { return m_lastOpenStatus; }
    QString LastOpenError() const { return m_connection.errorText(); }

    // File operations. Each leaves the connection closed; the caller reopens with InitData.
    // Backups: see DoBackup above; the copy made last is LastBackupFileName().
    TBackupService &Backups();
    void ReadBackupSettings(bool forceRead);
    void WriteBackupSettings();
    QString LastBackupFileName() const { return m_lastBackupFileName; }
    // The copies in the backup folder, newest first.
    std::vector<TBackupCopy> BackupCopies();
    bool CompactDatabase();
    // Sets, changes or (empty) removes the open file's password.
    bool SetDBPassword(const QString &newpass);
    bool RestoreDatabase(const QString &aBackup, const QString &aDBFileName);
    bool SaveDatabaseCopyTo(const QString &aFileName);
    // Makes B the budget file in use; the caller's InitData opens it.
    void ChangeDatabaseTo(const TBudgetFile &B);
    // Runs the budget file dialog on an entry and carries out its choice. For a new entry (2) an
    // empty entry gets the proposed file name and alias; `edited` is the registry entry being
    // edited (3), whose own alias and file name do not count as used by another.
    bool AskForDatabase(TBudgetFile &aBudgetFile, int DialogType, const TBudgetFile *edited = nullptr);
    // No budget file is in use any more (its entry was removed): the connection is closed.
    void ForgetCurrentBudgetFile();
    // Whether `fileName` names the budget file in use (also by another path to the same file).
    bool IsCurrentBudgetFile(const QString &fileName) const;
    // Moves a budget file to the trash, from where it can be put back.
    bool MoveBudgetFileToTrash(const QString &fileName);

    // Small reads on the open file with bound parameters (store/query_helpers.h).
    QVariant GetOne(const QString &sql, const QVariantList &params = {}, const QString &aFieldName = {}) const;
    QDate GetOneDate(const QString &sql, const QVariantList &params = {}, const QString &aFieldName = {}) const;
    QVariant GetOneField(const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName) const;
    QDate GetOneDateField(const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName) const;
    QVariant GetOnePrepare(const QString &sql, const QDate &FromDate, const QDate &ToDate,
                           const QString &aFieldName = {}) const;
    std::unique_ptr<Statement> GetTable(const QString &aTable) const;

    // --- ledger (src/ledger): transactions, categories, the shown period, category summaries,
    // totals and the transactions working table. The work lives in TransactionStore,
    // CategoryStore and LedgerViews; these keep the names callers use. ---
    CategoryStore &categoryStore() const;
    TransactionStore &transactionStore() const;
    LedgerViews &ledger() const;
    // Puts the ledger's own tables and triggers in place on the open file (after the schema check).
    void PrepareLedgerTables();

    int AddTransactionToDB(TTransaction &t);
    TAddTransactionProc AddTransactionProc();
    void UpdateTransactionInDB(const TTransaction &t);
    void DeleteTransaction(int tId);
    void DeleleTransactionsInDateRange(const QDate &d1, const QDate &d2);
    int GetTransactionCount(const QDate &d1, const QDate &d2) const;
    bool GetTransactionData(int tid, TTransaction &T) const;
    void UpdateTransactionCategory(int catid);
    void UpdateTransactionCategoryInDB(int tId, int catid);
    // Several rows in one database transaction each; false, with nothing changed and the
    // engine's reason in `error`, when any row is refused.
    bool DeleteTransactions(const QList<int> &tIds, QString *error = nullptr);
    bool SetTransactionsCategory(const QList<int> &tIds, int catid, QString *error = nullptr);
    int SearchTransactionReference(const QString &r) const;
    QDate GetEarliestDate() const;
    void SaveCurrentTransactionId();
    void RestoreLastTransactionId(const std::function<void(const QDate &)> &DateUpdateCallback);
    void FixTransactionType(TBaseTransaction &T) const;
    // The category is an id, kept only when the category list of aType holds it.
    void AssignTransaction(TTransaction &t, const QDate &aDate, int aType, int aCategoryId, Money anAmount,
                           const QString &aNotes) const;

    void LoadCategories();
    const TCategoryList *GetCategoryList(int aType) const;
    const QStringList &CategoryGroups() const;
    // What every category box and menu shows; see CategoryStore::GetCategoryListModel.
    CategoryListModel *GetCategoryListModel(int aType) const;
    int GetCategoryIndex(int aType, int Category) const;
    int GetCategoryId(int aType, int Index) const;
    TCategory *GetCategoryById(int aType, int Id) const;
    QString GetCategoryNameById(int aType, int Id) const;
    int GetCategoryTypeById(int aType, int Id) const;
    TColor GetCategoryBackColor(int aType, int Id) const;
    static TColor GetColor(int index);
    // GetColor(MaxColorUsed + 1), counting MaxColorUsed up: colours for categories without one.
    TColor NextPaletteColor();
    int MaxColorUsed() const;
    TCategory *GetUnknownCategory();
    TCategory *GetAddNewCategory();
    int AddCategory(TCategory &T, bool ReloadCategories);
    int AddCategoryInitial(TCategory &T);
    // Runs the initial category setup with the name check and the store operation; reloads the
    // category lists when it added any. False without an open budget file.
    bool CategoriesInitialSetup(IInitialCategorySetup &setup);
    void UpdateCategory(const TCategory &T);
    // Moves the rows and learned patterns of catid to newcatid (0: "Unknown") and deletes catid
    // as one change (CategoryStore::ReplaceAndDeleteCategory).
    bool ReplaceAndDeleteCategory(int catid, int newcatid);
    bool CheckExistingTransactions(int catid) const;
    bool CheckExistingRecurringTransactions(int catid) const;
    bool CheckCategoryNameExists(const QString &CategoryName) const;
    void FindOrAddCategory(TBaseTransaction &T) const;
    void LocateCategory(int catid);

    QDate FromDate() const;
    QDate ToDate() const;
    void UpdateMonth(const QDate &aDate);
    void UpdateDays(const QDate &aDate, const QDate &aDateEnd = {});
    void RefreshCategories(int catid);
    void RefreshTransCat(int tid);
    CategorySummaryTable &quCategories() const;
    TransactionTable &quTransCat() const;
    // The report summaries over the windows of the last RefreshCategories.
    std::vector<CategorySummaryRow> RunSummary(SummaryKind kind) const;
    Money GetInitialRunningTotal(const QDate &fromDate) const;
    // quCategoriesReport (with a category) and quRunTotalReport (without).
    std::vector<MonthAmount> GetMonthSeries(std::optional<int> catid, const QDate &fromDate, const QDate &toDate) const;

    Money TotalIn() const;
    Money TotalOut() const;
    Money NetIncome() const;
    Money RunningTotal() const;
    Money ExpectedIn() const;
    Money ExpectedOut() const;
    const TDailyTotals &DailyTotals() const;
    void RefreshActualTotals();
    void RefreshExpectedTotals();
    bool GetExpectedTotals(const QDate &aDate, Money &ExpectedInResult, Money &ExpectedOutResult) const;

    TransactionTable &tmTransactions() const;
    void RefreshTransactions(int tid);
    void LoadTransactionsToMemoryTable(int tid);
    void SortMemoryDataset(const QString &fieldname, int sortorder);
    void SortMemoryDatasetLast();
    void SetViewFilter(TViewEntity ViewEntity, const QString &sFilter);
    const std::array<QString, ViewEntityCount> &Filters() const;
    static bool TestFilter(const QString &sfilter, const QString &name, const QString &notes, Money inflow, Money outflow);
    bool LocateDate(const QDate &aDate);
    // Asks "Delete this record?"; on Yes deletes the current row's transaction.
    bool DeleteCurrentTransactionRow();
    // The transaction list window's rows: [fromDate, toDate] both included; CategoryId < 0 any,
    // 0 none, > 0 that category; positioned on tid.
    std::unique_ptr<TransactionTable> GetTransactionView(const QDate &fromDate, const QDate &toDate, int CategoryId,
                                                         int tid) const;

private:
    struct LedgerParts;
    struct LedgerPartsDeleter {
        void operator()(LedgerParts *parts) const;
    };
    LedgerParts &ledgerParts() const;
    mutable std::unique_ptr<LedgerParts, LedgerPartsDeleter> m_ledger;
    // --- end of ledger ---

public:
    // --- reports and export (src/app/data_module_reports.cpp) ---
    // "Export to CSV...": the transactions working table, or the category summary of aDate's
    // month, as shown (filtered and sorted). A null separator takes the locale's list separator.
    // False, with the reason in `error`, when the file cannot be written.
    bool ExportTransactionsToFile(const QString &aFilename, QString *error = nullptr, QChar separator = {});
    bool ExportCategoriesSummaryToFile(const QString &aFilename, const QDate &aDate, QString *error = nullptr,
                                       QChar separator = {});

public:
    // --- statement import (src/import) ---
    // The learned import patterns of the open file, loaded by LoadCategoryImportPatterns.
    TCategoryImportPatterns &CategoryImportPatterns();
    void LoadCategoryImportPatterns();

private:
    QHash<int, QString> m_tdmTexts;

    Options m_options;
    std::unique_ptr<SettingsStore> m_storage;
    bool m_created = false;
    bool m_destroyed = false;
    ScheduleKinds m_scheduleKinds;
    // --- recurring items ---
    RecurringWorkingTable m_recurring;
    std::optional<ScheduleStore> scheduleStore();
    void CreateRecurringTable();

    // --- budget files ---
    BudgetConnection m_connection;
    std::unique_ptr<TBudgetFileRegistry> m_budgetFiles;
    BudgetConnection::OpenStatus m_lastOpenStatus = BudgetConnection::OpenStatus::FileMissing;
    std::unique_ptr<TBackupService> m_backups;
    QString m_lastBackupFileName;

    // --- statement import ---
    std::unique_ptr<TCategoryImportPatterns> m_importPatterns;
};
