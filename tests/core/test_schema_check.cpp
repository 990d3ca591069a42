/*
 * Checks the schema checker that brings a budget file's tables in line with a schema. Each check
 * runs TSQLiteDBSchema over a temporary file with a listener that records every statement it
 * issues, so tests compare the exact SQL. A new file gets each table and index in schema order,
 * and a second check then issues nothing. A column too narrow is rebuilt through a copy table, a
 * missing column is added, and a failure rolls the whole check back. Parsing declared column types
 * and creating a file from a broken schema are checked too.
 */
#include "store/application_schema.h"
#include "store/budget_connection.h"
#include "store/database.h"
#include "store/db_schema.h"
#include "support/qt_printers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A budget file in a temporary folder with a checker that records every statement it issues.
class SchemaCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creates the empty file first and then opens it, so each test starts with a file that has
        // no tables.
        ASSERT_TRUE(CreateEmptyDatabaseFile(m_dir.filePath(QStringLiteral("b.tlwf")), nullptr));
        db = Database::open(m_dir.filePath(QStringLiteral("b.tlwf")));
    }

    // Defaults to the application schema and returns statements in the order issued. The listener
    // holds issued by reference, which is only valid because the checker is destroyed inside this
    // call.
    QStringList check(const TSchema &schema = ApplicationSchema())
    {
        QStringList issued;
        TSQLiteDBSchema checker(*db);
        checker.SetStatementListener([&](const QString &sql) { issued << sql; });
        checker.PerformCheck(schema);
        return issued;
    }

    // Gives the first column of the first row, or an empty string when the query yields no row.
    QString one(const QString &sql)
    {
        Statement s(*db, sql);
        return s.step() ? s.columnText(0) : QString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> db;
};

// The transactions table exactly as the schema creates it. It serves as expected output and as a
// base the tests edit to make a file that differs.
const QString kTransactionsTable = QStringLiteral(
    "CREATE TABLE transactions (tid INTEGER PRIMARY KEY AUTOINCREMENT,tdate DATETIME,inflow MONEY,"
    "outflow MONEY,catid INTEGER,typeid TINYINT,atid INTEGER,notes TEXT(200),reference TEXT(63),"
    "account TEXT(24),stamp DATETIME)");

} // namespace

TEST_F(SchemaCheck, NewFileGetsEveryTableInOrderAndASecondCheckChangesNothing)
{
    const QStringList expected = {
        QStringLiteral("CREATE TABLE categories (catid INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT(31),"
                       "typeid TINYINT,color TEXT(31),backcolor TEXT(31),groupname TEXT(31))"),
        QStringLiteral("CREATE INDEX groupname ON categories (groupname)"),
        QStringLiteral("CREATE TABLE schedule (atid INTEGER PRIMARY KEY AUTOINCREMENT,tnext DATETIME,"
                       "tend DATETIME,stype TINYINT,inflow MONEY,outflow MONEY,catid INTEGER,typeid TINYINT,"
                       "notes TEXT(200),hold TINYINT)"),
        kTransactionsTable,
        QStringLiteral("CREATE INDEX tdate ON transactions (tdate)"),
        QStringLiteral("CREATE INDEX catid ON transactions (catid)"),
        QStringLiteral("CREATE INDEX typeid ON transactions (typeid)"),
        QStringLiteral("CREATE INDEX atid ON transactions (atid)"),
        QStringLiteral("CREATE INDEX reference ON transactions (reference)"),
        QStringLiteral("CREATE INDEX stamp ON transactions (stamp)"),
        QStringLiteral("CREATE TABLE catimle (cilid INTEGER PRIMARY KEY AUTOINCREMENT,patterntype TINYINT,"
                       "pattern TEXT(200),catid INTEGER,vorder INTEGER)"),
    };
    // The first check creates everything, and the second shows the new file already matches.
    EXPECT_EQ(check(), expected);
    EXPECT_EQ(check(), QStringList());

    // what the file reads back is what the schema says, so nothing is altered on the next open
    const TSchema file = TSQLiteDBSchema(*db).GetTableStructures();
    // Each wanted field must read back with the same kind and size; a difference would make every
    // later check alter the file again.
    ASSERT_EQ(file.Tables.size(), ApplicationSchema().Tables.size());
    for (const TTableStructure &wanted : ApplicationSchema().Tables) {
        const TTableStructure *have = file.FindTable(wanted.Name);
        ASSERT_TRUE(have);
        for (const TFieldDescription &f : wanted.Fields) {
            ASSERT_TRUE(have->FindField(f.Name)) << f.Name.toStdString();
            EXPECT_EQ(have->FindField(f.Name)->FieldType, f.FieldType) << f.Name.toStdString();
            EXPECT_EQ(have->FindField(f.Name)->Size, f.Size) << f.Name.toStdString();
        }
    }
}

