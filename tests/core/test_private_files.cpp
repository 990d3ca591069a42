// Budget data stays the owner's: every file Tallowen creates or replaces is 0600 and every folder
// it makes for them 0700, under the common umask 022 that would leave them readable by all; the
// password reaches no file, no output and no process listing.

#include "store/budget_connection.h"
#include "store/database.h"
#include "support/test_home.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The usual umask of a desktop session for the life of the object; programs started meanwhile
// inherit it.
class CommonUmask
{
public:
    CommonUmask() : m_old(::umask(022)) {}
    ~CommonUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

std::string octal(int mode)
{
    return mode < 0 ? std::string("missing") : QString::number(mode, 8).toStdString();
}

void setMode(const QString &path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file and folder under `root` (itself included) whose mode is not the one expected.
QStringList notPrivate(const QString &root)
{
    QStringList wrong;
    if (modeOf(root) != 0700)
        wrong << root + QStringLiteral(" (folder)");
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const int expected = it.fileInfo().isDir() ? 0700 : 0600;
        if (modeOf(path) != expected)
            wrong << path + QStringLiteral(" ") + QString::fromStdString(octal(modeOf(path)));
    }
    return wrong;
}

// One operation of the command line; the operations run in order on one home, and each leaves
// `modes`: a path and its mode afterwards, where a path ending in "/*" means each file in that
// folder.
struct Operation {
    const char *name;
    QStringList args;
    QByteArray input;
    std::vector<std::pair<QString, int>> modes;
    std::function<void()> prepare = {};
};

} // namespace

