/*
 * Keeps the list of known budget files and the default file's name in the settings store, and
 * judges the budget file dialog's answers against that list. LoadBudgetFiles fills the in-memory
 * list from indexed settings keys and SaveBudgetFiles writes it back in a batch. Lookups and the
 * used-name checks share one skip-by-address rule, so an edited entry does not collide with
 * itself. GetBudgetFileToLoad ties these together at start: it reads the default, loads the list,
 * and registers, saves and marks a file when needed.
 */
#include "store/budget_registry.h"

#include "i18n/translator.h"
#include "store/app_paths.h"
#include "store/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Holds the entry count; entries at or beyond this index are never read.
const QString kCount = QStringLiteral("DBFiles\\Count");
// Key of the default file's name, shared by the Get, Set and IsBudgetFileDefault methods.
const QString kDefault = QStringLiteral("DB");

// For example, index 2 and "Alias" give "BudgetFile\2\Alias".
QString entryPath(int index, const QString &key)
{
    return QStringLiteral("BudgetFile\\%1\\").arg(index) + key;
}

} // namespace

TBudgetFileRegistry::TBudgetFileRegistry(SettingsStore &storage, IMessenger *messenger)
    : m_storage(storage)
    , m_messenger(messenger)
{
}

// Passes `ok` through unchanged, so callers can return saved(flush()) directly; only a failure is
// shown, naming the settings file in place of "%s".
bool TBudgetFileRegistry::saved(bool ok) const
{
    if (!ok && m_messenger)
        m_messenger->ShowMessage(TranslatedText(QStringLiteral("TDM"), 30047)
                                     .replace(QStringLiteral("%s"), QDir::toNativeSeparators(m_storage.fileName())),
                                 MessageIcon::Error);
    return ok;
}

bool TBudgetFileRegistry::LoadBudgetFiles()
{
    m_files.clear();
    // A missing count reads as 0, which gives an empty list.
    const int count = m_storage.readInteger(kCount, 0);
    for (int i = 0; i < count; ++i) {
        TBudgetFile entry;
        entry.FileName = m_storage.readString(entryPath(i, QStringLiteral("FileName")));
        // An entry without a stored alias gets "File<i>" from its stored index.
        entry.Alias = m_storage.readString(entryPath(i, QStringLiteral("Alias")), QStringLiteral("File%1").arg(i));
        // Dropped entries close up the list, so the next save writes the remaining entries at new,
        // consecutive indexes.
        if (!entry.FileName.isEmpty())
            m_files.push_back(entry);
    }
    return true;
}

bool TBudgetFileRegistry::SaveBudgetFiles()
{
    // The writes are grouped until flush; only flush's result decides whether the save is reported
    // as failed.
    SettingsStore::Batch batch(m_storage);
    for (int i = 0; i < int(m_files.size()); ++i) {
        m_storage.writeString(entryPath(i, QStringLiteral("FileName")), m_files[i].FileName);
        m_storage.writeString(entryPath(i, QStringLiteral("Alias")), m_files[i].Alias);
    }
    m_storage.writeInteger(kCount, int(m_files.size()));
    return saved(m_storage.flush());
}

const TBudgetFile *TBudgetFileRegistry::GetBudgetFileByIndex(int index) const
{
    // Out-of-range indexes, negative ones included, give null rather than failing.
    return index >= 0 && index < int(m_files.size()) ? &m_files[index] : nullptr;
}

const TBudgetFile *TBudgetFileRegistry::GetBudgetFileByAlias(const QString &aAlias, const TBudgetFile *skipB) const
{
    // skipB is compared by address, so it must point into this list to be skipped.
    for (const TBudgetFile &f : m_files)
        if (&f != skipB && f.Alias == aAlias)
            return &f;
    return nullptr;
}

const TBudgetFile *TBudgetFileRegistry::GetBudgetFileByFileName(const QString &aFileName, const TBudgetFile *skipB) const
{
    for (const TBudgetFile &f : m_files)
        if (&f != skipB && f.FileName == aFileName)
            return &f;
    return nullptr;
}

bool TBudgetFileRegistry::IsBudgetFileAliasExists(const QString &aAlias, const TBudgetFile *B) const
{
    return GetBudgetFileByAlias(aAlias, B) != nullptr;
}

bool TBudgetFileRegistry::IsBudgetFileFileNameExists(const QString &aFileName, const TBudgetFile *B) const
{
    return GetBudgetFileByFileName(aFileName, B) != nullptr;
}

QString TBudgetFileRegistry::GetDefaultBudgetFileName()
{
    // The value read is also cached for CurrentDefaultFileName.
    m_currentDefault = m_storage.readString(kDefault);
    return m_currentDefault;
}

bool TBudgetFileRegistry::SetDefaultBudgetFileName(const TBudgetFile *B)
{
    SettingsStore::Batch batch(m_storage);
    // A null entry removes the default mark instead of storing an empty name.
    if (B)
        m_storage.writeString(kDefault, B->FileName);
    else
        m_storage.deleteValue(kDefault);
    return saved(m_storage.flush());
}

