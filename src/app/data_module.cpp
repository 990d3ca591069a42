/*
 * Implements the data module's start-up, shutdown, language and budget-file steps, mostly by
 * handing over to a settings store, translator, budget file registry, backup service or
 * connection. DataModuleCreate reads the settings store, sets the language and working tables,
 * then chooses and opens a budget file. Once it has set m_created, DataModuleDestroy backs up,
 * stores the launch count and closes. Dirty, set through MarkFileChanged, decides whether the
 * automatic backup runs. File operations close the connection and leave reopening to the caller's
 * InitData.
 */
#include "app/data_module.h"

#include "store/app_paths.h"
#include "i18n/translator.h"
#include "import/category_import_patterns.h"
#include "store/application_schema.h"
#include "store/backup_service.h"
#include "store/budget_file_operations.h"
#include "store/budget_registry.h"
#include "store/database.h"
#include "store/file_replace.h"
#include "store/query_helpers.h"
#include "store/db_schema.h"

#include <QFileInfo>

namespace {
// Settings key of the launch count: read at start-up and raised by one, then written back at
// shutdown when countLaunch is set.
const QString kLaunches = QStringLiteral("launches");
}

Tdm::Tdm(Options options)
    : m_options(std::move(options))
{
}

Tdm::~Tdm()
{
    GetTranslator().RemoveForm(this);
    // A module whose creation stopped before m_created, or that was already destroyed, has no
    // shutdown work; exceptions are swallowed because a destructor must not throw.
    if (m_created && !m_destroyed) {
        try {
            DataModuleDestroy();
        } catch (...) {
            // shutting down: nothing left to report to
        }
    }
}

Tdm::CreateResult Tdm::DataModuleCreate()
{
    // A second instance hands over and ends before it touches any file.
    if (m_options.instanceGuard && m_options.instanceGuard->ActivateRunningInstance(m_options.arguments))
        return CreateResult::AnotherInstance;

    // The settings store has to exist before the launch count, the language and the budget file
    // registry are read from it.
    m_storage = std::make_unique<SettingsStore>(SettingsFileName());
    // Counts this launch: the stored count plus one, so a first run gives 1.
    LaunchCounter = m_storage->readInteger(kLaunches, 0) + 1;
    InitLanguage();
    CreateWorkingTables();
    // From here on shutdown runs even when no budget file is chosen below, so the launch count is
    // still stored.
    m_created = true;

    if (!ChooseBudgetFile())
        return CreateResult::NoBudgetFile;
    if (!InitData())
        return CreateResult::NoBudgetFile;
    return CreateResult::Ready;
}

void Tdm::DataModuleDestroy()
{
    // Runs once: m_destroyed is set before the work, so a throw from the backup cannot make the
    // destructor repeat it.
    if (!m_created || m_destroyed)
        return;
    m_destroyed = true;
    // The backup comes before FreeData because DoBackup itself saves the current transaction id
    // and closes the connection.
    if (m_options.automaticBackup)
        DoBackup(false);
    if (m_options.countLaunch)
        m_storage->writeInteger(kLaunches, LaunchCounter);
    FreeData();
    GetTranslator().RemoveForm(this);
}

// The steps below are filled in by the areas that own them.

// --- language (src/i18n) ---

void Tdm::InitLanguage()
{
    SetTranslatorAppName(ApplicationName());
    TVavozozTranslator &translator = GetTranslator();
    // A language from the caller wins; otherwise the stored choice is used, defaulting to the
    // translator's current language and normalised to trimmed lower case.
    QString language = m_options.languageOverride;
    if (language.isEmpty())
        language = m_storage->readString(QStringLiteral("language"), translator.Language()).trimmed().toLower();
    // Language files the user keeps next to the budget files win over the program's own.
    translator.AddPath(GetDataFolder(ApplicationName(), QStringLiteral("Select a folder to save data file")));
    // The module switches only to a different language that has a translation; if that switch
    // throws, the translator's default available language is used instead.
    if (language != translator.Language() && translator.IsTranslationAvailable(language)) {
        try {
            translator.ChangeLanguage(language);
        } catch (const std::exception &) {
            translator.ChangeLanguage(translator.GetDefaultAvailableLanguage());
        }
    }
    translator.Translate(this);
}

void Tdm::Translate(int iKey, const QString &value)
{
    // Ids outside TranslatedTextIds and empty texts are ignored.
    if (TranslatedTextIds().contains(iKey) && !value.isEmpty())
        m_tdmTexts.insert(iKey, value);
}

