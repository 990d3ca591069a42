/*
 * Drives tallowen-cli through a fixture that creates one budget file per test and puts "--budget
 * FILE" before every command except init. One test walks categories and transactions through add,
 * list, totals, summary, edit and delete. Another checks how deleting a category with a
 * replacement rewrites references in transactions, schedule and catimle. A third installs SQLite
 * triggers that abort on row 2, to show that commands over several ids change all rows or none.
 * The last two open the file directly through Database and Statement to count or read rows between
 * CLI runs.
 */
#include "store/database.h"
#include "support/test_home.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs tallowen-cli on one budget file made by "init".
class LedgerCommands : public ::testing::Test
{
protected:
    // Makes the file with init before each test; a fatal failure in SetUp keeps the test body from
    // running.
    void SetUp() override
    {
        file = home.path() + QStringLiteral("/budget.tlwf");
        ASSERT_EQ(run({QStringLiteral("init"), file}).exitCode, 0);
    }

    // init takes its path as an argument, so only the other commands get "--budget FILE" in front;
    // args is taken by value, so the caller's list stays as it was.
    ProcessResult run(QStringList args)
    {
        if (args.first() != u"init")
            args = QStringList{QStringLiteral("--budget"), file} + args;
        return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args, home);
    }

    // "--json" goes first, ahead of "--budget"; stdout is parsed as one JSON object, which is
    // empty when the run failed or printed no object.
    QJsonObject json(QStringList args)
    {
        args.prepend(QStringLiteral("--json"));
        const ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // Returns trimmed stdout; for the add commands this is the new id, which the tests pass on as
    // a category or transaction reference.
    QString out(const QStringList &args)
    {
        const ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }

    TestHome home;
    // Path of the budget file made in SetUp.
    QString file;
};

