#pragma once

#include "model/user_interaction.h"
#include "model/business_model.h"

#include <functional>
#include <vector>

class SettingsStore;

// The budget files the user knows, each under an alias, and the mark of the default one, kept in
// the settings: "DBFiles\Count", "BudgetFile\<index>\FileName" and "...\Alias", "DM\DB".
class TBudgetFileRegistry
{
public:
    // A failed save is told through `messenger` when one is given.
    explicit TBudgetFileRegistry(SettingsStore &storage, IMessenger *messenger = nullptr);

    // Reads the registry; entries without a file name are dropped.
    bool LoadBudgetFiles();
    // Writes every entry at its index, then the count; sections of higher indexes left by a
    // longer registry stay and are ignored. False, and told, when the settings were not saved.
    bool SaveBudgetFiles();

    std::vector<TBudgetFile> &GetBudgetFileList() { return m_files; }
    const std::vector<TBudgetFile> &GetBudgetFileList() const { return m_files; }
    const TBudgetFile *GetBudgetFileByIndex(int index) const;
    // First entry with exactly this alias (letter case counts), other than skipB.
    const TBudgetFile *GetBudgetFileByAlias(const QString &aAlias, const TBudgetFile *skipB = nullptr) const;
    const TBudgetFile *GetBudgetFileByFileName(const QString &aFileName, const TBudgetFile *skipB = nullptr) const;
    bool IsBudgetFileAliasExists(const QString &aAlias, const TBudgetFile *B = nullptr) const;
    bool IsBudgetFileFileNameExists(const QString &aFileName, const TBudgetFile *B = nullptr) const;

    QString GetDefaultBudgetFileName();
    bool SetDefaultBudgetFileName(const TBudgetFile *B);
    bool IsBudgetFileDefault(const TBudgetFile &B) const;
    const QString &CurrentDefaultFileName() const { return m_currentDefault; }

    // "My Finances", or "My Finances <n>" with n counted in one pass over the registry's order.
    QString GetNewBudgetAlias() const;
    // The data folder's "marrowby.tlwf", or the first "marrowby<n>.tlwf" not taken (neither as
    // ".tlwf" nor as ".mdb"); with grabExistingOne always "marrowby.tlwf".
    static QString GetNewBudgetFileName(bool grabExistingOne);

    // The file to open at start: the default file when it exists (registered on the way when it
    // was not), else the data folder's "marrowby.tlwf", created with `createFile` when missing,
    // registered and made the default.
    TBudgetFile GetBudgetFileToLoad(const std::function<bool(const QString &)> &createFile);

    // Judges an answer of the budget file dialog for a new entry or for `edited` (whose own alias
    // and file name do not count as used). Names are compared exactly, as they are stored.
    BudgetFileRefusal CheckBudgetFileChoice(const TBudgetFile *edited, BudgetFileAction action,
                                            const QString &fileName, const QString &alias,
                                            const QString &backupFile) const;

private:
    bool saved(bool ok) const;

    SettingsStore &m_storage;
    IMessenger *m_messenger = nullptr;
    std::vector<TBudgetFile> m_files;
    QString m_currentDefault;
};

// The text id (section "TfmWelcome") that tells the user about a refusal; 0 for None.
int BudgetFileRefusalTextId(BudgetFileRefusal refusal);
