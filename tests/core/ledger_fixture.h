/*
 * Gives each ledger test a fresh budget database in a temporary folder. The fixture creates the
 * category, schedule, transaction and pattern tables, ensures the month totals, and then builds
 * the category store, transaction store and views in the order each needs the previous one. The
 * stores reach the database through a LedgerContext. Its getter returns null once a test clears
 * connected, and its change callback sets dirty. LedgerTestMessenger answers the views' questions,
 * and the helpers add rows with amounts in cents.
 */
#pragma once

#include "ledger/category_store.h"
#include "ledger/ledger_views.h"
#include "ledger/month_totals.h"
#include "ledger/transaction_store.h"
#include "model/user_interaction.h"
#include "store/database.h"
#include "support/qt_printers.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Answers every question with a fixed answer and counts the questions.
class LedgerTestMessenger : public IMessenger
{
public:
    // Tests set this to choose the answer. texts records every message shown, in order.
    MessageAnswer answer = MessageAnswer::Yes;
    QStringList texts;
    MessageAnswer ShowMessage(const QString &text, MessageIcon, MessageButtons, MessageAnswer) override
    {
        texts.append(text);
        return answer;
    }
};

// A budget file with the ledger's tables and the ledger's stores and views over it.
class LedgerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The C locale makes number and date formatting independent of the machine; TearDown
        // restores the system locale.
        QLocale::setDefault(QLocale::c());
        // A failed ASSERT returns from SetUp, and gtest then skips the test body.
        ASSERT_TRUE(m_dir.isValid());
        db = Database::open(m_dir.filePath(QStringLiteral("budget.tlwf")), {}, true);
        // synchronous=OFF skips disk syncs, which is acceptable for a file that is thrown away
        // after the test.
        db->exec(QStringLiteral(
            "CREATE TABLE categories (catid INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT(31), "
            "typeid TINYINT, color TEXT(31), backcolor TEXT(31), groupname TEXT(31));"
            "CREATE TABLE schedule (atid INTEGER PRIMARY KEY AUTOINCREMENT, tnext DATETIME, "
            "tend DATETIME, stype TINYINT, inflow MONEY, outflow MONEY, catid INTEGER, "
            "typeid TINYINT, notes TEXT(200), hold TINYINT);"
            "CREATE TABLE transactions (tid INTEGER PRIMARY KEY AUTOINCREMENT, tdate DATETIME, "
            "inflow MONEY, outflow MONEY, catid INTEGER, typeid TINYINT, atid INTEGER, "
            "notes TEXT(200), reference TEXT(63), account TEXT(24), stamp DATETIME);"
            "CREATE INDEX tdate ON transactions (tdate);"
            "CREATE TABLE catimle (cilid INTEGER PRIMARY KEY AUTOINCREMENT, patterntype TINYINT, "
            "pattern TEXT(200), catid INTEGER, vorder INTEGER);"
            "PRAGMA synchronous=OFF;"));
        MonthTotals::Ensure(*db);
        // Both lambdas capture this and read connected on every call, so a test can cut off the
        // database at any point after SetUp.
        LedgerContext context{[this] { return connected ? db.get() : nullptr; }, [this] { dirty = true; }};
        categories = std::make_unique<CategoryStore>(context);
        transactions = std::make_unique<TransactionStore>(context, *categories);
        views = std::make_unique<LedgerViews>(context, *categories, *transactions, &messenger);
    }

    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    int addCategory(const QString &name, int type, const QString &group = {})
    {
        TCategory c;
        c.Name = name;
        c.CategoryType = type;
        c.GroupName = group;
        return categories->AddCategory(c, true);
    }

    // Amounts in cents; the type follows the amounts unless given.
    int addTransaction(const QDate &date, int catid, int64_t inCents, int64_t outCents, const QString &notes = {},
                       int type = 0)
    {
        TTransaction t;
        t.Date = date;
        t.Category = catid;
        t.AmountIn = Money::fromCents(inCents);
        t.AmountOut = Money::fromCents(outCents);
        t.Notes = notes;
        // With type 0, any positive incoming amount makes the transaction income; otherwise it is
        // an expense. For example, (0, 500) records an expense of 500 cents.
        t.TransactionType = type ? type : (inCents > 0 ? ttIncome : ttExpense);
        return transactions->AddTransactionToDB(t);
    }

    void exec(const QString &sql) { db->exec(sql); }

    // Members are destroyed in reverse order. The views and stores go before the messenger and the
    // database, and the database closes before the temporary folder is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> db;
    bool connected = true;
    bool dirty = false;
    LedgerTestMessenger messenger;
    std::unique_ptr<CategoryStore> categories;
    std::unique_ptr<TransactionStore> transactions;
    std::unique_ptr<LedgerViews> views;
};

// Short forms for dates and cent amounts in tests.
inline QDate D(int y, int m, int d) { return QDate(y, m, d); }
inline Money Cents(int64_t c) { return Money::fromCents(c); }