TEST_F(LedgerCommands, CategoriesTransactionsAndTheirViews)
{
    const QString food = out({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Food"), QStringLiteral("--type"),
                              QStringLiteral("expense"), QStringLiteral("--group"), QStringLiteral("Home")});
    const QString pay = out({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Salary"), QStringLiteral("--type"),
                             QStringLiteral("income")});
    // "food" clashes with "Food", so a name that differs only in case counts as a duplicate and is
    // refused with 1.
    EXPECT_EQ(run({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("food"), QStringLiteral("--type"),
                   QStringLiteral("expense")}).exitCode, 1);

    out({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("income"), QStringLiteral("--date"), QStringLiteral("2024-05-01"),
         QStringLiteral("--amount"), QStringLiteral("2500"), QStringLiteral("--category"), QStringLiteral("Salary")});
    // 12.3456 keeps four decimals, and --category gets the id returned for Food instead of its
    // name.
    const QString bread = out({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                               QStringLiteral("2024-05-03"), QStringLiteral("--amount"), QStringLiteral("12.3456"),
                               QStringLiteral("--category"), food, QStringLiteral("--notes"), QStringLiteral("bread")});
    // Lower-case "food" finds Food, so the lookup by name ignores case.
    out({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("refund"), QStringLiteral("--date"), QStringLiteral("2024-05-04"),
         QStringLiteral("--amount"), QStringLiteral("2"), QStringLiteral("--category"), QStringLiteral("food")});
    // A refund cannot go to an income category; bad amounts are usage errors.
    EXPECT_EQ(run({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("refund"), QStringLiteral("--date"),
                   QStringLiteral("2024-05-04"), QStringLiteral("--amount"), QStringLiteral("2"), QStringLiteral("--category"), pay})
                  .exitCode, 1);
    // A word as amount is a usage error, 2.
    EXPECT_EQ(run({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                   QStringLiteral("2024-05-04"), QStringLiteral("--amount"), QStringLiteral("abc")}).exitCode, 2);

    // With "tdate,desc" the refund on 05-04 comes first and the bread on 05-03 second; the salary
    // row is not among the two rows matched.
    const QJsonArray rows = json({QStringLiteral("list"), QStringLiteral("--month"), QStringLiteral("2024-05"), QStringLiteral("--search"),
                                  QStringLiteral("FOOD_@_"), QStringLiteral("--sort"), QStringLiteral("tdate,desc")})
                                .value(QStringLiteral("transactions")).toArray();
    ASSERT_EQ(rows.size(), 2);
    // The outflow keeps all four entered decimals, while the whole refund of 2 shows as 2.00.
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("outflow")).toString(), QStringLiteral("12.3456"));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("inflow")).toString(), QStringLiteral("2.00"));

    const QJsonObject totals = json({QStringLiteral("totals"), QStringLiteral("--month"), QStringLiteral("2024-05")});
    // TotalIn 2502.00 is the salary 2500 plus the refund 2; NetIncome 2489.6544 is 2502 minus
    // 12.3456.
    EXPECT_EQ(totals.value(QStringLiteral("TotalIn")).toString(), QStringLiteral("2502.00"));
    EXPECT_EQ(totals.value(QStringLiteral("NetIncome")).toString(), QStringLiteral("2489.6544"));
    // Three entries, matching the three dates used: 05-01, 05-03 and 05-04.
    EXPECT_EQ(totals.value(QStringLiteral("daily")).toArray().size(), 3);

    const QJsonArray summary = json({QStringLiteral("summary"), QStringLiteral("--month"), QStringLiteral("2024-05")})
                                   .value(QStringLiteral("summary")).toArray();
    // Two rows, for Food and Salary; the first is Home's Food, and its YTDNet 10.3456 is the
    // 12.3456 outflow less the 2 refund.
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(summary[0].toObject().value(QStringLiteral("groupname")).toString(), QStringLiteral("Home"));
    EXPECT_EQ(summary[0].toObject().value(QStringLiteral("YTDNet")).toString(), QStringLiteral("10.3456"));

    // Deleting a category in use needs a replacement.
    EXPECT_EQ(run({QStringLiteral("category"), QStringLiteral("delete"), food}).exitCode, 1);
    const QString other = out({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Other"), QStringLiteral("--type"),
                               QStringLiteral("expense")});
    // With a replacement the delete succeeds and Food's rows move to Other.
    out({QStringLiteral("category"), QStringLiteral("delete"), food, QStringLiteral("--replace-with"), other});
    // edit prints the changed row: it now sits in Other, and the new amount 3 shows as 3.00.
    const QJsonObject edited = json({QStringLiteral("edit"), bread, QStringLiteral("--amount"), QStringLiteral("3")});
    EXPECT_EQ(edited.value(QStringLiteral("category")).toString(), QStringLiteral("Other"));
    EXPECT_EQ(edited.value(QStringLiteral("outflow")).toString(), QStringLiteral("3.00"));
    // Both ends of the range count: the bread on 05-03 and the refund on 05-04, so 2 is printed.
    EXPECT_EQ(out({QStringLiteral("delete-range"), QStringLiteral("2024-05-03"), QStringLiteral("2024-05-04")}), QStringLiteral("2"));
    // bread went with the range, so deleting its id now fails with 1.
    EXPECT_EQ(run({QStringLiteral("delete"), bread}).exitCode, 1);
}

// Words split at blanks: the commands below need no quoting.
QStringList words(const char *command)
{
    // Splits at every single space, so no word may hold a blank; two spaces in a row would give an
    // empty word.
    return QString::fromUtf8(command).split(u' ');
}

