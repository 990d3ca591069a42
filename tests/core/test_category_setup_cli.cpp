// "category setup" on the command line: listing the missing defaults, adding named ones and all.

#include "support/test_home.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// The runs build on each other: each call changes the budget file that the next one reads.
TEST(CategorySetupCli, ListsAddsNamedAndAllMissingDefaults)
{
    TestHome home;
    const QString budget = home.path() + QStringLiteral("/budget.tlwf");
    const auto run = [&](const QStringList &args) {
        return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), QStringList{QStringLiteral("--budget"), budget} + args,
                          home);
    };
    // Creates the budget file that every later run opens through --budget.
    ASSERT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("init"), budget}, home).exitCode, 0);
    const QStringList setup{QStringLiteral("category"), QStringLiteral("setup")};

    ProcessResult r = run(setup);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // With no names, one line per missing default, as name, tab, group; 36 at the start.
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines.first(), QStringLiteral("Bank Charges\tFinancials"));

    r = run(setup + QStringList{QStringLiteral("groceries"), QStringLiteral("Phone")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Names are matched ignoring case, so "groceries" adds "Groceries" in group "Food".
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("\tGroceries\tFood")));

    // A name that is no missing default adds nothing at all.
    r = run(setup + QStringList{QStringLiteral("Travel"), QStringLiteral("Groceries")});
    // "Groceries" is no longer missing, so the whole call fails with exit code 1 and "Travel" is
    // not added either: 36 − 2 leaves the 34 counted below.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Groceries")));
    r = run({QStringLiteral("--json"), QStringLiteral("category"), QStringLiteral("setup")});
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("missing")).toArray().size(), 34);

    r = run({QStringLiteral("--json"), QStringLiteral("category"), QStringLiteral("setup"), QStringLiteral("--all")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("added")).toArray().size(), 34);
    r = run(setup);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("All default categories are already added"));
    // Combining --all with a name is refused with exit code 2, not the 1 of an unknown name.
    EXPECT_EQ(run({QStringLiteral("category"), QStringLiteral("setup"), QStringLiteral("--all"), QStringLiteral("Car")})
                  .exitCode,
              2);
}
