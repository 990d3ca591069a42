#pragma once

#include "app/settings_store.h"
#include "app/user_interaction.h"
#include "recurring/schedule_kinds.h"
#include "i18n/translator.h"

#include "model/business_model.h"
#include "store/budget_connection.h"

#include <QString>

#include <memory>
#include <optional>

class Database;
class TApplicationSchema;
class TBudgetFileRegistry;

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

private:
    QHash<int, QString> m_tdmTexts;

    Options m_options;
    std::unique_ptr<SettingsStore> m_storage;
    bool m_created = false;
    bool m_destroyed = false;
    ScheduleKinds m_scheduleKinds;

    // --- budget files ---
    BudgetConnection m_connection;
    std::unique_ptr<TBudgetFileRegistry> m_budgetFiles;
    BudgetConnection::OpenStatus m_lastOpenStatus = BudgetConnection::OpenStatus::FileMissing;
};
