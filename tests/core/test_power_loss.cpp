#include "store/budget_connection.h"
#include "store/budget_file_operations.h"
#include "store/database.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

int64_t count(Database &db, const QString &sql)
{
    Statement q(db, sql);
    return q.step() ? q.columnInt64(0) : -1;
}

QByteArray bytesOf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A power cut in the middle of a write leaves the budget file with part of the new pages and a
// hot journal beside it holding the old ones. The next opening plays the journal back: the file
// holds exactly the rows of before the write, passes the integrity check, and the journal is gone.
TEST(PowerLoss, HotJournalIsRolledBackOnTheNextOpen)
{
    for (const QString &password : {QString(), QStringLiteral("secret")}) {
        SCOPED_TRACE(password.toStdString());
        TestHome home;
        const QString file = home.path() + QStringLiteral("/budget.tlwf");
        const QByteArray key = BudgetConnection::KeyFor(password);
        if (password.isEmpty()) {
            CreateTestBudgetFile(file);
        } else {
            const QString plain = home.path() + QStringLiteral("/plain.tlwf");
            CreateTestBudgetFile(plain);
            ExportDatabase(*Database::open(plain), file, key);
        }
        const QString insert = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO transactions (tdate, outflow, typeid, notes) SELECT '2024-01-15', i, 1, printf('row %d %.*c', i, 80, 'x') FROM n");
        Database::open(file, key)->exec(insert.arg(2000));
        const QByteArray committed = bytesOf(file);

        // A write too large for the page cache spills pages into the file before its commit;
        // a copy of the file and its journal at that moment is what a power cut leaves.
        const QString crashed = home.path() + QStringLiteral("/crashed.tlwf");
        {
            auto db = Database::open(file, key);
            db->exec(QStringLiteral("PRAGMA cache_size=10"));
            db->exec(QStringLiteral("BEGIN"));
            db->exec(insert.arg(20000));
            db->exec(QStringLiteral("DELETE FROM transactions WHERE tid <= 1000"));
            ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-journal")));
            ASSERT_TRUE(QFile::copy(file, crashed));
            ASSERT_TRUE(QFile::copy(file + QStringLiteral("-journal"), crashed + QStringLiteral("-journal")));
            db->exec(QStringLiteral("ROLLBACK"));
        }
        ASSERT_NE(bytesOf(crashed), committed) << "the write reached the file before its commit";

        ScriptedPasswordPrompt prompt({password});
        auto dm = OpenTestDataModule(crashed, &prompt);
        ASSERT_TRUE(dm->Connected());
        Database &db = *dm->db();
        EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM transactions")), 2000);
        EXPECT_EQ(count(db, QStringLiteral("SELECT min(tid) FROM transactions")), 1);
        Statement integrity(db, QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.columnText(0), QStringLiteral("ok"));
        EXPECT_FALSE(QFileInfo::exists(crashed + QStringLiteral("-journal")));
    }
}