TEST_F(LedgerCommands, ReplacementWithUnknownLeavesNoRowOnAMissingCategory)
{
    // Pets gets two transactions and one recurring entry, and catimle gets one row, so the delete
    // below has references in three tables.
    out(words("category add Pets --type expense"));
    const QString toys = out(words("category add Toys --type expense"));
    for (const char *day : {"2024-05-01", "2024-05-02"})
        out(QStringList{QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                        QString::fromLatin1(day), QStringLiteral("--amount"), QStringLiteral("5"), QStringLiteral("--category"),
                        QStringLiteral("Pets")});
    out(words("recurring add --kind 4 --next 2024-06-01 --type expense --amount 9 --category Pets"));
    // Opens the file afresh for each query and returns the first column of the first row, or -1
    // when the query gives no row.
    const auto count = [this](const QString &sql) {
        auto db = Database::open(file);
        Statement q(*db, sql);
        return q.step() ? q.columnInt(0) : -1;
    };
    // Adds a catimle row pointing at Pets by looking up its catid.
    Database::open(file)->exec(QStringLiteral("INSERT INTO catimle (patterntype, pattern, catid, vorder)"
                                              " SELECT 0, 'PET SHOP', catid, 1 FROM categories WHERE name = 'Pets'"));
    // Counts references in the three tables to ids that are not in categories; 0 is skipped
    // because it means uncategorised.
    const QString orphans = QStringLiteral("SELECT count(*) FROM (SELECT catid FROM transactions UNION ALL SELECT catid FROM schedule"
                                           " UNION ALL SELECT catid FROM catimle) r WHERE r.catid <> 0"
                                           " AND r.catid NOT IN (SELECT catid FROM categories)");

    // By name, replaced by the word "Unknown": no category of that name exists, so it is 0.
    EXPECT_EQ(run(words("category delete Pets")).exitCode, 1);
    // "pets" in lower case finds Pets; replacedWith is read with -1 as the default, so a missing
    // key cannot pass as 0.
    const QJsonObject deleted = json(words("category delete pets --replace-with Unknown"));
    EXPECT_EQ(deleted.value(QStringLiteral("replacedWith")).toInt(-1), 0);
    EXPECT_EQ(count(orphans), 0);
    // The two transactions and the schedule row move to 0, while the catimle row is deleted rather
    // than moved.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM transactions WHERE catid = 0")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM schedule WHERE catid = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM catimle")), 0);

    // Once a category is called "Unknown", the word names it; 0 still means uncategorised.
    const QString unknown = out(words("category add Unknown --type expense"));
    // Moves transactions 1 and 2 to Toys, so the next delete has rows to reassign.
    out(words("set-category Toys 1 2"));
    const QJsonObject named = json(QStringList{QStringLiteral("category"), QStringLiteral("delete"), toys,
                                               QStringLiteral("--replace-with"), QStringLiteral("Unknown")});
    // The word now resolves to the new category's id, the one printed when it was added.
    EXPECT_EQ(named.value(QStringLiteral("replacedWith")).toInt(), unknown.toInt());
    // "0" chooses uncategorised outright, even while a category named Unknown exists.
    EXPECT_EQ(json(words("category delete Unknown --replace-with 0")).value(QStringLiteral("replacedWith")).toInt(-1), 0);
    EXPECT_EQ(count(orphans), 0);
    // An id with no category is refused with 1, even with a valid replacement.
    EXPECT_EQ(run(words("category delete 999 --replace-with 0")).exitCode, 1);
}

TEST_F(LedgerCommands, SeveralRowsChangeTogetherOrNotAtAll)
{
    // Three uncategorised expenses get tids 1 to 3; Food's id is kept for the final check.
    const QString food = out(words("category add Food --type expense"));
    for (const char *day : {"2024-05-01", "2024-05-02", "2024-05-03"})
        out(QStringList{QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                        QString::fromLatin1(day), QStringLiteral("--amount"), QStringLiteral("5")});
    // Joins every transaction as "tid:catid" in tid order into one string, so states before and
    // after compare as plain text.
    const auto rows = [this] {
        auto db = Database::open(file);
        Statement q(*db, QStringLiteral("SELECT group_concat(r) FROM (SELECT tid || ':' || catid AS r FROM transactions ORDER BY tid)"));
        return q.step() ? q.columnText(0) : QString();
    };
    // The triggers abort any delete of tid 2 and any change to its catid, so a command over 1, 2
    // and 3 fails partway while rows 1 and 3 alone would succeed.
    Database::open(file)->exec(QStringLiteral(
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON transactions WHEN old.tid = 2 BEGIN SELECT RAISE(ABORT, 'row 2 is kept'); END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE OF catid ON transactions WHEN old.tid = 2 BEGIN SELECT RAISE(ABORT, 'row 2 is kept'); END"));
    const QString before = rows();
    // Both commands include rows 1 and 3; equal rows afterwards show that no change to them was
    // kept.
    for (const char *command : {"delete 1 2 3", "set-category Food 1 2 3"}) {
        const ProcessResult r = run(words(command));
        EXPECT_EQ(r.exitCode, 1) << command;
        // The trigger's message reaches stderr.
        EXPECT_TRUE(r.err.contains(QStringLiteral("row 2 is kept"))) << r.err.toStdString();
        EXPECT_EQ(rows(), before) << command;
    }
    EXPECT_EQ(run(words("delete 1 7")).exitCode, 1); // a missing row is named before anything changes
    EXPECT_EQ(rows(), before);

    // Rows 1 and 3 miss the triggers, so this succeeds.
    out(words("set-category Food 1 3"));
    out(words("delete 3"));
    // Row 3 is gone, row 1 is in Food, and row 2 keeps catid 0, since the adds gave no category.
    EXPECT_EQ(rows(), QStringLiteral("1:%1,2:0").arg(food));
}

} // namespace
