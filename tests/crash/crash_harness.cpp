// Crash harness: kills tallowen-cli with SIGKILL at random moments of the operations that write a
// budget file, and checks after every kill that nothing committed was lost and nothing was left
// half-written.
//
//   tallowen_crash_harness --cli PATH [--trials N] [--kills N] [--minutes M] [--scale small|full]
//                          [--other-rows N] [--only NAME,...] [--seed S]
//
// "--scale full" imports 100,000 rows into a file of 1,000,000 transactions and runs the other
// operations on a file of 200,000; "--other-rows" sets the size of that second file (a long run of
// every operation on the big file takes hours). "--kills N" adds trials (up to four times
// "--trials") until N of them were killed inside a write, and fails the operation when fewer
// were; "--minutes M" starts no further trial of an operation once its trials have run for M
// minutes (and says so).
//
// For every operation the harness builds a budget file once, runs the operation to its end once
// (which gives the state after it and its duration), and then for every trial copies the budget
// file afresh, starts the operation, kills it after a random delay between the program's start-up
// time and a little more than that duration, and opens the file as the program does. A kill counts
// as inside a write when the operation's journal or work file was there when it died. The file must then open (with the
// password before or after the operation), pass "PRAGMA integrity_check", have month sums equal to
// a recomputation from the transactions, hold exactly the rows of before or of after the operation,
// and leave no work file or journal beside it. Every file the kill left beside the budget file (and
// in the backup folder) must be readable by its owner only (0600). Exit code 0 when every trial
// passed.

#include "app/data_module.h"
#include "store/budget_connection.h"
#include "store/database.h"
#include "store/file_replace.h"

#include "support/budget_generator.h"
#include "support/statement_generator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

struct Scale {
    int budgetRows;   // transactions of the budget file the import goes into
    int importRows;   // rows of the imported statement
    int otherRows;    // transactions of the budget file of the other operations
    QString approvalFrom; // first date of the daily recurring item the approval pass stores
};

const Scale kSmall{20000, 3000, 20000, QStringLiteral("2024-01-01")};
const Scale kFull{1000000, 100000, 200000, QStringLiteral("2006-01-01")};
const QString kToday = GeneratedBudgetToday().toString(Qt::ISODate);
const QString kPassword = QStringLiteral("correct horse");

// One operation under test.
struct Scenario {
    QString name;
    QString budget;          // the template; every trial works on a fresh copy of it
    QString password;        // the template's password (empty: none)
    QString passwordAfter;   // the password once the operation is done
    QStringList args;        // the command after "--budget FILE"
    QByteArray stdinText;
    QString restoredFrom;    // restore: the backup copy, whose rows are the state after
    bool checksBackupFolder = false;
};

Scenario scenario(const QString &name, const QString &budget, const QStringList &args)
{
    Scenario s;
    s.name = name;
    s.budget = budget;
    s.args = args;
    return s;
}

// Answers each password of its list once, in order.
class ListPrompt : public IPasswordPrompt
{
public:
    explicit ListPrompt(QStringList passwords) : m_passwords(std::move(passwords)) {}
    bool GetPassword(const QString &, QString &password) override
    {
        if (m_passwords.isEmpty())
            return false;
        password = m_passwords.takeFirst();
        return true;
    }

private:
    QStringList m_passwords;
};

class QuietMessenger : public IMessenger
{
public:
    MessageAnswer ShowMessage(const QString &text, MessageIcon, MessageButtons buttons, MessageAnswer defaultButton) override
    {
        last = text;
        return buttons == MessageButtons::YesNo ? defaultButton : MessageAnswer::Ok;
    }
    QString last;
};

std::unique_ptr<Tdm> openBudget(const QString &fileName, QuietMessenger &messenger, ListPrompt &prompt)
{
    Tdm::Options options;
    options.budgetFileOverride = fileName;
    options.passwordPrompt = &prompt;
    options.messenger = &messenger;
    options.countLaunch = false;
    options.automaticBackup = false;
    auto dm = std::make_unique<Tdm>(options);
    if (dm->DataModuleCreate() != Tdm::CreateResult::Ready || !dm->Connected())
        return nullptr;
    return dm;
}

QString queryText(Database &db, const QString &sql)
{
    Statement q(db, sql);
    return q.step() ? q.columnText(0) : QString();
}