TEST_F(SchemaCheck, ATableThatCannotBeCreatedFailsTheWholeCheck)
{
    // A view holds the name of the second table: the engine refuses to create it.
    db->exec(QStringLiteral("CREATE VIEW schedule AS SELECT 1 AS x"));
    try {
        check();
        // Reaching this line means check returned without throwing.
        ADD_FAILURE() << "the check passed without the schedule table";
    } catch (const DatabaseError &e) {
        // The error names the table that could not be made.
        EXPECT_TRUE(e.message().contains(QStringLiteral("schedule"))) << e.message().toStdString();
    }
    // Nothing of the check stays: the table created before the failure went with it.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")), QStringLiteral("0"));
}

TEST(BudgetFileCreation, AFileWhoseTablesCannotBeMadeIsReportedAsNotCreated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.tlwf"));
    TSchema broken;
    broken.AddTable(TTableStructure(QStringLiteral("empty"))); // a table without columns is never made
    QString error;
    // Creation with the broken schema fails, reports the table name and leaves no file behind; the
    // default schema then creates the same path.
    EXPECT_FALSE(CreateBudgetFileWithSchema(file, &error, &broken));
    EXPECT_TRUE(error.contains(QStringLiteral("empty"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(CreateBudgetFileWithSchema(file, &error));
}

TEST_F(SchemaCheck, NarrowReferenceColumnIsRebuiltKeepingRowsIndexesAndIds)
{
    // Builds the full schema first, so afterwards only the transactions table differs.
    check();
    db->exec(QStringLiteral("DROP TABLE transactions"));
    // Recreates transactions with reference 51 wide, narrower than the schema's 63, along with its
    // usual indexes and an extra index named mine.
    db->exec(QString(kTransactionsTable).replace(QStringLiteral("reference TEXT(63)"), QStringLiteral("reference TEXT(51)")));
    db->exec(QStringLiteral("CREATE INDEX tdate ON transactions (tdate); CREATE INDEX catid ON transactions (catid);"
                            "CREATE INDEX typeid ON transactions (typeid); CREATE INDEX atid ON transactions (atid);"
                            "CREATE INDEX reference ON transactions (reference); CREATE INDEX stamp ON transactions (stamp);"
                            "CREATE INDEX mine ON transactions (notes, tdate);"));
    const QString ref(51, u'R');
    Statement insert(*db, QStringLiteral("INSERT INTO transactions (tdate, outflow, catid, typeid, reference) VALUES (?1, ?2, 7, 1, ?3)"));
    // Inserts ids 1 to 3 with outflows 10000, 20000 and 30000; reset lets the one statement run
    // again.
    for (int i = 1; i <= 3; ++i) {
        insert.bindAll(QDate(2024, 3, i), int64_t(i * 10000), ref);
        insert.execute();
        insert.reset();
    }
    db->exec(QStringLiteral("DELETE FROM transactions WHERE tid = 3")); // id 3 was handed out once

    const QString columns = QStringLiteral("tid,tdate,inflow,outflow,catid,typeid,atid,notes,reference,account,stamp");
    // The rebuild creates a copy table, copies every named column, drops the old table, renames
    // the copy and recreates every index, including mine. Raising sqlite_sequence last keeps the
    // autoincrement counter from falling back.
    const QStringList expected = {
        QString(kTransactionsTable).replace(QStringLiteral("TABLE transactions"), QStringLiteral("TABLE tallowen_rebuild_transactions")),
        QStringLiteral("INSERT INTO tallowen_rebuild_transactions (") + columns + QStringLiteral(") SELECT ") + columns
            + QStringLiteral(" FROM transactions"),
        QStringLiteral("DROP TABLE transactions"),
        QStringLiteral("ALTER TABLE tallowen_rebuild_transactions RENAME TO transactions"),
        QStringLiteral("CREATE INDEX tdate ON transactions (tdate)"),
        QStringLiteral("CREATE INDEX catid ON transactions (catid)"),
        QStringLiteral("CREATE INDEX typeid ON transactions (typeid)"),
        QStringLiteral("CREATE INDEX atid ON transactions (atid)"),
        QStringLiteral("CREATE INDEX reference ON transactions (reference)"),
        QStringLiteral("CREATE INDEX stamp ON transactions (stamp)"),
        QStringLiteral("CREATE INDEX mine ON transactions (notes, tdate)"),
        QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"),
    };
    EXPECT_EQ(check(), expected);
    EXPECT_EQ(check(), QStringList());

    // Rows 1 and 2 survive with their ids, amounts and 51-character references.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(tid || ':' || outflow || ':' || length(reference)) FROM transactions")),
              QStringLiteral("1:10000:51,2:20000:51"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'transactions'")),
              QStringLiteral("7"));
    // The new row gets 4, not 3, because the carried-over sequence still counts the deleted id.
    db->exec(QStringLiteral("INSERT INTO transactions (tdate) VALUES ('2024-04-01')"));
    EXPECT_EQ(db->lastInsertRowId(), 4);
}

TEST_F(SchemaCheck, MissingColumnIsAddedWithItsIndexAndWhatTheSchemaDoesNotNameIsKept)
{
    check();
    db->exec(QStringLiteral("DROP TABLE transactions"));
    // Drops stamp in favour of mycolumn, and the reference index is defined on the wrong columns.
    db->exec(QString(kTransactionsTable).replace(QStringLiteral(",stamp DATETIME"), QStringLiteral(",mycolumn TEXT")));
    db->exec(QStringLiteral("CREATE INDEX tdate ON transactions (tdate); CREATE INDEX catid ON transactions (catid);"
                            "CREATE INDEX typeid ON transactions (typeid); CREATE INDEX atid ON transactions (atid);"
                            "CREATE INDEX reference ON transactions (catid, reference);"
                            "CREATE INDEX myindex ON transactions (mycolumn);"
                            "CREATE TABLE mytable (x INTEGER); INSERT INTO mytable VALUES (42);"));

    // The check adds stamp, replaces the reference index whose columns differ and creates the
    // stamp index. It leaves mycolumn, myindex and mytable alone.
    EXPECT_EQ(check(), (QStringList{
                           QStringLiteral("ALTER TABLE transactions ADD COLUMN stamp DATETIME"),
                           QStringLiteral("DROP INDEX reference"),
                           QStringLiteral("CREATE INDEX reference ON transactions (reference)"),
                           QStringLiteral("CREATE INDEX stamp ON transactions (stamp)"),
                       }));
    EXPECT_EQ(one(QStringLiteral("SELECT x FROM mytable")), QStringLiteral("42"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'myindex'")), QStringLiteral("1"));
    const auto fields = TSQLiteDBSchema(*db).GetFieldNames(QStringLiteral("transactions"));
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [](const auto &f) { return f.Name == u"mycolumn"; }));
}

TEST_F(SchemaCheck, TwoColumnIndexReadsWithACommaAndMatchesTheSchema)
{
    TSchema schema;
    TTableStructure t(QStringLiteral("T"));
    t.AddField(QStringLiteral("ID"), ctAutoNumber);
    t.AddField(QStringLiteral("x"), ctLongInteger);
    t.AddField(QStringLiteral("y"), ctNumber); // FLOAT reads back as a number: no rebuild each time
    t.AddIndex(QStringLiteral("XY"), QStringLiteral("X,Y"));
    schema.AddTable(t);
    // Names are lowercased in the created SQL, and the two-column index reads back as x,y, so the
    // second check finds nothing to change.
    EXPECT_EQ(check(schema), (QStringList{
                                 QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT,x INTEGER,y FLOAT)"),
                                 QStringLiteral("CREATE INDEX xy ON t (x,y)"),
                             }));
    EXPECT_EQ(TSQLiteDBSchema(*db).GetIndexNames(QStringLiteral("t")).at(0).Definition, QStringLiteral("x,y"));
    EXPECT_EQ(check(schema), QStringList());
}

TEST(SchemaColumnTypes, DeclaredTypesMapToColumnKinds)
{
    struct Case {
        const char16_t *declared;
        TColumnType kind;
        int size;
    };
    // Types match regardless of case and spacing inside the size. Only string kinds keep a size,
    // and unknown or empty types give ctUnknown.
    const Case cases[] = {
        {u"TEXT(31)", ctString, 31}, {u"varchar( 63 )", ctString, 63}, {u"TEXT", ctString, 0},
        {u"TINYINT", ctByte, 0},     {u"SMALLINT", ctByte, 0},          {u"INTEGER", ctLongInteger, 0},
        {u"int", ctLongInteger, 0},  {u"MONEY", ctCurrency, 0},         {u"DECIMAL(19,4)", ctCurrency, 0},
        {u"FLOAT", ctNumber, 0},     {u"REAL", ctNumber, 0},            {u"DATETIME", ctDateTime, 0},
        {u"DATE", ctDateTime, 0},    {u"BLOB", ctUnknown, 0},           {u"", ctUnknown, 0},
    };
    for (const Case &c : cases) {
        const TFieldDescription fd = TSQLiteDBSchema::ColumnFromDeclaredType(QStringLiteral("c"),
                                                                              QString::fromUtf16(c.declared), false);
        EXPECT_EQ(fd.FieldType, c.kind) << QString::fromUtf16(c.declared).toStdString();
        EXPECT_EQ(fd.Size, c.size) << QString::fromUtf16(c.declared).toStdString();
    }
    // With the primary-key flag set, an INTEGER column reads as an autonumber.
    EXPECT_EQ(TSQLiteDBSchema::ColumnFromDeclaredType(QStringLiteral("id"), QStringLiteral("INTEGER"), true).FieldType,
              ctAutoNumber);
}