void Tdm::PostTranslate()
{
    // A language without texts for the module delivers none; the English texts stand in then,
    // never the previous language's.
    for (int id : TranslatedTextIds())
        m_tdmTexts.insert(id, TranslatedText(QStringLiteral("TDM"), id));
    // The kind names and the pseudo categories' names follow the language once they exist.
    if (!ScheduleTypes().isEmpty())
        LoadScheduleTypes();
    if (m_ledger) {
        GetUnknownCategory();
        GetAddNewCategory();
    }
}

bool Tdm::SwitchLanguage(const QString &code)
{
    TVavozozTranslator &translator = GetTranslator();
    // The comparison ignores case, so "EN" against a current "en" changes nothing and answers
    // false.
    if (code.isEmpty() || code.compare(translator.Language(), Qt::CaseInsensitive) == 0)
        return false;
    translator.ChangeLanguage(code);
    // The translator's language after the change is stored, not `code` itself.
    m_storage->writeString(QStringLiteral("language"), translator.Language());
    // Categories come from the budget file, so they are reloaded only while one is open; the kind
    // names are reloaded in any case.
    if (CheckConnection())
        LoadCategories();
    LoadScheduleTypes();
    return true;
}

QString Tdm::TdmText(int id) const
{
    // Texts held by the module come first; an id not held falls back to the translator's "TDM"
    // section.
    const auto it = m_tdmTexts.constFind(id);
    return it != m_tdmTexts.constEnd() ? it.value() : TranslatedText(QStringLiteral("TDM"), id);
}

const QList<int> &Tdm::TranslatedTextIds()
{
    // Built once, on the first call: ids 30001 to 30047 except 30014 and 30019, 45 in all.
    static const QList<int> ids = [] {
        QList<int> list{30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008, 30009, 30010, 30011, 30012,
                        30013, 30015, 30016, 30017, 30018, 30020};
        for (int id = 30021; id <= 30047; ++id)
            list.append(id);
        return list;
    }();
    return ids;
}

void Tdm::CreateWorkingTables()
{
    CreateRecurringTable();
}

bool Tdm::ChooseBudgetFile()
{
    // Replaces any registry made earlier through BudgetFiles(), so start-up and later calls share
    // this one.
    m_budgetFiles = std::make_unique<TBudgetFileRegistry>(*m_storage, messenger());
    if (!m_options.budgetFileOverride.isEmpty()) {
        // a file named by the caller is opened as it is; the registry is read, not changed
        const QString fileName = QFileInfo(m_options.budgetFileOverride).absoluteFilePath();
        m_budgetFiles->LoadBudgetFiles();
        const TBudgetFile *known = m_budgetFiles->GetBudgetFileByFileName(fileName);
        // A file the registry does not know gets an entry with its base name as alias; for example
        // "/data/home.db" gets alias "home". The registry is not saved.
        CurrentBudgetFile = known ? *known : TBudgetFile{fileName, QFileInfo(fileName).completeBaseName()};
        return true;
    }
    // The registry picks the file to load and, when it needs a new file, calls back to create one;
    // without a file CurrentBudgetFile stays empty and start-up ends.
    CurrentBudgetFile = m_budgetFiles->GetBudgetFileToLoad(
        [this](const QString &fileName) { return CreateDataBaseFile(fileName); });
    return CurrentBudgetFile.has_value();
}

bool Tdm::InitData()
{
    // A file that did not open leaves the program running without data until another is chosen.
    LoadDatabase();
    // Kinds and categories are loaded even when the file did not open.
    LoadScheduleTypes();
    LoadCategories();
    return true;
}

bool Tdm::DoBackup(bool mandatory)
{
    if (!CurrentBudgetFile)
        return false;
    // The current transaction id is saved before the dirty check and before the connection closes.
    SaveCurrentTransactionId();
    if (!mandatory && !Dirty)
        return false;
    const bool wasDirty = Dirty;
    // Dirty is cleared and the connection closed before copying, so the backup service copies a
    // file nothing holds open; the caller must reopen afterwards.
    Dirty = false;
    DBConnectionClose();
    m_lastBackupFileName = Backups().MakeBackup(CurrentBudgetFile->FileName, CurrentBudgetFile->Alias);
    // An empty file name means no copy was made.
    if (m_lastBackupFileName.isEmpty()) {
        Dirty = wasDirty; // the changes still have no copy: try again at the end
        return false;
    }
    return true;
}