int64_t queryInt(Database &db, const QString &sql)
{
    Statement q(db, sql);
    return q.step() ? q.columnInt64(0) : -1;
}

// The rows a user keeps in a budget file, as one hash. The write time of a transaction ("stamp")
// is left out: a repeated operation writes other times.
QByteArray fingerprint(Database &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QStringList queries{
        QStringLiteral("SELECT tid, tdate, inflow, outflow, catid, typeid, atid, notes, reference, account FROM transactions ORDER BY tid"),
        QStringLiteral("SELECT catid, name, typeid, color, backcolor, groupname FROM categories ORDER BY catid"),
        QStringLiteral("SELECT atid, tnext, tend, stype, inflow, outflow, catid, typeid, notes, hold FROM schedule ORDER BY atid"),
        QStringLiteral("SELECT cilid, patterntype, pattern, catid, vorder FROM catimle ORDER BY cilid"),
    };
    for (const QString &sql : queries) {
        Statement q(db, sql);
        while (q.step()) {
            for (int c = 0; c < q.columnCount(); ++c) {
                hash.addData(q.isNull(c) ? QByteArrayView("\x01N") : QByteArrayView(q.columnText(c).toUtf8()));
                hash.addData(QByteArrayView("\x00", 1));
            }
        }
        hash.addData(QByteArrayView("\x02"));
    }
    return hash.result();
}

// The month sums kept by triggers against a recomputation from the transactions: the number of
// months or categories that differ. The transactions are read once, into a temporary table.
int64_t monthSumDifferences(Database &db)
{
    const QString ym = QStringLiteral("(CAST(substr(tdate, 1, 4) AS INTEGER) * 12 + CAST(substr(tdate, 6, 2) AS INTEGER) - 1)");
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.recomputed"));
    db.exec(QStringLiteral("CREATE TEMP TABLE recomputed AS SELECT %1 AS ym, catid, typeid, count(*) AS n, sum(ifnull(inflow, 0)) AS i,"
                           " sum(ifnull(outflow, 0)) AS o FROM transactions WHERE tdate IS NOT NULL GROUP BY 1, 2, 3").arg(ym));
    const QString totals = QStringLiteral("SELECT ym, catid, typeid, n, i, o FROM temp.recomputed");
    const QString kept = QStringLiteral("SELECT ym, catid, typeid, tcount, inflow, outflow FROM monthtotals WHERE tcount <> 0");
    const QString balance = QStringLiteral("SELECT ym, sum(i) AS i, sum(o) AS o FROM temp.recomputed GROUP BY 1 HAVING i <> 0 OR o <> 0");
    const QString keptBalance = QStringLiteral("SELECT ym, inflow, outflow FROM monthbalance WHERE inflow <> 0 OR outflow <> 0");
    const int64_t differences = queryInt(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(totals, kept))
                              + queryInt(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(kept, totals))
                              + queryInt(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(balance, keptBalance))
                              + queryInt(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(keptBalance, balance));
    db.exec(QStringLiteral("DROP TABLE temp.recomputed"));
    return differences;
}

// What an interrupted write may leave beside a budget file, and what opening it must clear away.
QStringList leftoversOf(const QString &fileName)
{
    return {WorkFileName(fileName), WorkFileName(fileName) + QStringLiteral("-journal"), SaveFileName(fileName),
            fileName + QStringLiteral("-journal")};
}

// Whether the engine would play a journal back: its header begins with non-zero bytes.
bool journalIsHot(const QString &journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(8);
    return head.size() == 8 && head != QByteArray(8, '\0');
}

struct FileState {
    bool staleJournal = false;
    bool protectedFile = false;
    bool opened = false;
    QString problem;
    QByteArray rows;
};

