/*
 * Drives the command-line program's recurring commands end to end and checks their JSON replies.
 * The RecurringCli fixture creates a fresh budget in a TestHome before each test. run adds the
 * budget path and a fixed "today" to every call, and runJson adds --json and parses standard
 * output. add, item and dates pick single fields out of those replies. Each test chains calls on
 * one budget, so every assertion depends on the state left by the calls before it.
 */
#include "support/test_home.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class RecurringCli : public ::testing::Test
{
protected:
    // Each test starts from a budget made by the init command; a failure here stops the test
    // before its body runs.
    void SetUp() override
    {
        budget = home.path() + QStringLiteral("/budget.tlwf");
        ASSERT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("init"), budget}, home).exitCode, 0);
    }

    // Runs a command on the budget with "today" fixed.
    ProcessResult run(const QStringList &args, const QString &today = QStringLiteral("2025-03-20"))
    {
        // The fixed date keeps the due checks repeatable: with today 2025-03-20, an item whose
        // next date is 2025-03-19 is due and one at 2025-03-26 is not.
        QStringList all{QStringLiteral("--budget"), budget, QStringLiteral("--today"), today};
        return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), all + args, home);
    }

    QJsonObject runJson(const QStringList &args, const QString &today = QStringLiteral("2025-03-20"))
    {
        // --json goes after --budget and --today but before the subcommand words, so it reaches
        // the program ahead of the command it changes.
        const ProcessResult r = run(QStringList{QStringLiteral("--json")} + args, today);
        // A failing exit is reported with the program's error text, but parsing still runs; output
        // that is not a JSON object yields an empty object, so later field checks fail instead of
        // crashing.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    int add(const QStringList &options)
    {
        const QJsonObject o = runJson(QStringList{QStringLiteral("recurring"), QStringLiteral("add")} + options);
        // Returns 0 when the reply has no atid, which callers catch with ASSERT_GT or through
        // later lookups.
        return o.value(QStringLiteral("atid")).toInt();
    }

    QJsonObject item(int atid)
    {
        // Lists every recurring item and returns the one with a matching atid, or an empty object
        // when none matches; the delete check relies on that empty result.
        const QJsonArray items = runJson({QStringLiteral("recurring"), QStringLiteral("list")})
                                     .value(QStringLiteral("items")).toArray();
        for (const QJsonValue &v : items) {
            if (v.toObject().value(QStringLiteral("atid")).toInt() == atid)
                return v.toObject();
        }
        return {};
    }

    QStringList dates(const QJsonArray &occurrences)
    {
        QStringList result;
        // Keeps only each occurrence's date string, in the order the program reported them.
        for (const QJsonValue &v : occurrences)
            result.append(v.toObject().value(QStringLiteral("date")).toString());
        return result;
    }

    TestHome home;
    QString budget;
};

} // namespace

TEST_F(RecurringCli, AddListApproveSomeAndDelete)
{
    // The category is created as Housing but given as housing below, and the listed item is
    // expected to show the stored spelling Housing.
    ASSERT_EQ(run({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Housing"), QStringLiteral("--type"),
                   QStringLiteral("expense")}).exitCode, 0);
    const int monthly = add({QStringLiteral("--kind"), QStringLiteral("monthly"), QStringLiteral("--next"),
                             QStringLiteral("2025-01-15"), QStringLiteral("--type"), QStringLiteral("expense"),
                             QStringLiteral("--amount"), QStringLiteral("850"), QStringLiteral("--notes"),
                             QStringLiteral("Rent"), QStringLiteral("--category"), QStringLiteral("housing")});
    ASSERT_GT(monthly, 0);
    const QJsonObject listed = item(monthly);
    EXPECT_EQ(listed.value(QStringLiteral("category")).toString(), QStringLiteral("Housing"));
    EXPECT_EQ(listed.value(QStringLiteral("kind")).toString(), QStringLiteral("Monthly"));
    EXPECT_EQ(listed.value(QStringLiteral("outflow")).toString(), QStringLiteral("850.00"));
    EXPECT_FALSE(listed.value(QStringLiteral("due")).toBool()); // not held: offered instead

    // With today 2025-03-20 and a monthly item starting 2025-01-15, three occurrences have come:
    // 15 January, 15 February and 15 March.
    const QJsonObject due = runJson({QStringLiteral("recurring"), QStringLiteral("due")});
    EXPECT_EQ(dates(due.value(QStringLiteral("occurrences")).toArray()),
              (QStringList{QStringLiteral("2025-01-15"), QStringLiteral("2025-02-15"), QStringLiteral("2025-03-15")}));

    // Approving with --only keeps just the named occurrence: all three are offered, one is stored,
    // and next is expected to move to 2025-03-15, the last offered date.
    const QJsonObject approved = runJson({QStringLiteral("recurring"), QStringLiteral("approve"),
                                          QString::number(monthly), QStringLiteral("--only"), QStringLiteral("2025-02-15")});
    EXPECT_EQ(approved.value(QStringLiteral("offered")).toInt(), 3);
    EXPECT_EQ(dates(approved.value(QStringLiteral("stored")).toArray()), QStringList{QStringLiteral("2025-02-15")});
    EXPECT_EQ(item(monthly).value(QStringLiteral("next")).toString(), QStringLiteral("2025-03-15"));

    // The search filter of the list.
    const QJsonArray found = runJson({QStringLiteral("recurring"), QStringLiteral("list"), QStringLiteral("--search"),
                                      QStringLiteral("RENT")}).value(QStringLiteral("items")).toArray();
    // The search text RENT matches the note Rent, so the filter is expected to ignore case.
    EXPECT_EQ(found.size(), 1);
    EXPECT_TRUE(runJson({QStringLiteral("recurring"), QStringLiteral("list"), QStringLiteral("--search"),
                         QStringLiteral("gym")}).value(QStringLiteral("items")).toArray().isEmpty());

    EXPECT_EQ(run({QStringLiteral("recurring"), QStringLiteral("delete"), QString::number(monthly)}).exitCode, 0);
    EXPECT_TRUE(item(monthly).isEmpty());
    // Deleting an atid that no longer exists exits with 1.
    EXPECT_EQ(run({QStringLiteral("recurring"), QStringLiteral("delete"), QString::number(monthly)}).exitCode, 1);
}

