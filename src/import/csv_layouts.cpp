/*
 * Remembers the user's card-charges sign choice for each CSV header layout in the settings store,
 * under a key derived from the column names.
 */
#include "import/csv_layouts.h"

#include "store/settings_store.h"
#include "import/csv_recogniser.h"

#include <QCryptographicHash>

namespace {

// "CsvLayouts\<hash of the names>": the names themselves may hold anything an INI key cannot.
QString layoutKey(const QStringList &columns)
{
    QStringList names;
    for (const QString &c : columns)
        names.append(CsvColumnRecogniser::NormalisedName(c));
    // Joining with '|' makes ["A B","C"] and ["A","B C"] hash differently ("a b|c" against "a|b
    // c"); the first 16 hex digits of the SHA-1 form the key.
    const QByteArray hash = QCryptographicHash::hash(names.join(u'|').toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("CsvLayouts\\") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

std::optional<bool> RememberedChargesPositive(const SettingsStore &settings, const QStringList &columns)
{
    const QString value = settings.readString(layoutKey(columns));
    if (value == u"charges")
        return true;
    if (value == u"normal")
        return false;
    // Any other stored text, or none, leaves the choice to the recogniser.
    return std::nullopt;
}

void RememberChargesPositive(SettingsStore &settings, const QStringList &columns, bool charges, bool proposed)
{
    const QString key = layoutKey(columns);
    // Only a disagreement is stored; on agreement any stored value is removed, so the layout falls
    // back to the recogniser's proposal.
    if (charges != proposed)
        settings.writeString(key, charges ? QStringLiteral("charges") : QStringLiteral("normal"));
    else if (settings.valueStored(key))
        settings.deleteValue(key);
}
