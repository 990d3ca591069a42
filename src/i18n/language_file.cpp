/*
 * Parses a language file's text into named sections and id-to-text entries. The constructor walks
 * the lines once and starts a new section at each line holding "[". For each section it keeps the
 * raw lines, and for the first section of each name it also builds a lookup table with parseEntry.
 * Lookups by name ignore letter case and fall back to the default section when the name is absent.
 */
#include "i18n/language_file.h"

const QString LanguageFileContent::DefaultSectionName = QStringLiteral("---default---");

LanguageFileContent::LanguageFileContent(const QStringList &lines)
{
    QString current = DefaultSectionName;
    QStringList currentLines;
    // Ends the section being collected. A section with no lines is dropped. A repeated name adds
    // its raw lines to m_sections but leaves the lookup table of the first occurrence untouched.
    const auto close = [&] {
        if (currentLines.isEmpty())
            return;
        // Keys are upper-cased so that entriesFor finds "tfmmain" under "TfmMain".
        const QString key = current.toUpper();
        if (!m_entries.contains(key)) {
            QHash<int, QString> entries;
            for (const QString &line : std::as_const(currentLines)) {
                const Entry e = parseEntry(line);
                // a later line for the same id wins, as it does when a window applies them in order
                entries.insert(e.id, e.text);
            }
            m_entries.insert(key, entries);
        }
        m_sections.append({current, currentLines});
        currentLines.clear();
    };

    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype open = line.indexOf(u'[');
        if (open >= 0) {
            // The lines gathered so far belong to the previous name, so they are closed before
            // `current` changes.
            close();
            const qsizetype end = line.indexOf(u']', open + 1);
            // "[TfmMain] x" gives the name "TfmMain", and so does "[TfmMain" with no "]".
            current = end < 0 ? line.mid(open + 1) : line.mid(open + 1, end - open - 1);
            continue;
        }
        currentLines.append(line);
    }
    // The last section has no following header to close it.
    close();
}

QStringList LanguageFileContent::splitLines(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    // QString::fromUtf8 keeps a byte-order mark as U+FEFF, which would otherwise become part of
    // the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        // After splitting on "\n", files with CR-LF line ends leave a "\r" on each line; it is
        // removed so the raw section lines carry no trailing "\r".
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

LanguageFileContent LanguageFileContent::fromUtf8(const QByteArray &data)
{
    return LanguageFileContent(splitLines(data));
}

QString LanguageFileContent::trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to U+0020 counts as blank, so tabs and "\r" go too: " x\t" becomes "x".
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

LanguageFileContent::Entry LanguageFileContent::parseEntry(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    // A line without "=" gives id 0 and an empty text.
    if (eq < 0)
        return {};
    bool ok = false;
    // toInt fails on "12a" or an empty id, and `ok` turns that into id 0; "  7 = Hi " gives {7,
    // "Hi"}.
    const int id = trimBlanksAndControls(line.left(eq)).toInt(&ok);
    return {ok ? id : 0, trimBlanksAndControls(line.mid(eq + 1))};
}

const QHash<int, QString> *LanguageFileContent::entriesFor(const QString &name) const
{
    auto it = m_entries.constFind(name.toUpper());
    if (it == m_entries.constEnd())
        it = m_entries.constFind(DefaultSectionName.toUpper());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QStringList LanguageFileContent::sectionLines(const QString &name) const
{
    // Tries the exact name first, then the default section, each time taking the first match in
    // file order.
    for (const QString &wanted : {name, DefaultSectionName}) {
        for (const Section &s : m_sections) {
            if (s.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return s.lines;
        }
    }
    return {};
}

QString LanguageFileContent::text(const QString &section, int id, bool *found) const
{
    const QHash<int, QString> *entries = entriesFor(section);
    // The default-constructed iterator is never dereferenced, because `hit` is false whenever
    // entries is null.
    const auto it = entries ? entries->constFind(id) : QHash<int, QString>::const_iterator();
    const bool hit = entries && it != entries->constEnd();
    if (found)
        *found = hit;
    return hit ? it.value() : QString();
}
