#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a language file, grouped into sections.
//
// A line holding "[" anywhere starts a section named by the text between the first "[" and the
// next "]" (or the end of the line). Lines before the first header belong to the section
// "---default---"; empty lines are dropped. Inside a section an entry is "id = text": the id is
// the trimmed text before the first "=" read as a whole number (0 when it is not one), the text is
// everything after it with blanks and control characters cut off both ends.
class LanguageFileContent
{
public:
    static const QString DefaultSectionName; // "---default---"

    struct Section {
        QString name;
        QStringList lines; // the raw entry lines, in file order
    };

    struct Entry {
        int id = 0;
        QString text;
    };

    LanguageFileContent() = default;
    // Groups the lines; a section that occurs twice gives two sections, a section without entry
    // lines gives none.
    explicit LanguageFileContent(const QStringList &lines);
    // Splits UTF-8 file content into lines (a leading byte-order mark is dropped) and groups them.
    static LanguageFileContent fromUtf8(const QByteArray &data);
    static QStringList splitLines(const QByteArray &data);

    static Entry parseEntry(const QString &line);
    // Cuts characters up to and including the blank off both ends, as the file format requires.
    static QString trimBlanksAndControls(const QString &text);

    bool isEmpty() const { return m_sections.isEmpty(); }
    const QList<Section> &sections() const { return m_sections; }

    // The lines of the first section with that name (letter case ignored); the lines of
    // "---default---" when there is no such section; none otherwise.
    QStringList sectionLines(const QString &name) const;
    // One text by section and id, under the same rule; `found` tells an empty text from none.
    QString text(const QString &section, int id, bool *found = nullptr) const;

private:
    const QHash<int, QString> *entriesFor(const QString &name) const;

    QList<Section> m_sections;
    // upper-cased section name -> id -> text, for the first section of each name
    QHash<QString, QHash<int, QString>> m_entries;
};
