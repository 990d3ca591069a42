/*
 * Holds the INI settings in memory as sections of key/value entries, kept in the order they were
 * first seen or written. The constructor loads the file once. Each write changes memory through
 * set or remove and then calls changed(), which saves the whole content through WritePrivateFile.
 * A Batch raises m_batchDepth so that changed() only marks m_pending, and the last Batch to end
 * saves once. A file that existed but could not be read sets m_unreadable, and from then on every
 * save is refused.
 */
#include "store/settings_store.h"

#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SettingsStore::SettingsStore(QString fileName, QString defaultSection)
    : m_fileName(std::move(fileName))
    , m_defaultSection(std::move(defaultSection))
{
    load();
}

SettingsStore::Batch::~Batch()
{
    // Nested batches save only when the outermost one ends, and only if a write happened inside
    // them.
    if (--m_store.m_batchDepth == 0 && m_store.m_pending)
        m_store.flush();
}

void SettingsStore::load()
{
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    // A missing file leaves m_unreadable false, so the first save creates the file.
    if (!file.exists())
        return;
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    // Settings that could not be read must not be replaced by the few written in this run: the
    // registry and the backup settings would be lost with them.
    m_unreadable = file.error() != QFileDevice::NoError || !file.isOpen();
    if (!m_unreadable)
        parse(content);
}

void SettingsStore::parse(const QByteArray &content)
{
    // Clearing first makes parse replace what memory holds instead of merging into it.
    m_sections.clear();
    QString text = QString::fromUtf8(content);
    // A UTF-8 byte order mark is dropped, or the first section header would not start with '['.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    // Splitting on '\n' alone works for CRLF files too, since trimming removes the '\r'.
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A header repeated later in the file reuses the section that already exists, so the
            // two merge.
            current = &sectionFor(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // When eq is negative the line has no '='; when eq is zero the key is empty, as in "=x".
        if (eq <= 0 || current == nullptr)
            continue; // lines before any section or without a key are not settings
        const QString key = line.left(eq).trimmed().toString();
        // The value is not trimmed after '=': "Suffix= .bak" keeps the leading space.
        const QString value = line.mid(eq + 1).toString();
        auto it = std::find_if(current->entries.begin(), current->entries.end(),
                               [&](const Entry &e) { return sameName(e.key, key); });
        if (it == current->entries.end())
            current->entries.push_back({key, value});
        else
            it->value = value; // a later duplicate wins, as a re-read file would show
    }
}

bool SettingsStore::flush()
{
    // m_pending is cleared even when nothing is written, so an ending Batch does not try again.
    m_pending = false;
    if (m_fileName.isEmpty() || m_unreadable)
        return false; // settings held in memory only
    const QFileInfo info(m_fileName);
    QDir().mkpath(info.absolutePath());
    return WritePrivateFile(m_fileName, serialize());
}

QByteArray SettingsStore::serialize() const
{
    QString text;
    for (const Section &s : m_sections) {
        // Sections without entries are left out, so a list emptied by removal vanishes from the
        // file.
        if (s.entries.empty())
            continue;
        text += u'[' + s.name + u"]\n";
        for (const Entry &e : s.entries)
            text += e.key + u'=' + e.value + u'\n';
        text += u'\n';
    }
    return text.toUtf8();
}

void SettingsStore::changed()
{
    if (m_batchDepth > 0) {
        m_pending = true;
        return;
    }
    flush();
}

void SettingsStore::splitPath(const QString &path, QString &section, QString &key) const
{
    // The last backslash splits the path: "A\B\C" becomes section "A\B" and key "C", which is how
    // list paths address their items.
    const qsizetype slash = path.lastIndexOf(u'\\');
    if (slash < 0) {
        section = m_defaultSection;
        key = path;
        return;
    }
    section = path.left(slash);
    key = path.mid(slash + 1);
}

const SettingsStore::Entry *SettingsStore::find(const QString &section, const QString &key) const
{
    for (const Section &s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &e : s.entries) {
            if (sameName(e.key, key))
                return &e;
        }
    }
    return nullptr;
}

SettingsStore::Section &SettingsStore::sectionFor(const QString &name)
{
    auto it = std::find_if(m_sections.begin(), m_sections.end(),
                           [&](const Section &s) { return sameName(s.name, name); });
    if (it != m_sections.end())
        return *it;
    m_sections.push_back({name, {}});
    return m_sections.back();
}

