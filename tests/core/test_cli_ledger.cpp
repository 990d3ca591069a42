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
    void SetUp() override
    {
        file = home.path() + QStringLiteral("/budget.tlwf");
        ASSERT_EQ(run({QStringLiteral("init"), file}).exitCode, 0);
    }

    ProcessResult run(QStringList args)
    {
        if (args.first() != u"init")
            args = QStringList{QStringLiteral("--budget"), file} + args;
        return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args, home);
    }

    QJsonObject json(QStringList args)
    {
        args.prepend(QStringLiteral("--json"));
        const ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    QString out(const QStringList &args)
    {
        const ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }

    TestHome home;
    QString file;
};

TEST_F(LedgerCommands, CategoriesTransactionsAndTheirViews)
{
    const QString food = out({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Food"), QStringLiteral("--type"),
                              QStringLiteral("expense"), QStringLiteral("--group"), QStringLiteral("Home")});
    const QString pay = out({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Salary"), QStringLiteral("--type"),
                             QStringLiteral("income")});
    EXPECT_EQ(run({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("food"), QStringLiteral("--type"),
                   QStringLiteral("expense")}).exitCode, 1);

    out({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("income"), QStringLiteral("--date"), QStringLiteral("2024-05-01"),
         QStringLiteral("--amount"), QStringLiteral("2500"), QStringLiteral("--category"), QStringLiteral("Salary")});
    const QString bread = out({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                               QStringLiteral("2024-05-03"), QStringLiteral("--amount"), QStringLiteral("12.3456"),
                               QStringLiteral("--category"), food, QStringLiteral("--notes"), QStringLiteral("bread")});
    out({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("refund"), QStringLiteral("--date"), QStringLiteral("2024-05-04"),
         QStringLiteral("--amount"), QStringLiteral("2"), QStringLiteral("--category"), QStringLiteral("food")});
    // A refund cannot go to an income category; bad amounts are usage errors.
    EXPECT_EQ(run({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("refund"), QStringLiteral("--date"),
                   QStringLiteral("2024-05-04"), QStringLiteral("--amount"), QStringLiteral("2"), QStringLiteral("--category"), pay})
                  .exitCode, 1);
    EXPECT_EQ(run({QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                   QStringLiteral("2024-05-04"), QStringLiteral("--amount"), QStringLiteral("abc")}).exitCode, 2);

    const QJsonArray rows = json({QStringLiteral("list"), QStringLiteral("--month"), QStringLiteral("2024-05"), QStringLiteral("--search"),
                                  QStringLiteral("FOOD_@_"), QStringLiteral("--sort"), QStringLiteral("tdate,desc")})
                                .value(QStringLiteral("transactions")).toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("outflow")).toString(), QStringLiteral("12.3456"));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("inflow")).toString(), QStringLiteral("2.00"));

    const QJsonObject totals = json({QStringLiteral("totals"), QStringLiteral("--month"), QStringLiteral("2024-05")});
    EXPECT_EQ(totals.value(QStringLiteral("TotalIn")).toString(), QStringLiteral("2502.00"));
    EXPECT_EQ(totals.value(QStringLiteral("NetIncome")).toString(), QStringLiteral("2489.6544"));
    EXPECT_EQ(totals.value(QStringLiteral("daily")).toArray().size(), 3);

    const QJsonArray summary = json({QStringLiteral("summary"), QStringLiteral("--month"), QStringLiteral("2024-05")})
                                   .value(QStringLiteral("summary")).toArray();
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(summary[0].toObject().value(QStringLiteral("groupname")).toString(), QStringLiteral("Home"));
    EXPECT_EQ(summary[0].toObject().value(QStringLiteral("YTDNet")).toString(), QStringLiteral("10.3456"));

    // Deleting a category in use needs a replacement.
    EXPECT_EQ(run({QStringLiteral("category"), QStringLiteral("delete"), food}).exitCode, 1);
    const QString other = out({QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Other"), QStringLiteral("--type"),
                               QStringLiteral("expense")});
    out({QStringLiteral("category"), QStringLiteral("delete"), food, QStringLiteral("--replace-with"), other});
    const QJsonObject edited = json({QStringLiteral("edit"), bread, QStringLiteral("--amount"), QStringLiteral("3")});
    EXPECT_EQ(edited.value(QStringLiteral("category")).toString(), QStringLiteral("Other"));
    EXPECT_EQ(edited.value(QStringLiteral("outflow")).toString(), QStringLiteral("3.00"));
    EXPECT_EQ(out({QStringLiteral("delete-range"), QStringLiteral("2024-05-03"), QStringLiteral("2024-05-04")}), QStringLiteral("2"));
    EXPECT_EQ(run({QStringLiteral("delete"), bread}).exitCode, 1);
}

} // namespace