TEST_F(RecurringCli, HeldItemIsDueAndProcessedOneAtATime)
{
    // --kind also takes a numeric code, and the stored occurrence below reports code 1 as Weekly;
    // --hold makes the item due instead of offered.
    const int held = add({QStringLiteral("--kind"), QStringLiteral("1"), QStringLiteral("--next"),
                          QStringLiteral("2025-03-19"), QStringLiteral("--type"), QStringLiteral("income"),
                          QStringLiteral("--amount"), QStringLiteral("12.5"), QStringLiteral("--hold")});
    EXPECT_TRUE(item(held).value(QStringLiteral("due")).toBool());
    // Approving with no atid stores nothing here, because the only item is held.
    EXPECT_TRUE(runJson({QStringLiteral("recurring"), QStringLiteral("approve")})
                    .value(QStringLiteral("stored")).toArray().isEmpty()); // never offered

    // Processing stores the single due occurrence, 2025-03-19, and moves next a week on to
    // 2025-03-26, which is after today, so the item stops being due.
    const QJsonObject processed = runJson({QStringLiteral("recurring"), QStringLiteral("process"), QString::number(held)});
    EXPECT_EQ(dates(processed.value(QStringLiteral("stored")).toArray()), QStringList{QStringLiteral("2025-03-19")});
    EXPECT_EQ(processed.value(QStringLiteral("stored"))[0].toObject().value(QStringLiteral("kind")).toString(),
              QStringLiteral("Weekly"));
    EXPECT_EQ(item(held).value(QStringLiteral("next")).toString(), QStringLiteral("2025-03-26"));
    EXPECT_FALSE(item(held).value(QStringLiteral("due")).toBool());

    // Not yet come: nothing happens.
    EXPECT_TRUE(runJson({QStringLiteral("recurring"), QStringLiteral("process"), QString::number(held)})
                    .value(QStringLiteral("stored")).toArray().isEmpty());

    // Edit: release the hold, end date; then "Process as Today".
    EXPECT_EQ(run({QStringLiteral("recurring"), QStringLiteral("edit"), QString::number(held), QStringLiteral("--no-hold"),
                   QStringLiteral("--next"), QStringLiteral("2025-04-30")}).exitCode, 0);
    // --as-today stores the occurrence on today's date, 2025-03-20, instead of its next date
    // 2025-04-30, and the new next date counts a week from today, 2025-03-27.
    const QJsonObject asToday = runJson({QStringLiteral("recurring"), QStringLiteral("process"), QString::number(held),
                                         QStringLiteral("--as-today")});
    EXPECT_EQ(dates(asToday.value(QStringLiteral("stored")).toArray()), QStringList{QStringLiteral("2025-03-20")});
    EXPECT_EQ(item(held).value(QStringLiteral("next")).toString(), QStringLiteral("2025-03-27"));
}

TEST_F(RecurringCli, WrongArguments)
{
    const QStringList base{QStringLiteral("recurring"), QStringLiteral("add"), QStringLiteral("--next"),
                           QStringLiteral("2025-01-15"), QStringLiteral("--type"), QStringLiteral("expense"),
                           QStringLiteral("--amount"), QStringLiteral("1")};
    // An unknown kind name and a code outside the known set both exit with 2.
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--kind"), QStringLiteral("fortnightly")}).exitCode, 2);
    EXPECT_EQ(run(base + QStringList{QStringLiteral("--kind"), QStringLiteral("15")}).exitCode, 2);
    // --only is rejected with 2 when the date is not in year-month-day form.
    EXPECT_EQ(run({QStringLiteral("recurring"), QStringLiteral("approve"), QStringLiteral("--only"),
                   QStringLiteral("15.02.2025")}).exitCode, 2);
    // Processing an atid that does not exist exits with 1, unlike the argument errors above.
    EXPECT_EQ(run({QStringLiteral("recurring"), QStringLiteral("process"), QStringLiteral("99")}).exitCode, 1);
    // The empty list confirms that none of the rejected adds left an item behind.
    EXPECT_TRUE(runJson({QStringLiteral("recurring"), QStringLiteral("list")}).value(QStringLiteral("items")).toArray().isEmpty());
}