bool TBudgetFileRegistry::IsBudgetFileDefault(const TBudgetFile &B) const
{
    // Without a stored default no entry counts as the default.
    return m_storage.valueStored(kDefault) && B.FileName == m_storage.readString(kDefault);
}

QString TBudgetFileRegistry::GetNewBudgetAlias() const
{
    const QString base = TranslatedText(QStringLiteral("TDM"), 30018);
    // Number 1 is the bare base text; for example, aliases "<base>" then "<base> 2", in that
    // order, give "<base> 3".
    const auto candidate = [&](int n) { return n == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(n); };
    int n = 1;
    for (const TBudgetFile &f : m_files)
        if (f.Alias == candidate(n))
            ++n;
    return candidate(n);
}

QString TBudgetFileRegistry::GetNewBudgetFileName(bool grabExistingOne)
{
    const QString folder = GetDataFolder(ApplicationName(), QStringLiteral("Select a folder to save data file"));
    const auto base = [&](int n) -> QString {
        return folder + QStringLiteral("marrowby") + (n > 1 ? QString::number(n) : QString());
    };
    int number = 1;
    // With grabExistingOne the loop never runs and number stays 1; otherwise, if names 1 to 999
    // are all taken, number ends at 1000.
    for (; number <= 999 && !grabExistingOne; ++number) {
        if (!QFileInfo::exists(base(number) + QStringLiteral(".tlwf"))
            && !QFileInfo::exists(base(number) + QStringLiteral(".mdb")))
            break;
    }
    return base(number) + QStringLiteral(".tlwf");
}

TBudgetFile TBudgetFileRegistry::GetBudgetFileToLoad(const std::function<bool(const QString &)> &createFile)
{
    // The default is read before the list is loaded; LoadBudgetFiles does not touch it.
    const QString defaultFile = GetDefaultBudgetFileName();
    LoadBudgetFiles();
    if (!defaultFile.isEmpty() && QFileInfo::exists(defaultFile)) {
        // A default already in the list is returned as it is, with nothing saved.
        if (const TBudgetFile *known = GetBudgetFileByFileName(defaultFile))
            return *known;
        TBudgetFile entry{defaultFile, GetNewBudgetAlias()};
        m_files.push_back(entry);
        SaveBudgetFiles();
        return entry;
    }
    TBudgetFile entry{GetNewBudgetFileName(true), GetNewBudgetAlias()};
    if (!QFileInfo::exists(entry.FileName) && createFile)
        createFile(entry.FileName);
    m_files.push_back(entry);
    SaveBudgetFiles();
    // The new entry is the last one in the list, so back() marks exactly it as the default.
    SetDefaultBudgetFileName(&m_files.back());
    return entry;
}

BudgetFileRefusal TBudgetFileRegistry::CheckBudgetFileChoice(const TBudgetFile *edited, BudgetFileAction action,
                                                             const QString &fileName, const QString &alias,
                                                             const QString &backupFile) const
{
    // An entry without a name or a file would be dropped at the next start.
    if (alias.isEmpty() || fileName.isEmpty())
        return BudgetFileRefusal::EmptyAliasOrFileName;
    // Checks run in order and the first refusal is returned, so a used alias is reported before a
    // used file name or a file problem.
    if (IsBudgetFileAliasExists(alias, edited))
        return BudgetFileRefusal::AliasUsed;
    if (IsBudgetFileFileNameExists(fileName, edited))
        return BudgetFileRefusal::FileNameUsed;
    const QFileInfo file(fileName);
    switch (action) {
    case BudgetFileAction::Create:
        if (file.exists())
            return BudgetFileRefusal::FileExists;
        if (!file.absoluteDir().exists())
            return BudgetFileRefusal::FolderMissing;
        break;
    case BudgetFileAction::UseExisting:
        if (!file.exists())
            return BudgetFileRefusal::FileMissing;
        break;
    case BudgetFileAction::RestoreFromBackup:
        // Requires a regular file; a folder given as the backup counts as missing.
        if (backupFile.isEmpty() || !QFileInfo(backupFile).isFile())
            return BudgetFileRefusal::BackupMissing;
        break;
    case BudgetFileAction::Cancelled:
        break;
    }
    return BudgetFileRefusal::None;
}

int BudgetFileRefusalTextId(BudgetFileRefusal refusal)
{
    switch (refusal) {
    case BudgetFileRefusal::None:
        return 0;
    case BudgetFileRefusal::EmptyAliasOrFileName:
        return 26001;
    case BudgetFileRefusal::AliasUsed:
        return 26014;
    case BudgetFileRefusal::FileNameUsed:
        return 26015;
    case BudgetFileRefusal::FileExists:
        return 26016;
    case BudgetFileRefusal::FolderMissing:
        return 26018;
    case BudgetFileRefusal::FileMissing:
        return 26017;
    case BudgetFileRefusal::BackupMissing:
        return 26010;
    }
    // Reached only for a value outside the listed refusals.
    return 0;
}