// Opens a budget file as the program does and checks what every open file must satisfy.
FileState inspect(const QString &fileName, const QStringList &passwords)
{
    FileState state;
    state.protectedFile = ProbeBudgetFile(fileName) == BudgetFileKind::MaybeEncrypted;
    QuietMessenger messenger;
    ListPrompt prompt(passwords);
    std::unique_ptr<Tdm> dm = openBudget(fileName, messenger, prompt);
    if (!dm) {
        state.problem = QStringLiteral("does not open: ") + messenger.last;
        return state;
    }
    state.opened = true;
    Database &db = *dm->db();
    const QString integrity = queryText(db, QStringLiteral("PRAGMA integrity_check"));
    if (integrity != u"ok") {
        state.problem = QStringLiteral("integrity_check: ") + integrity;
        return state;
    }
    if (const int64_t differences = monthSumDifferences(db); differences != 0) {
        state.problem = QStringLiteral("%1 month sums differ from the transactions").arg(differences);
        return state;
    }
    state.rows = fingerprint(db);
    dm->DataModuleDestroy();
    for (const QString &leftover : leftoversOf(fileName)) {
        if (!QFileInfo::exists(leftover))
            continue;
        // A journal whose header was never completed (the engine writes its first bytes last,
        // before it touches the database) is not played back and is replaced by the next write;
        // the file itself was not changed yet.
        if (leftover == fileName + QStringLiteral("-journal") && !journalIsHot(leftover)) {
            state.staleJournal = true;
            continue;
        }
        state.problem = QStringLiteral("left behind after opening: ") + QFileInfo(leftover).fileName();
    }
    return state;
}

// The budget file and whatever else carries its name in its folder: journals, work files.
QStringList filesBeside(const QString &fileName)
{
    QStringList files;
    const QFileInfo info(fileName);
    for (const QFileInfo &f : info.dir().entryInfoList({info.completeBaseName() + QStringLiteral(".*")}, QDir::Files))
        files << f.filePath();
    return files;
}

// The files among `files` that others than their owner could read, with their modes.
QString notOwnerOnly(const QStringList &files)
{
    QStringList wrong;
    for (const QString &f : files) {
        struct stat st {};
        if (::stat(QFile::encodeName(f).constData(), &st) == 0 && (st.st_mode & 0777) != 0600)
            wrong << QStringLiteral("%1 %2").arg(QFileInfo(f).fileName()).arg(st.st_mode & 0777, 0, 8);
    }
    return wrong.join(QStringLiteral(", "));
}

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

class Harness
{
public:
    Harness(QString cli, QString work, const Scale &scale, unsigned seed)
        : m_cli(std::move(cli)), m_work(std::move(work)), m_scale(scale), m_random(seed)
    {
    }

    std::vector<Scenario> prepare(const QStringList &only);
    bool run(const Scenario &scenario, int trials, int minimumKills, int minutes);

private:
    struct CliRun {
        int exitCode = -1;
        bool killed = false;
        bool killedInsideWrite = false;
        qint64 elapsedMs = 0;
        QString err;
    };
    CliRun runCli(const QString &budget, const Scenario &s, qint64 killAfterMs);
    QString makeBudget(const QString &name, int rows);
    void cliOrDie(const QString &budget, const QStringList &args, const QByteArray &stdinText = {});
    QStringList backupFolderFiles() const;
    bool writeUnderWay(const QString &budget) const;
    qint64 startUpMs();

    QString m_cli;
    QString m_work;
    Scale m_scale;
    std::mt19937 m_random;
};

QString Harness::makeBudget(const QString &name, int rows)
{
    const QString file = m_work + u'/' + name + QStringLiteral(".tlwf");
    GenerateBudgetFile(file, rows);
    // Opened once as the program opens it, so the tables and triggers it adds are in place.
    QuietMessenger messenger;
    ListPrompt prompt({});
    if (!openBudget(file, messenger, prompt))
        qFatal("cannot open the generated budget file %s", qPrintable(file));
    return file;
}

void Harness::cliOrDie(const QString &budget, const QStringList &args, const QByteArray &stdinText)
{
    Scenario s;
    s.args = args;
    s.stdinText = stdinText;
    const CliRun r = runCli(budget, s, -1);
    if (r.exitCode != 0)
        qFatal("tallowen-cli %s failed: %s", qPrintable(args.join(u' ')), qPrintable(r.err));
}

QStringList Harness::backupFolderFiles() const
{
    QDir folder(m_work + QStringLiteral("/home/Documents/Tallowen/Backup"));
    QStringList files;
    for (const QFileInfo &f : folder.entryInfoList(QDir::Files))
        files.append(f.absoluteFilePath());
    return files;
}