TEST(PrivateFiles, EveryFileTallowenWritesIsTheOwnersOnly)
{
    CommonUmask umask;
    TestHome home;
    const QString h = home.path();
    const QString data = home.dataFolder();
    const QString budget = data + QStringLiteral("marrowby.tlwf");
    const QString user = h + QStringLiteral("/user");     // a folder of the user's, 0755
    const QString made = h + QStringLiteral("/made");     // a backup folder Tallowen makes
    const QString old = user + QStringLiteral("/old.tlwf");
    const QStringList onBudget{QStringLiteral("--budget"), budget};
    const QStringList month{QStringLiteral("--month"), QStringLiteral("2024-02")};

    std::vector<Operation> operations{
        {"first start: data folder, budget file, settings",
         {QStringLiteral("check")},
         {},
         {{data, 0700}, {budget, 0600}, {home.settingsFile(), 0600}}},
        {"new budget file",
         {QStringLiteral("init"), h + QStringLiteral("/new.tlwf")},
         {},
         {{h + QStringLiteral("/new.tlwf"), 0600}}},
        {"registered new budget file",
         {QStringLiteral("files"), QStringLiteral("add"), QStringLiteral("Second"), h + QStringLiteral("/second.tlwf"), QStringLiteral("--create")},
         {},
         {{h + QStringLiteral("/second.tlwf"), 0600}}},
        {"write in place",
         onBudget + QStringList{QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                                QStringLiteral("2024-02-05"), QStringLiteral("--amount"), QStringLiteral("12.5"), QStringLiteral("--notes"),
                                QStringLiteral("lunch")},
         {},
         {{budget, 0600}}},
        {"backup into the default folder",
         onBudget + QStringList{QStringLiteral("backup")},
         {},
         {{data + QStringLiteral("Backup"), 0700}, {data + QStringLiteral("Backup/*"), 0600}}},
        {"backup with rotation",
         onBudget + QStringList{QStringLiteral("backup")},
         {},
         {{data + QStringLiteral("Backup/*"), 0600}},
         [&] { RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("backup-settings"), QStringLiteral("--copies"), QStringLiteral("0")}, home); }},
        // a file written anew as a whole becomes the owner's, whatever it was before
        {"compact", onBudget + QStringList{QStringLiteral("compact")}, {}, {{budget, 0600}}, [&] { setMode(budget, 0644); }},
        {"set password", onBudget + QStringList{QStringLiteral("set-password")}, "pw\n", {{budget, 0600}}, [&] { setMode(budget, 0644); }},
        {"remove password",
         onBudget + QStringList{QStringLiteral("--password-stdin"), QStringLiteral("set-password")},
         "pw\n\n",
         {{budget, 0600}},
         [&] { setMode(budget, 0644); }},
        {"restore from a readable copy",
         onBudget + QStringList{QStringLiteral("restore"), old},
         {},
         {{budget, 0600}, {user, 0755}},
         [&] {
             QDir().mkpath(user);
             setMode(user, 0755);
             QFile::copy(budget, old);
             setMode(old, 0644);
         }},
        {"save copy into the user's folder",
         onBudget + QStringList{QStringLiteral("copy-to"), user + QStringLiteral("/copy.tlwf")},
         {},
         {{user + QStringLiteral("/copy.tlwf"), 0600}, {user, 0755}}},
        {"backup into the user's folder",
         onBudget + QStringList{QStringLiteral("backup")},
         {},
         {{user, 0755}, {user + QStringLiteral("/marrowby_backup_*"), 0600}},
         [&] { RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("backup-settings"), QStringLiteral("--location"), user}, home); }},
        // the chosen folder was deleted since (or its drive is not mounted): the backup makes it
        {"backup into a folder Tallowen makes",
         onBudget + QStringList{QStringLiteral("backup")},
         {},
         {{made, 0700}, {made + QStringLiteral("/*"), 0600}},
         [&] {
             QDir().mkpath(made);
             RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("backup-settings"), QStringLiteral("--location"), made}, home);
             QDir().rmdir(made);
         }},
        {"settings saved over a readable file",
         {QStringLiteral("backup-settings"), QStringLiteral("--copies"), QStringLiteral("3")},
         {},
         {{home.settingsFile(), 0600}},
         [&] { setMode(home.settingsFile(), 0644); }},
        {"CSV export of transactions",
         onBudget + QStringList{QStringLiteral("export")} + month + QStringList{QStringLiteral("--output"), user + QStringLiteral("/t.csv")},
         {},
         {{user + QStringLiteral("/t.csv"), 0600}}},
        {"CSV export of a summary over a readable file",
         onBudget + QStringList{QStringLiteral("export")} + month
             + QStringList{QStringLiteral("--summary"), QStringLiteral("ytd"), QStringLiteral("--output"), user + QStringLiteral("/s.csv")},
         {},
         {{user + QStringLiteral("/s.csv"), 0600}},
         [&] {
             writeFile(user + QStringLiteral("/s.csv"), "old");
             setMode(user + QStringLiteral("/s.csv"), 0644);
         }},
    };
    for (const char *format : {"pdf", "html", "rtf"}) {
        const QString output = user + QStringLiteral("/report.") + QLatin1String(format);
        operations.push_back(
            {format,
             onBudget + QStringList{QStringLiteral("report"), QStringLiteral("transactions")} + month
                 + QStringList{QStringLiteral("--format"), QLatin1String(format), QStringLiteral("--output"), output},
             {},
             {{output, 0600}},
             [output] {
                 writeFile(output, "old");
                 setMode(output, 0644);
             }});
    }

    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        if (op.prepare)
            op.prepare();
        const ProcessResult r = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), op.args, home, op.input);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const auto &[path, mode] : op.modes) {
            if (!path.endsWith(u'*')) {
                EXPECT_EQ(octal(modeOf(path)), octal(mode)) << path.toStdString();
                continue;
            }
            const QFileInfo pattern(path);
            const QFileInfoList files = QDir(pattern.absolutePath()).entryInfoList({pattern.fileName()}, QDir::Files);
            EXPECT_FALSE(files.isEmpty()) << path.toStdString();
            for (const QFileInfo &f : files)
                EXPECT_EQ(octal(modeOf(f.filePath())), octal(mode)) << f.filePath().toStdString();
        }
    }
    // nothing else was left in Tallowen's own folders that others could read
    EXPECT_EQ(notPrivate(data), QStringList());
    EXPECT_EQ(notPrivate(made), QStringList());
}

// The engine creates a journal with its budget file's mode: a private budget file has a private
// journal while a write is under way, and a file the user keeps readable keeps a readable one.
TEST(PrivateFiles, JournalTakesTheModeOfItsBudgetFile)
{
    CommonUmask umask;
    TestHome home;
    for (const int mode : {0600, 0640}) {
        SCOPED_TRACE(mode);
        const QString file = home.path() + QStringLiteral("/b%1.tlwf").arg(mode, 0, 8);
        ASSERT_TRUE(CreateBudgetFileWithSchema(file, nullptr));
        EXPECT_EQ(octal(modeOf(file)), "600");
        setMode(file, mode);
        auto db = Database::open(file);
        Transaction tx(*db);
        Statement(*db, QStringLiteral("INSERT INTO transactions (tdate, notes) VALUES ('2024-01-02', 'x')")).execute();
        EXPECT_EQ(octal(modeOf(file + QStringLiteral("-journal"))), octal(mode));
    }
}

