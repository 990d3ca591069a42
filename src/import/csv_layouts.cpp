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
    const QByteArray hash = QCryptographicHash::hash(names.join(u'|').toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("CsvLayouts\\") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

bool RememberedChargesPositive(const SettingsStore &settings, const QStringList &columns)
{
    return settings.readString(layoutKey(columns)) == u"charges";
}

void RememberChargesPositive(SettingsStore &settings, const QStringList &columns, bool charges)
{
    const QString key = layoutKey(columns);
    if (charges)
        settings.writeString(key, QStringLiteral("charges"));
    else if (settings.valueStored(key))
        settings.deleteValue(key);
}
