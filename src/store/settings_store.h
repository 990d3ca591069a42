#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The settings file: one UTF-8 INI file addressed by backslash paths.
//
// "Backup\Suffix" is key "Suffix" of section "Backup"; a path without a backslash lives in
// the default section. Section and key names compare without regard to letter case. A string
// list under a path is the section named by the whole path, with "Count" and "Item0", "Item1"...
// Every write is saved at once by writing a temporary file and renaming it over the old one, so
// a crash leaves either the old or the new file. A missing file reads as empty; a file that
// exists but cannot be read reads as empty too and is never written over (every save fails); a
// store made without a file name holds its settings in memory only.
class SettingsStore
{
public:
    explicit SettingsStore(QString fileName, QString defaultSection = QStringLiteral("DM"));

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &path, const QString &defaultValue = {}) const;
    int readInteger(const QString &path, int defaultValue = 0) const;
    bool readBoolean(const QString &path, bool defaultValue = false) const;
    double readFloat(const QString &path, double defaultValue = 0.0) const;
    // Items "Item0".."Item<Count-1>" of the section named by `path`; missing items read empty.
    QStringList readStringList(const QString &path, const QString &itemName = QStringLiteral("Item")) const;

    void writeString(const QString &path, const QString &value);
    void writeInteger(const QString &path, int value);
    void writeBoolean(const QString &path, bool value);
    void writeFloat(const QString &path, double value);
    // Writes "Count" and the items; items beyond the new count are removed.
    void writeStringList(const QString &path, const QStringList &list,
                         const QString &itemName = QStringLiteral("Item"));

    bool valueStored(const QString &path) const;
    void deleteValue(const QString &path);
    // Removes a whole section (a list) with every key in it.
    void deleteSection(const QString &section);

    // Saves now. Writes save by themselves; this is for the end of a batch. False when the
    // settings were not written (the file could not be read at start, or not be written).
    bool flush();
    // The file exists but could not be read: nothing will be saved to it.
    bool unreadable() const { return m_unreadable; }

    // Holds saving back until the batch ends, for many writes in a row (closing a window).
    class Batch
    {
    public:
        explicit Batch(SettingsStore &store) : m_store(store) { ++m_store.m_batchDepth; }
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsStore &m_store;
    };

    static bool parseBoolean(const QString &text, bool defaultValue);
    // Replaces the settings held in memory with those of INI file content (as the constructor
    // reads the file); nothing is saved.
    void parse(const QByteArray &content);
    // The INI file content of the settings held in memory, as a save writes it.
    QByteArray serialize() const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    void load();
    void changed();
    void splitPath(const QString &path, QString &section, QString &key) const;
    const Entry *find(const QString &section, const QString &key) const;
    // "Count" of the list under path, at most the number of entries its section holds.
    int listCount(const QString &path) const;
    Section &sectionFor(const QString &name);
    void set(const QString &section, const QString &key, const QString &value);
    bool remove(const QString &section, const QString &key);

    QString m_fileName;
    QString m_defaultSection;
    std::vector<Section> m_sections;
    int m_batchDepth = 0;
    bool m_pending = false;
    bool m_unreadable = false;
};