// A known password given through --password-stdin: run through every command that uses it, it
// shows in no file of the home (settings, logs, exports, backups), in no output, and in neither
// the command line nor the environment of the processes, read from /proc while they run.
TEST(PrivateFiles, PasswordFromStdinLeavesNoTrace)
{
    TestHome home;
    const QByteArray secret = "Sesame-7f3a9c-ü";
    const QByteArray second = "Second-2b81d4";
    const QString budget = home.path() + QStringLiteral("/budget.tlwf");
    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);
    const QStringList locked{QStringLiteral("--budget"), budget, QStringLiteral("--password-stdin")};
    QStringList output;

    // Runs the command line and reads its /proc entries while it runs, until it ends: the input
    // is given one line at a time, the next once the process has had time to read the last.
    QStringList listings;
    const auto run = [&](const QStringList &args, const QList<QByteArray> &lines) {
        QProcess p;
        p.setProcessEnvironment(ProgramEnvironment(home));
        p.start(cli, args);
        EXPECT_TRUE(p.waitForStarted());
        if (lines.isEmpty())
            p.closeWriteChannel();
        const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
        QElapsedTimer sinceLine;
        sinceLine.start();
        qsizetype next = 0;
        int samples = 0;
        while (p.state() == QProcess::Running) {
            if (next < lines.size() && (next == 0 || sinceLine.elapsed() > 300)) {
                p.write(lines.at(next++) + '\n');
                sinceLine.restart();
                if (next == lines.size())
                    p.closeWriteChannel();
            }
            if (next > 0) {
                for (const char *entry : {"cmdline", "environ"}) {
                    QFile f(proc + QLatin1String(entry));
                    if (f.open(QIODevice::ReadOnly))
                        listings << QString::fromUtf8(f.readAll());
                }
                ++samples;
            }
            p.waitForFinished(20);
        }
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << args.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        output << QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return samples;
    };

    run({QStringLiteral("init"), budget}, {});
    run({QStringLiteral("--budget"), budget, QStringLiteral("set-password")}, {secret});
    // the password changed while the process waits for the new one: it has read the current one
    EXPECT_GT(run(locked + QStringList{QStringLiteral("set-password")}, {secret, second}), 0);
    EXPECT_GT(run(locked + QStringList{QStringLiteral("set-password")}, {second, secret}), 0);
    for (const QStringList &command :
         {QStringList{QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("income"), QStringLiteral("--date"),
                      QStringLiteral("2024-03-01"), QStringLiteral("--amount"), QStringLiteral("10")},
          QStringList{QStringLiteral("backup")}, QStringList{QStringLiteral("compact")}, QStringList{QStringLiteral("check")},
          QStringList{QStringLiteral("export"), QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--output"),
                      home.path() + QStringLiteral("/t.csv")}})
        run(locked + command, {secret});
    {
        // a wrong password is refused without being repeated
        const ProcessResult wrong = RunProgram(cli, locked + QStringList{QStringLiteral("check")}, home, secret + "x\n");
        EXPECT_NE(wrong.exitCode, 0);
        output << wrong.out + wrong.err;
    }

    for (const QByteArray &password : {secret, second}) {
        SCOPED_TRACE(password.toStdString());
        for (const QString &text : std::as_const(output))
            EXPECT_FALSE(text.toUtf8().contains(password)) << text.toStdString();
        for (const QString &listing : std::as_const(listings))
            EXPECT_FALSE(listing.toUtf8().contains(password));
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QByteArray bytes = f.readAll();
            EXPECT_FALSE(bytes.contains(password)) << f.fileName().toStdString();
            EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(QString::fromUtf8(password).utf16()),
                                                   QString::fromUtf8(password).size() * 2)))
                << f.fileName().toStdString();
        }
    }
    EXPECT_FALSE(listings.isEmpty());
}