// Whether a journal or work file of the budget file or of a backup copy is there: the process
// that was killed inside a write leaves it, as nothing removes it after SIGKILL.
bool Harness::writeUnderWay(const QString &budget) const
{
    const QStringList leftovers = leftoversOf(budget);
    if (std::any_of(leftovers.begin(), leftovers.end(), [](const QString &f) { return QFileInfo::exists(f); }))
        return true;
    const QStringList backups = backupFolderFiles();
    return std::any_of(backups.begin(), backups.end(), [](const QString &f) {
        return QFileInfo(f).fileName().contains(u'~') || f.endsWith(QStringLiteral("-journal"));
    });
}

// How long the command line takes to start and end without touching a file: kills before that
// land in its start-up, where no operation has begun.
qint64 Harness::startUpMs()
{
    std::vector<qint64> runs;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer timer;
        timer.start();
        p.start(m_cli, {QStringLiteral("--version")});
        if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitCode() != 0)
            qFatal("%s --version does not run", qPrintable(m_cli));
        runs.push_back(timer.elapsed());
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

Harness::CliRun Harness::runCli(const QString &budget, const Scenario &s, qint64 killAfterMs)
{
    QProcess p;
    p.setProgram(m_cli);
    QStringList args{QStringLiteral("--today"), kToday, QStringLiteral("--budget"), budget};
    if (!s.password.isEmpty())
        args.append(QStringLiteral("--password-stdin"));
    p.setArguments(args + s.args);
    QElapsedTimer timer;
    timer.start();
    p.start();
    if (!p.waitForStarted())
        qFatal("cannot start %s", qPrintable(m_cli));
    p.write(s.stdinText);
    p.closeWriteChannel();
    CliRun r;
    if (killAfterMs >= 0) {
        p.waitForFinished(int(killAfterMs));
        if (p.state() != QProcess::NotRunning) {
            p.kill(); // SIGKILL
            r.killed = true;
        }
    }
    p.waitForFinished(-1);
    r.killedInsideWrite = r.killed && writeUnderWay(budget);
    r.elapsedMs = timer.elapsed();
    r.exitCode = r.killed ? -1 : p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

std::vector<Scenario> Harness::prepare(const QStringList &only)
{
    const auto wanted = [&](const QString &name) { return only.isEmpty() || only.contains(name); };
    std::vector<Scenario> scenarios;
    QString other;
    const auto otherBudget = [&] {
        if (other.isEmpty())
            other = makeBudget(QStringLiteral("other"), m_scale.otherRows);
        return other;
    };

    if (wanted(QStringLiteral("import"))) {
        Scenario s = scenario(QStringLiteral("import"), makeBudget(QStringLiteral("large"), m_scale.budgetRows), {});
        const QString statement = m_work + QStringLiteral("/statement.ofx");
        QFile f(statement);
        if (!f.open(QIODevice::WriteOnly) || f.write(GenerateStatement(StatementStyle::OfxSgml, m_scale.importRows)) < 0)
            qFatal("cannot write the statement");
        s.args = QStringList{QStringLiteral("import"), statement};
        scenarios.push_back(s);
    }
    if (wanted(QStringLiteral("backup"))) {
        Scenario s = scenario(QStringLiteral("backup"), otherBudget(), {QStringLiteral("backup")});
        s.checksBackupFolder = true;
        scenarios.push_back(s);
    }
    if (wanted(QStringLiteral("compact")))
        scenarios.push_back(scenario(QStringLiteral("compact"), otherBudget(), {QStringLiteral("compact")}));
    if (wanted(QStringLiteral("restore"))) {
        // The backup holds fewer rows than the file it replaces.
        const QString budget = m_work + QStringLiteral("/restore.tlwf");
        copyFresh(otherBudget(), budget);
        const QString backup = m_work + QStringLiteral("/restore-backup.tlwf");
        copyFresh(budget, backup);
        cliOrDie(backup, {QStringLiteral("delete-range"), QStringLiteral("2015-01-01"), QStringLiteral("2025-12-31")});
        Scenario s = scenario(QStringLiteral("restore"), budget, {QStringLiteral("restore"), backup});
        s.restoredFrom = backup;
        scenarios.push_back(s);
    }
    if (wanted(QStringLiteral("set-password"))) {
        Scenario s = scenario(QStringLiteral("set-password"), otherBudget(), {QStringLiteral("set-password")});
        s.passwordAfter = kPassword;
        s.stdinText = kPassword.toUtf8() + '\n';
        scenarios.push_back(s);
    }
    if (wanted(QStringLiteral("remove-password"))) {
        const QString budget = m_work + QStringLiteral("/protected.tlwf");
        copyFresh(otherBudget(), budget);
        cliOrDie(budget, {QStringLiteral("set-password")}, kPassword.toUtf8() + '\n');
        Scenario s = scenario(QStringLiteral("remove-password"), budget, {QStringLiteral("set-password")});
        s.password = kPassword;
        s.stdinText = kPassword.toUtf8() + "\n\n";
        scenarios.push_back(s);
    }
    if (wanted(QStringLiteral("approve"))) {
        // A daily item due since long ago: the approval pass stores one transaction a day.
        const QString budget = m_work + QStringLiteral("/approve.tlwf");
        copyFresh(otherBudget(), budget);
        cliOrDie(budget, {QStringLiteral("recurring"), QStringLiteral("add"), QStringLiteral("--kind"), QStringLiteral("1"),
                          QStringLiteral("--next"), m_scale.approvalFrom, QStringLiteral("--type"), QStringLiteral("expense"),
                          QStringLiteral("--amount"), QStringLiteral("3.5"), QStringLiteral("--notes"), QStringLiteral("coffee")});
        scenarios.push_back(scenario(QStringLiteral("approve"), budget, {QStringLiteral("recurring"), QStringLiteral("approve")}));
    }
    // The two expense categories with the most transactions, and a spread of spending that either
    // may take.
    QStringList busiest;
    QStringList spread;
    const bool rowsWanted = wanted(QStringLiteral("replace-category")) || wanted(QStringLiteral("replace-with-unknown"))
                         || wanted(QStringLiteral("delete-rows")) || wanted(QStringLiteral("set-category"));
    if (rowsWanted) {
        QuietMessenger messenger;
        ListPrompt prompt({});
        auto dm = openBudget(otherBudget(), messenger, prompt);
        Statement q(*dm->db(), QStringLiteral("SELECT t.catid FROM transactions t JOIN categories c ON c.catid = t.catid"
                                              " WHERE c.typeid = 1 GROUP BY t.catid ORDER BY count(*) DESC LIMIT 2"));
        while (q.step())
            busiest.append(QString::number(q.columnInt(0)));
        if (busiest.size() != 2)
            qFatal("the generated budget has fewer than two expense categories in use");
        Statement rows(*dm->db(), QStringLiteral("SELECT tid FROM transactions WHERE tid % 7 = 0 AND typeid <> 2 ORDER BY tid LIMIT 5000"));
        while (rows.step())
            spread.append(QString::number(rows.columnInt(0)));
    }
    if (wanted(QStringLiteral("replace-category")))
        scenarios.push_back(scenario(QStringLiteral("replace-category"), otherBudget(),
                                     {QStringLiteral("category"), QStringLiteral("delete"), busiest.at(0),
                                      QStringLiteral("--replace-with"), busiest.at(1)}));
    if (wanted(QStringLiteral("replace-with-unknown")))
        scenarios.push_back(scenario(QStringLiteral("replace-with-unknown"), otherBudget(),
                                     {QStringLiteral("category"), QStringLiteral("delete"), busiest.at(0),
                                      QStringLiteral("--replace-with"), QStringLiteral("0")}));
    if (wanted(QStringLiteral("delete-rows")))
        scenarios.push_back(scenario(QStringLiteral("delete-rows"), otherBudget(), QStringList{QStringLiteral("delete")} + spread));
    if (wanted(QStringLiteral("set-category")))
        scenarios.push_back(scenario(QStringLiteral("set-category"), otherBudget(),
                                     QStringList{QStringLiteral("set-category"), busiest.at(1)} + spread));
    if (wanted(QStringLiteral("delete-range")))
        scenarios.push_back(scenario(QStringLiteral("delete-range"), otherBudget(),
                                     {QStringLiteral("delete-range"), QStringLiteral("2008-01-01"), QStringLiteral("2019-12-31")}));
    return scenarios;
}

bool Harness::run(const Scenario &s, int trials, int minimumKills, int minutes)
{
    const QString budget = m_work + QStringLiteral("/trial.tlwf");
    const QStringList passwords = {s.password, s.passwordAfter};
    const auto clean = [&] {
        for (const QString &f : backupFolderFiles())
            QFile::remove(f);
        QFile::remove(budget);
        for (const QString &f : leftoversOf(budget))
            QFile::remove(f);
        if (!copyFresh(s.budget, budget))
            qFatal("cannot copy %s", qPrintable(s.budget));
    };

    // The states before and after, and how long the whole operation takes.
    clean();
    const FileState before = inspect(budget, {s.password});
    if (!before.opened || !before.problem.isEmpty())
        qFatal("%s: the prepared file is not sound: %s", qPrintable(s.name), qPrintable(before.problem));
    // The duration is the median of three runs, so that one run slowed by other work on the
    // machine does not push most kills past the end.
    std::vector<qint64> durations;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            clean();
        const CliRun full = runCli(budget, s, -1);
        if (full.exitCode != 0)
            qFatal("%s: the operation fails when not interrupted: %s", qPrintable(s.name), qPrintable(full.err));
        durations.push_back(full.elapsedMs);
    }
    std::sort(durations.begin(), durations.end());
    const qint64 duration = durations[1];
    const FileState after = s.restoredFrom.isEmpty() ? inspect(budget, {s.passwordAfter}) : inspect(s.restoredFrom, {});
    if (!after.problem.isEmpty())
        qFatal("%s: the finished operation leaves an unsound file: %s", qPrintable(s.name), qPrintable(after.problem));
    if (after.rows == before.rows && s.name != u"backup" && s.name != u"compact" && !s.name.endsWith(u"password"))
        qFatal("%s: the operation changed nothing; the harness would prove nothing", qPrintable(s.name));

    const qint64 startUp = std::min(startUpMs(), duration);
    std::uniform_int_distribution<qint64> delay(startUp, duration + duration / 10 + 5);
    int failures = 0, killed = 0, killedInside = 0, endedBefore = 0, endedAfter = 0, staleJournals = 0;
    std::vector<qint64> killPoints;
    QElapsedTimer clock;
    clock.start();
    bool outOfTime = false;
    int trial = 0;
    for (; trial < trials || (killedInside < minimumKills && trial < 4 * trials); ++trial) {
        if (minutes > 0 && clock.elapsed() > minutes * 60000LL) {
            outOfTime = true;
            break;
        }
        clean();
        const qint64 killAt = delay(m_random);
        const CliRun r = runCli(budget, s, killAt);
        if (r.killed) {
            ++killed;
            killedInside += r.killedInsideWrite ? 1 : 0;
            killPoints.push_back(killAt);
        }
        // before the opening clears away what the kill left
        const QString readable = notOwnerOnly(filesBeside(budget) + backupFolderFiles());
        QString problem;
        const FileState state = inspect(budget, passwords);
        staleJournals += state.staleJournal ? 1 : 0;
        // Operations that keep the rows show their end elsewhere: the password, a backup copy.
        bool done = state.rows == after.rows && state.rows != before.rows;
        if (s.password != s.passwordAfter)
            done = state.protectedFile == !s.passwordAfter.isEmpty();
        if (!state.problem.isEmpty())
            problem = state.problem;
        else if (state.rows != before.rows && state.rows != after.rows)
            problem = QStringLiteral("rows are neither those before nor those after the operation");
        if (problem.isEmpty() && !readable.isEmpty())
            problem = QStringLiteral("readable by others: ") + readable;
        if (problem.isEmpty() && s.checksBackupFolder) {
            // A backup copy is whole or absent; its work file goes when the next backup runs.
            for (const QString &copy : backupFolderFiles()) {
                if (QFileInfo(copy).fileName().contains(u'~'))
                    continue;
                const FileState c = inspect(copy, {});
                if (!c.problem.isEmpty() || c.rows != before.rows)
                    problem = QStringLiteral("backup copy %1 is not whole: %2").arg(QFileInfo(copy).fileName(), c.problem);
                done = true;
            }
        }
        if (problem.isEmpty() && !r.killed && r.exitCode != 0)
            problem = QStringLiteral("the operation failed: ") + r.err;
        const bool endShows = after.rows != before.rows || s.password != s.passwordAfter || s.checksBackupFolder;
        if (problem.isEmpty() && !r.killed && !done && endShows)
            problem = QStringLiteral("the operation ended without its change");
        if (problem.isEmpty())
            ++(done ? endedAfter : endedBefore);
        if (!problem.isEmpty()) {
            ++failures;
            std::fprintf(stderr, "FAIL %s trial %d (kill at %lld ms%s): %s\n", qPrintable(s.name), trial,
                         static_cast<long long>(killAt), r.killed ? "" : ", already ended", qPrintable(problem));
            QFile::copy(budget, m_work + QStringLiteral("/failed-%1-%2.tlwf").arg(s.name).arg(trial));
        }
    }
    std::sort(killPoints.begin(), killPoints.end());
    const auto point = [&](double q) {
        return killPoints.empty() ? 0LL : static_cast<long long>(killPoints[size_t(q * double(killPoints.size() - 1))]);
    };
    std::printf("%-17s %5d trials, %5d killed, %5d inside a write (at %lld/%lld/%lld ms min/median/max of a %lld ms run"
                " after %lld ms of start-up), %4d ended as before, %4d as after, %d stale journals, %d failed%s\n",
                qPrintable(s.name), trial, killed, killedInside, point(0), point(0.5), point(1),
                static_cast<long long>(duration), static_cast<long long>(startUp), endedBefore, endedAfter, staleJournals,
                failures, outOfTime ? " (stopped by --minutes)" : "");
    if (killedInside < minimumKills && !outOfTime)
        std::fprintf(stderr, "FAIL %s: %d kills inside a write of the %d asked for\n", qPrintable(s.name), killedInside, minimumKills);
    std::fflush(stdout);
    return failures == 0 && (killedInside >= minimumKills || outOfTime);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const auto option = [&](const QString &name, const QString &fallback) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const QString cli = option(QStringLiteral("--cli"), QString());
    if (cli.isEmpty()) {
        std::fputs("usage: tallowen_crash_harness --cli PATH [--trials N] [--kills N] [--minutes M] [--scale small|full] [--other-rows N]"
                   " [--only NAME,...] [--seed S]\n", stderr);
        return 2;
    }
    const int trials = option(QStringLiteral("--trials"), QStringLiteral("3")).toInt();
    const int minimumKills = option(QStringLiteral("--kills"), QStringLiteral("0")).toInt();
    const int minutes = option(QStringLiteral("--minutes"), QStringLiteral("0")).toInt();
    Scale scale = option(QStringLiteral("--scale"), QStringLiteral("small")) == u"full" ? kFull : kSmall;
    scale.otherRows = option(QStringLiteral("--other-rows"), QString::number(scale.otherRows)).toInt();
    const unsigned seed = option(QStringLiteral("--seed"), QStringLiteral("1")).toUInt();
    const QString onlyText = option(QStringLiteral("--only"), QString());
    const QStringList only = onlyText.isEmpty() ? QStringList() : onlyText.split(u',');

    // The common umask, under which a file created without a mode of its own is readable by all.
    ::umask(022);
    QTemporaryDir work;
    // With TALLOWEN_KEEP_CRASH_FILES the work folder (with a copy of every failed trial's file) stays.
    work.setAutoRemove(!qEnvironmentVariableIsSet("TALLOWEN_KEEP_CRASH_FILES"));
    // The harness and the command line it starts share a scratch home: settings, backups, trash.
    const QString home = work.path() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/.config"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());

    Harness harness(QFileInfo(cli).absoluteFilePath(), work.path(), scale, seed);
    QElapsedTimer timer;
    timer.start();
    const std::vector<Scenario> scenarios = harness.prepare(only);
    std::printf("prepared %zu operations in %lld ms\n", scenarios.size(), static_cast<long long>(timer.elapsed()));
    bool ok = true;
    for (const Scenario &s : scenarios)
        ok = harness.run(s, trials, minimumKills, minutes) && ok;
    if (!ok && !work.autoRemove())
        std::printf("files kept in %s\n", qPrintable(work.path()));
    std::printf("%s after %lld ms\n", ok ? "all trials passed" : "FAILURES", static_cast<long long>(timer.elapsed()));
    return ok ? 0 : 1;
}
