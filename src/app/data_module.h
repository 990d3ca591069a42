#pragma once

#include "app/settings_store.h"
#include "app/user_interaction.h"
#include "recurring/schedule_kinds.h"
#include "i18n/translator.h"

#include <QString>

#include <memory>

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

private:
    QHash<int, QString> m_tdmTexts;

    Options m_options;
    std::unique_ptr<SettingsStore> m_storage;
    bool m_created = false;
    bool m_destroyed = false;
    ScheduleKinds m_scheduleKinds;
};