void Tdm::FreeData()
{
    DBConnectionClose();
}

// --- budget files ---

Database *Tdm::db() const
{
    return m_connection.db();
}

bool Tdm::Connected() const
{
    return m_connection.IsOpen();
}

const TApplicationSchema &Tdm::Schema() const
{
    return ApplicationSchema();
}

TBudgetFileRegistry &Tdm::BudgetFiles()
{
    // Created on first use when start-up did not make one; it needs m_storage, so it works only
    // after DataModuleCreate.
    if (!m_budgetFiles)
        m_budgetFiles = std::make_unique<TBudgetFileRegistry>(*m_storage, messenger());
    return *m_budgetFiles;
}

QString Tdm::GetDBFileName() const
{
    return CurrentBudgetFile ? CurrentBudgetFile->FileName : QString();
}

bool Tdm::LoadDatabase()
{
    if (!CurrentBudgetFile)
        return false;
    // The previous connection is closed first, so every call starts from a closed connection.
    DBConnectionClose();
    RecoverInterruptedReplace(CurrentBudgetFile->FileName);
    m_lastOpenStatus = m_connection.Open(CurrentBudgetFile->FileName, m_options.passwordPrompt);
    // A missing file or a password not given fails without a message. A file that is not a budget
    // file, or any other failure, shows the connection's error text when a messenger exists. Every
    // failure skips the schema check.
    switch (m_lastOpenStatus) {
    case BudgetConnection::OpenStatus::Opened:
        break;
    case BudgetConnection::OpenStatus::FileMissing:
    case BudgetConnection::OpenStatus::PasswordNotGiven:
        return false;
    case BudgetConnection::OpenStatus::NotABudgetFile:
    case BudgetConnection::OpenStatus::Failed:
        if (messenger())
            messenger()->ShowMessage(m_connection.errorText(), MessageIcon::Information);
        return false;
    }
    CheckDatabase();
    return true;
}

void Tdm::CheckDatabase()
{
    if (!Connected())
        return;
    TSQLiteDBSchema checker(*db());
    checker.PerformCheck(Schema());
    // A rebuilt transactions table loses the triggers that keep the month totals.
    PrepareLedgerTables();
}

void Tdm::DBConnectionClose()
{
    m_connection.Close();
}

bool Tdm::CreateDataBaseFile(const QString &filename)
{
    QString error;
    if (CreateBudgetFileWithSchema(filename, &error))
        return true;
    // The engine's error replaces "%s" in text 30002 and the user is asked. Yes throws a
    // DatabaseError with code 0 for the caller to report; No, or no messenger, answers false.
    const QString question = TranslatedText(QStringLiteral("TDM"), 30002).replace(QStringLiteral("%s"), error);
    if (messenger()
        && messenger()->ShowMessage(question, MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No)
               == MessageAnswer::Yes)
        throw DatabaseError(0, error);
    return false;
}

TBackupService &Tdm::Backups()
{
    if (!m_backups)
        m_backups = std::make_unique<TBackupService>(*m_storage);
    return *m_backups;
}

void Tdm::ReadBackupSettings(bool forceRead)
{
    Backups().ReadBackupSettings(forceRead);
}

void Tdm::WriteBackupSettings()
{
    Backups().WriteBackupSettings();
}

std::vector<TBackupCopy> Tdm::BackupCopies()
{
    return Backups().ListBackupCopies();
}

bool Tdm::CompactDatabase()
{
    // The global scope operator selects the free function of the same name rather than this
    // member.
    return ::CompactDatabase(m_connection, messenger());
}

bool Tdm::SetDBPassword(const QString &newpass)
{
    // The rewritten file holds the same data: the automatic backup is due exactly as before.
    return ::SetDBPassword(m_connection, newpass, messenger());
}

bool Tdm::RestoreDatabase(const QString &aBackup, const QString &aDBFileName)
{
    return ::RestoreDatabase(m_connection, aBackup, aDBFileName);
}

bool Tdm::SaveDatabaseCopyTo(const QString &aFileName)
{
    // A budget file must be in use; its file name is handed over with the target name.
    if (!CurrentBudgetFile)
        return false;
    return ::SaveDatabaseCopyTo(m_connection, CurrentBudgetFile->FileName, aFileName);
}

