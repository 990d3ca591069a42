/*
 * Checks that tallowen-cli answers a table of malformed or unresolvable command lines with exactly
 * one stderr line starting "tallowen-cli: ", an empty stdout and the listed exit code, while the
 * budget file and the settings file keep their SHA-256 hashes. A real budget file is made with
 * init and given one category first, so cases about existing data reach the lookup step instead of
 * failing earlier. It then points --budget at a text file, a folder and a missing path. Finally it
 * sets a password holding a NUL byte and checks that only the full byte sequence opens the file
 * again.
 */
#include "support/test_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Hashes the whole content with SHA-256, or returns an empty array when the path cannot be opened;
// such a path compares equal before and after, so the unchanged-file checks still hold for it.
QByteArray hashOf(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One table row: the label shown by SCOPED_TRACE on failure, the words that follow "--budget
// FILE", and the exit code the run must give.
struct BadInput {
    const char *what;
    QStringList args; // after "--budget FILE"; "@DIR" stands for the home folder
    // 2 where the input itself is malformed (bad date, amount, id, option or command); 1 where it
    // is well formed but names something absent, such as an unknown id, category name or file.
    int exitCode;
};

} // namespace

// Bad input on the command line: a clear one-line error on stderr, exit code 1 (failure) or 2
// (usage), nothing on stdout, and neither the budget file nor the settings change.
TEST(CommandLineBadInput, OneLineErrorAndNothingChanges)
{
    // home is the folder every file of this test lives in, and it is passed to each RunProgram
    // call.
    TestHome home;
    const QString file = home.path() + QStringLiteral("/budget.tlwf");
    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);
    // ASSERT stops the test here, since every case below needs an existing budget file to work on.
    ASSERT_EQ(RunProgram(cli, {QStringLiteral("init"), file}, home).exitCode, 0);
    // Adds Food so category lookups have one real entry; "Travel" in the table then names no
    // category and must fail with 1.
    ASSERT_EQ(RunProgram(cli, {QStringLiteral("--budget"), file, QStringLiteral("category"), QStringLiteral("add"),
                               QStringLiteral("Food"), QStringLiteral("--type"), QStringLiteral("expense")}, home).exitCode, 0);
    // This file carries the budget suffix yet is refused later, so the suffix alone does not make
    // a file acceptable.
    QFile text(home.path() + QStringLiteral("/notes.tlwf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a budget file\n");
    text.close();

    // 5000 characters, used for notes and names longer than the CLI keeps.
    const QString longText(5000, u'x');
    // Builds a valid add command (expense, 2024-01-05, amount 1) and appends extra words, so the
    // case differs from a valid command only by them; add({--colour, red}) ends in "--amount 1
    // --colour red".
    const auto add = [](std::initializer_list<QString> rest) {
        QStringList a{QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                      QStringLiteral("2024-01-05"), QStringLiteral("--amount"), QStringLiteral("1")};
        for (const QString &r : rest)
            a.append(r);
        return a;
    };
    // Builds the same valid add command with one option changed: a present option has its value
    // replaced, an absent one is appended with its value. withOption("--amount", "abc") gives "...
    // --amount abc"; withOption("--notes", longText) adds "--notes" and the long text.
    const auto withOption = [](const QString &option, const QString &value) {
        QStringList a{QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                      QStringLiteral("2024-01-05"), QStringLiteral("--amount"), QStringLiteral("1")};
        const qsizetype i = a.indexOf(option);
        // Each option in the base list is followed by its value, so i + 1 is in range whenever i
        // is found.
        if (i >= 0)
            a[i + 1] = value;
        else
            a << option << value;
        return a;
    };
    // Each row breaks one thing and keeps the rest valid. The id rows show the split: zero,
    // negative, a word or too large give 2, while a well-formed id with no row ("4711") gives 1.
    // Recurring kind "99" is refused with 2, while kind "1" gets past that check and fails only on
    // the long notes.
    const std::vector<BadInput> cases{
        {"date that does not exist", withOption(QStringLiteral("--date"), QStringLiteral("2024-02-30")), 2},
        {"short date", withOption(QStringLiteral("--date"), QStringLiteral("24-1-5")), 2},
        {"empty date", withOption(QStringLiteral("--date"), QString()), 2},
        {"date with a stray byte", withOption(QStringLiteral("--date"), QString::fromUtf8("2024-01-05\xef\xbf\xbd")), 2},
        {"month 13", {QStringLiteral("list"), QStringLiteral("--month"), QStringLiteral("2024-13")}, 2},
        {"today not a date", {QStringLiteral("--today"), QStringLiteral("2024-13-01"), QStringLiteral("list"), QStringLiteral("--month"), QStringLiteral("2024-01")}, 2},
        {"range without its end", {QStringLiteral("delete-range"), QStringLiteral("2024-01-01")}, 2},
        {"range from a word", {QStringLiteral("delete-range"), QStringLiteral("yesterday"), QStringLiteral("2024-01-01")}, 2},
        {"amount a word", withOption(QStringLiteral("--amount"), QStringLiteral("abc")), 2},
        {"amount negative", withOption(QStringLiteral("--amount"), QStringLiteral("-5")), 2},
        {"amount empty", withOption(QStringLiteral("--amount"), QString()), 2},
        {"amount beyond the range", withOption(QStringLiteral("--amount"), QStringLiteral("99999999999999999999")), 2},
        {"amount in exponent form", withOption(QStringLiteral("--amount"), QStringLiteral("1e400")), 2},
        {"type unknown", withOption(QStringLiteral("--type"), QStringLiteral("gift")), 2},
        {"missing option value", {QStringLiteral("add"), QStringLiteral("--type")}, 2},
        {"unknown option", add({QStringLiteral("--colour"), QStringLiteral("red")}), 2},
        {"id zero", {QStringLiteral("delete"), QStringLiteral("0")}, 2},
        {"id negative", {QStringLiteral("delete"), QStringLiteral("-1")}, 2},
        {"id a word", {QStringLiteral("edit"), QStringLiteral("abc"), QStringLiteral("--notes"), QStringLiteral("x")}, 2},
        {"id beyond the range", {QStringLiteral("delete"), QStringLiteral("99999999999")}, 2},
        {"transaction id unknown", {QStringLiteral("edit"), QStringLiteral("4711"), QStringLiteral("--notes"), QStringLiteral("x")}, 1},
        {"category id unknown", {QStringLiteral("category"), QStringLiteral("delete"), QStringLiteral("4711")}, 1},
        {"category name unknown", withOption(QStringLiteral("--category"), QStringLiteral("Travel")), 1},
        {"recurring kind unknown", {QStringLiteral("recurring"), QStringLiteral("add"), QStringLiteral("--kind"), QStringLiteral("99"),
                                    QStringLiteral("--next"), QStringLiteral("2024-01-01"), QStringLiteral("--type"),
                                    QStringLiteral("expense"), QStringLiteral("--amount"), QStringLiteral("1")}, 2},
        {"notes longer than kept", withOption(QStringLiteral("--notes"), longText), 2},
        {"recurring notes longer than kept", {QStringLiteral("recurring"), QStringLiteral("add"), QStringLiteral("--kind"), QStringLiteral("1"),
                                              QStringLiteral("--next"), QStringLiteral("2024-01-01"), QStringLiteral("--type"),
                                              QStringLiteral("expense"), QStringLiteral("--amount"), QStringLiteral("1"),
                                              QStringLiteral("--notes"), longText}, 2},
        {"category name longer than kept", {QStringLiteral("category"), QStringLiteral("add"), longText, QStringLiteral("--type"), QStringLiteral("expense")}, 2},
        {"category name empty", {QStringLiteral("category"), QStringLiteral("add"), QString(), QStringLiteral("--type"), QStringLiteral("expense")}, 2},
        {"statement missing", {QStringLiteral("import"), QStringLiteral("@DIR/none.qif")}, 1},
        {"statement a folder", {QStringLiteral("import"), QStringLiteral("@DIR")}, 1},
        {"backup missing", {QStringLiteral("restore"), QStringLiteral("@DIR/none.tlwf")}, 1},
        {"copy into a missing folder", {QStringLiteral("copy-to"), QStringLiteral("@DIR/no/such/folder/copy.tlwf")}, 1},
        {"unknown command", {QStringLiteral("transfer")}, 2},
    };

    // Taken once after setup; a case that writes to either file fails there and in every later
    // comparison, since the baseline is not renewed.
    const QByteArray budgetBefore = hashOf(file);
    const QByteArray settingsBefore = hashOf(home.settingsFile());
    for (const BadInput &c : cases) {
        // Adds the case label to every failure reported inside this loop pass.
        SCOPED_TRACE(c.what);
        // Every case runs against the same budget file.
        QStringList args{QStringLiteral("--budget"), file};
        // a is taken by value because replace() changes the string in place; "@DIR/none.qif"
        // becomes a path inside the test home.
        for (QString a : c.args)
            args.append(a.replace(QStringLiteral("@DIR"), home.path()));
        const ProcessResult r = RunProgram(cli, args, home);
        // stderr is streamed into the failure message, so a wrong exit code shows what the CLI
        // printed.
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // Exactly one newline: an empty stderr or a message over several lines fails here.
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        // The prefix ties the message to the CLI, whatever the case.
        EXPECT_TRUE(r.err.startsWith(u"tallowen-cli: ")) << r.err.toStdString();
        // Both hashes are compared after each case, so even a refused command must not rewrite
        // either file.
        EXPECT_EQ(hashOf(file), budgetBefore);
        EXPECT_EQ(hashOf(home.settingsFile()), settingsBefore);
    }

    // Files that are not budget files are refused without being written to.
    for (const QString &notABudget : QStringList{text.fileName(), home.path(), home.path() + QStringLiteral("/missing.tlwf")}) {
        // Labels failures with the path under test.
        SCOPED_TRACE(notABudget.toStdString());
        const QByteArray before = hashOf(notABudget);
        const ProcessResult r = RunProgram(cli, {QStringLiteral("--budget"), notABudget, QStringLiteral("list"),
                                                 QStringLiteral("--month"), QStringLiteral("2024-01")}, home);
        // Exit 1, not 2: the command line is valid, only the file is not a budget file.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_EQ(hashOf(notABudget), before);
        // Checked on every pass, so opening the missing path must not create it.
        EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/missing.tlwf")));
    }
    // A password carries every byte, NUL included: a shorter one does not open the file.
    ASSERT_EQ(RunProgram(cli, {QStringLiteral("--budget"), file, QStringLiteral("set-password")}, home,
                         QByteArray("a\0b\n", 4)).exitCode, 0);
    // Only the part before the NUL: it must be refused with 1.
    EXPECT_EQ(RunProgram(cli, {QStringLiteral("--budget"), file, QStringLiteral("--password-stdin"), QStringLiteral("list"),
                               QStringLiteral("--month"), QStringLiteral("2024-01")}, home, "a\n").exitCode, 1);
    // The full byte sequence opens the file, so the stored password includes the NUL and the "b".
    EXPECT_EQ(RunProgram(cli, {QStringLiteral("--budget"), file, QStringLiteral("--password-stdin"), QStringLiteral("list"),
                               QStringLiteral("--month"), QStringLiteral("2024-01")}, home, QByteArray("a\0b\n", 4)).exitCode, 0);
}