void SettingsStore::set(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionFor(section);
    auto it = std::find_if(s.entries.begin(), s.entries.end(),
                           [&](const Entry &e) { return sameName(e.key, key); });
    if (it == s.entries.end())
        s.entries.push_back({key, value});
    else
        it->value = value;
}

bool SettingsStore::remove(const QString &section, const QString &key)
{
    for (Section &s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        const auto before = s.entries.size();
        // Removes every entry of that key, then returns; the section names are unique because
        // sectionFor reuses an existing section.
        std::erase_if(s.entries, [&](const Entry &e) { return sameName(e.key, key); });
        return s.entries.size() != before;
    }
    return false;
}

QString SettingsStore::readString(const QString &path, const QString &defaultValue) const
{
    QString section, key;
    splitPath(path, section, key);
    const Entry *e = find(section, key);
    return e ? e->value : defaultValue;
}

int SettingsStore::readInteger(const QString &path, int defaultValue) const
{
    bool ok = false;
    // A missing value reads as an empty string, which fails toInt, so the default is returned.
    const int value = readString(path).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsStore::parseBoolean(const QString &text, bool defaultValue)
{
    // Case and surrounding spaces are ignored: " yes " reads true, while "1" gives the default.
    const QString t = text.trimmed().toUpper();
    if (t == u"TRUE" || t == u"YES" || t == u"Y")
        return true;
    if (t == u"FALSE" || t == u"NO" || t == u"N")
        return false;
    return defaultValue;
}

bool SettingsStore::readBoolean(const QString &path, bool defaultValue) const
{
    return parseBoolean(readString(path), defaultValue);
}

double SettingsStore::readFloat(const QString &path, double defaultValue) const
{
    bool ok = false;
    const double value = readString(path).trimmed().toDouble(&ok);
    return ok ? value : defaultValue;
}

int SettingsStore::listCount(const QString &path) const
{
    // The items are entries of the list's own section, so a damaged Count (say 2000000000)
    // never makes a list longer than that section.
    const auto section = std::find_if(m_sections.begin(), m_sections.end(),
                                      [&](const Section &s) { return sameName(s.name, path); });
    if (section == m_sections.end())
        return 0;
    const int count = readInteger(path + QStringLiteral("\\Count"), 0);
    // Count itself is one of the section's entries. With Count=5 in a section of 3 entries, 3 is
    // returned and "Item2" reads empty.
    return int(std::min<qsizetype>(count, qsizetype(section->entries.size())));
}

QStringList SettingsStore::readStringList(const QString &path, const QString &itemName) const
{
    QStringList list;
    const int count = listCount(path);
    for (int i = 0; i < count; ++i)
        list << readString(path + u'\\' + itemName + QString::number(i));
    return list;
}

void SettingsStore::writeString(const QString &path, const QString &value)
{
    QString section, key;
    splitPath(path, section, key);
    // Values are single lines in the file.
    QString clean = value;
    // parse reads one line per entry, so "a\nb" is stored as "a b".
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    set(section, key, clean);
    changed();
}

void SettingsStore::writeInteger(const QString &path, int value)
{
    writeString(path, QString::number(value));
}

void SettingsStore::writeBoolean(const QString &path, bool value)
{
    writeString(path, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void SettingsStore::writeFloat(const QString &path, double value)
{
    // Seventeen significant digits are enough for every double to read back as the same value.
    writeString(path, QString::number(value, 'g', 17));
}

void SettingsStore::writeStringList(const QString &path, const QStringList &list, const QString &itemName)
{
    const int oldCount = listCount(path);
    // With an old count of 5 and a new list of 2, this removes Item2 through Item4.
    for (int i = list.size(); i < oldCount; ++i)
        remove(path, itemName + QString::number(i));
    set(path, QStringLiteral("Count"), QString::number(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        QString clean = list.at(i);
        clean.replace(u'\r', u' ').replace(u'\n', u' ');
        set(path, itemName + QString::number(i), clean);
    }
    // The items go through set, so the whole list is saved once, not once per item.
    changed();
}

bool SettingsStore::valueStored(const QString &path) const
{
    QString section, key;
    splitPath(path, section, key);
    return find(section, key) != nullptr;
}

void SettingsStore::deleteValue(const QString &path)
{
    QString section, key;
    splitPath(path, section, key);
    // Nothing is saved when the key was absent.
    if (remove(section, key))
        changed();
}

void SettingsStore::deleteSection(const QString &section)
{
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section &s) { return sameName(s.name, section); });
    if (m_sections.size() != before)
        changed();
}
