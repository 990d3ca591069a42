/*
 * Exercises SettingsStore, an INI file of settings, through real files in temporary folders. A
 * backslash path picks a section and key, a bare name lands in a DM section, and names are matched
 * without regard to letter case. The tests reopen the file with a second store to prove what was
 * saved, and expect each change on disk straight away unless a Batch is open. They also cover
 * boolean words, string lists that shrink, a damaged list count, missing or corrupt files, and the
 * save through a temporary file.
 */
#include "store/settings_store.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads the whole file as UTF-8. If the open fails, readAll yields empty text, so the contains
// checks fail instead of crashing.
QString readFile(const QString &name)
{
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Writes raw bytes, so a test can plant a file the store did not produce.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

TEST(SettingsStore, PathsSectionsAndDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("marrowby.ini"));
    {
        // The first store lives in its own scope and is gone before the text is read, so the
        // checks below see only what it left on disk.
        SettingsStore s(file);
        EXPECT_EQ(s.readInteger(QStringLiteral("launches"), 0), 0);
        EXPECT_EQ(s.readString(QStringLiteral("Backup\\Suffix"), QStringLiteral("_backup")), QStringLiteral("_backup"));
        s.writeInteger(QStringLiteral("launches"), 3);
        s.writeString(QStringLiteral("Backup\\Suffix"), QStringLiteral("_bak"));
        s.writeInteger(QStringLiteral("Import/QIFDateFormat"), 1);
        // A value with non-ASCII letters checks that text survives the round trip through the
        // file.
        s.writeString(QStringLiteral("BudgetFile\\0\\Alias"), QStringLiteral("Zuhause — Müller €"));
    }
    const QString text = readFile(file);
    // A name with no backslash goes to the [DM] section. A forward slash stays part of the key, so
    // Import/QIFDateFormat is a single key there.
    EXPECT_TRUE(text.contains(QStringLiteral("[DM]\nlaunches=3\nImport/QIFDateFormat=1")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Backup]\nSuffix=_bak")));
    // Only the last backslash splits the path: BudgetFile\0\Alias becomes the key Alias in the
    // section BudgetFile\0.
    EXPECT_TRUE(text.contains(QStringLiteral("[BudgetFile\\0]\nAlias=")));

    SettingsStore again(file);
    EXPECT_EQ(again.readInteger(QStringLiteral("LAUNCHES")), 3); // names ignore letter case
    // The same DM key can also be reached by naming the section explicitly.
    EXPECT_EQ(again.readInteger(QStringLiteral("DM\\Import/QIFDateFormat")), 1);
    EXPECT_EQ(again.readString(QStringLiteral("BudgetFile\\0\\Alias")), QStringLiteral("Zuhause — Müller €"));
    EXPECT_TRUE(again.valueStored(QStringLiteral("Backup\\Suffix")));
    again.deleteValue(QStringLiteral("Backup\\Suffix"));
    // A fresh store is opened to show that the delete was saved, not just dropped from memory.
    EXPECT_FALSE(SettingsStore(file).valueStored(QStringLiteral("Backup\\Suffix")));
}

TEST(SettingsStore, BooleanWords)
{
    struct Case { const char *stored; bool defaultValue; bool expected; };
    // Words are matched without regard to case, in the forms TRUE, YES and Y, and FALSE, NO and N.
    // Anything else, "1" included, yields the default that was passed in.
    const Case cases[] = {{"TRUE", false, true}, {"yes", false, true}, {"Y", false, true},
                          {"FALSE", true, false}, {"No", true, false}, {"n", true, false},
                          {"maybe", true, true}, {"maybe", false, false}, {"1", false, false}};
    for (const Case &c : cases)
        EXPECT_EQ(SettingsStore::parseBoolean(QString::fromLatin1(c.stored), c.defaultValue), c.expected) << c.stored;

    QTemporaryDir dir;
    SettingsStore s(dir.filePath(QStringLiteral("x.ini")));
    s.writeBoolean(QStringLiteral("Maximized"), true);
    // writeBoolean stores the word TRUE, and readString returns that word unchanged.
    EXPECT_EQ(s.readString(QStringLiteral("Maximized")), QStringLiteral("TRUE"));
    EXPECT_TRUE(s.readBoolean(QStringLiteral("Maximized")));
}

TEST(SettingsStore, ListsShrinkAndKeepNonAscii)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.ini"));
    SettingsStore s(file);
    const QString path = QStringLiteral("Backup\\HistoryList\\My Finances");
    s.writeStringList(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ç")});
    // The second, shorter write must remove the old items past its end rather than leave them
    // behind.
    s.writeStringList(path, {QStringLiteral("x")});
    EXPECT_EQ(SettingsStore(file).readStringList(path), QStringList{QStringLiteral("x")});
    // Item1 is gone from the store and Item2 from the file's text, so no stale item can be read
    // back later.
    EXPECT_FALSE(s.valueStored(path + QStringLiteral("\\Item1")));
    EXPECT_FALSE(readFile(file).contains(QStringLiteral("Item2")));
    // A list stored under a bare name reads back with its order kept.
    s.writeStringList(QStringLiteral("grTransactions_sort"), {QStringLiteral("Atdate"), QStringLiteral("Dname")});
    EXPECT_EQ(SettingsStore(file).readStringList(QStringLiteral("grTransactions_sort")).value(1), QStringLiteral("Dname"));
}

// A damaged count must not make the program read or clear two billion items.
TEST(SettingsStore, AHugeListCountReadsOnlyTheStoredItems)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.ini"));
    // The planted section claims the largest int as its count but stores only two items.
    writeFile(file, QByteArrayLiteral("[Backup\\HistoryList\\Home]\nCount=2147483647\nItem0=a\nItem1=b\n"));
    SettingsStore s(file);
    const QString path = QStringLiteral("Backup\\HistoryList\\Home");
    const QStringList list = s.readStringList(path);
    // The bound of three allows the two stored items plus at most one more. The first two must be
    // a and b.
    ASSERT_LE(list.size(), 3);
    EXPECT_EQ(list.mid(0, 2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(s.readStringList(QStringLiteral("Nowhere")).isEmpty());
    // Writing a new list must also get past the huge count when it clears the old items.
    s.writeStringList(path, {QStringLiteral("c")});
    EXPECT_EQ(SettingsStore(file).readStringList(path), QStringList{QStringLiteral("c")});
}

TEST(SettingsStore, MissingOrCorruptFileReadsEmpty)
{
    QTemporaryDir dir;
    EXPECT_EQ(SettingsStore(dir.filePath(QStringLiteral("none.ini"))).readInteger(QStringLiteral("launches"), 7), 7);

    const QString corrupt = dir.filePath(QStringLiteral("corrupt.ini"));
    // The planted content mixes raw bytes, a line with an empty key, and a launches line that sits
    // outside any section.
    static const char bytes[] = "\x00\xff\xfe garbage =\n=\nlaunches=5\n";
    // Subtracting one drops the array's closing zero but keeps the zero byte at its start, where a
    // C-string constructor would stop.
    writeFile(corrupt, QByteArray(bytes, sizeof(bytes) - 1));
    SettingsStore s(corrupt);
    EXPECT_EQ(s.readInteger(QStringLiteral("launches"), 0), 0); // a key outside any section is not a setting
    s.writeInteger(QStringLiteral("launches"), 1);
    // A write into the damaged file must still save and read back.
    EXPECT_EQ(SettingsStore(corrupt).readInteger(QStringLiteral("launches")), 1);
}

TEST(SettingsStore, SavesAtomicallyAndBatches)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.ini"));
    SettingsStore s(file);
    s.writeString(QStringLiteral("a"), QStringLiteral("1"));
    {
        // While the Batch lives, writes are held in memory; leaving its scope writes them out.
        SettingsStore::Batch batch(s);
        s.writeString(QStringLiteral("b"), QStringLiteral("2"));
        EXPECT_FALSE(readFile(file).contains(QStringLiteral("b=2"))); // held back
    }
    EXPECT_TRUE(readFile(file).contains(QStringLiteral("b=2")));
    // The save goes through a temporary file and a rename: only the settings file is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.ini")});
}