void Tdm::ChangeDatabaseTo(const TBudgetFile &B)
{
    // The transaction id is saved while the old file is still open, and the registry stores the
    // new choice before the close. The password held for the old file is then dropped.
    SaveCurrentTransactionId();
    CurrentBudgetFile = B;
    BudgetFiles().SaveBudgetFiles();
    DBConnectionClose();
    m_connection.clearPassword();
}

bool Tdm::AskForDatabase(TBudgetFile &aBudgetFile, int DialogType, const TBudgetFile *edited)
{
    if (!m_options.budgetFileDialog)
        return false;
    if (DialogType == 2) {
        if (aBudgetFile.FileName.isEmpty())
            aBudgetFile.FileName = TBudgetFileRegistry::GetNewBudgetFileName(false);
        if (aBudgetFile.Alias.isEmpty())
            aBudgetFile.Alias = BudgetFiles().GetNewBudgetAlias();
    }
    const BudgetFileCheck check = [this, edited](BudgetFileAction action, const QString &fileName,
                                                 const QString &alias, const QString &backupFile) {
        return BudgetFiles().CheckBudgetFileChoice(edited, action, fileName, alias, backupFile);
    };
    QString backup;
    switch (m_options.budgetFileDialog->GetBudgetFile(DialogType, aBudgetFile.FileName, aBudgetFile.Alias, backup,
                                                      check)) {
    case BudgetFileAction::Create:
        return CreateDataBaseFile(aBudgetFile.FileName);
    case BudgetFileAction::UseExisting:
        // Choosing an existing file succeeds only when that file is actually there.
        return QFileInfo::exists(aBudgetFile.FileName);
    case BudgetFileAction::RestoreFromBackup:
        // The open file is restored through the module's own connection.
        if (IsCurrentBudgetFile(aBudgetFile.FileName))
            return RestoreDatabase(backup, aBudgetFile.FileName);
        {
            // another file than the open one: its restore leaves the open file's connection alone
            BudgetConnection closed;
            return ::RestoreDatabase(closed, backup, aBudgetFile.FileName);
        }
    case BudgetFileAction::Cancelled:
        return false;
    }
    // Reached only for a value outside the enum's cases.
    return false;
}

void Tdm::ForgetCurrentBudgetFile()
{
    // Same order as ChangeDatabaseTo, but without saving the registry.
    SaveCurrentTransactionId();
    CurrentBudgetFile.reset();
    DBConnectionClose();
    m_connection.clearPassword();
}

bool Tdm::IsCurrentBudgetFile(const QString &fileName) const
{
    // False whenever no file is in use.
    return CurrentBudgetFile && IsSameFile(fileName, CurrentBudgetFile->FileName);
}

bool Tdm::MoveBudgetFileToTrash(const QString &fileName)
{
    return MoveToTrash(fileName);
}

QVariant Tdm::GetOne(const QString &sql, const QVariantList &params, const QString &aFieldName) const
{
    return ::GetOne(db(), sql, params, aFieldName);
}

QDate Tdm::GetOneDate(const QString &sql, const QVariantList &params, const QString &aFieldName) const
{
    return ::GetOneDate(db(), sql, params, aFieldName);
}

QVariant Tdm::GetOneField(const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName) const
{
    return ::GetOneField(db(), aTable, IdName, Id, aFieldName);
}

QDate Tdm::GetOneDateField(const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName) const
{
    return ::GetOneDateField(db(), aTable, IdName, Id, aFieldName);
}

QVariant Tdm::GetOnePrepare(const QString &sql, const QDate &FromDate, const QDate &ToDate,
                            const QString &aFieldName) const
{
    return ::GetOnePrepare(db(), sql, FromDate, ToDate, aFieldName);
}

std::unique_ptr<Statement> Tdm::GetTable(const QString &aTable) const
{
    return ::GetTable(db(), aTable);
}

// --- statement import ---

TCategoryImportPatterns &Tdm::CategoryImportPatterns()
{
    // Created on first use. The patterns ask db() at every read, so they follow a later change of
    // file, and report writes through MarkFileChanged, which sets Dirty.
    if (!m_importPatterns) {
        m_importPatterns = std::make_unique<TCategoryImportPatterns>(
            LedgerContext{[this] { return db(); }, [this] { MarkFileChanged(); }});
    }
    return *m_importPatterns;
}

void Tdm::LoadCategoryImportPatterns()
{
    CategoryImportPatterns().LoadCategoryImportPatterns();
}
