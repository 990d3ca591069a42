#include "i18n/translator.h"

#include <QFile>
#include <QHash>

namespace {

// section (upper case) -> id -> text
using Catalogue = QHash<QString, QHash<int, QString>>;

Catalogue loadCatalogue(const QString &resource)
{
    Catalogue catalogue;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return catalogue;
    QString section;
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).toString().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        bool ok = false;
        const int id = eq > 0 ? line.left(eq).trimmed().toInt(&ok) : 0;
        if (ok && !section.isEmpty())
            catalogue[section].insert(id, line.mid(eq + 1).trimmed().toString());
    }
    return catalogue;
}

} // namespace

QString TranslatedText(const QString &section, int id)
{
    static const Catalogue english = loadCatalogue(QStringLiteral(":/lang/en.lng"));
    return english.value(section.toUpper()).value(id);
}
