#pragma once

#include "model/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;
class Statement;

// Every unexpected engine failure: SQLite's message and result code.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(int code, const QString &message);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }
    // The file is not a database, or the key is wrong (the engine cannot tell the two apart).
    bool isNotADatabase() const;

private:
    int m_code;
};

// A connection to one SQLite (SQLCipher) file. Owns the handle; closes it when destroyed.
class Database
{
public:
    // Opens (and with `create`, creates) the file. The key, when not empty, is given to the
    // engine before anything is read; a wrong key shows on the first read as isNotADatabase().
    // The engine creates a file with its own mode, readable by others: budget files are created
    // by CreateEmptyDatabaseFile, owner-only, and `create` is left to scratch files.
    static std::unique_ptr<Database> open(const QString &fileName, const QByteArray &key = {},
                                          bool create = false);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &fileName() const { return m_fileName; }
    sqlite3 *handle() const { return m_db.get(); }

    // Runs one or more statements without parameters or results (DDL, PRAGMA).
    void exec(const QString &sql);
    int64_t lastInsertRowId() const;
    int changes() const;

    // Replaces the encryption key of the open file; an empty key removes the encryption.
    void rekey(const QByteArray &key);

    // A statement prepared once for the life of the connection, reset and ready to bind: for
    // writes repeated row after row (an import stores thousands), where preparing each time
    // costs more than the write. Not for a query still being read while the same text runs again.
    Statement &cachedStatement(const QString &sql);

private:
    struct Closer {
        void operator()(sqlite3 *db) const;
    };
    Database(std::unique_ptr<sqlite3, Closer> db, QString fileName);

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_fileName;
    // Declared after the handle, so the statements are finalized before it closes.
    std::map<QString, std::unique_ptr<Statement>> m_cachedStatements;
};

// A prepared statement with bound parameters. Parameters are numbered from 1 in bind().
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, std::nullptr_t);
    Statement &bind(int index, int value);
    Statement &bind(int index, int64_t value);
    Statement &bind(int index, double value);
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const char16_t *value) { return bind(index, QString::fromUtf16(value)); }
    Statement &bind(int index, Money value) { return bind(index, value.units()); }
    // Whole days as "YYYY-MM-DD"; a null date binds NULL.
    Statement &bind(int index, const QDate &value);
    // "YYYY-MM-DD HH:MM:SS".
    Statement &bind(int index, const QDateTime &value);
    Statement &bind(int index, const QVariant &value);
    Statement &bindBlob(int index, const QByteArray &value);

    // Binds every argument in order, starting at parameter 1.
    template <typename... Args>
    Statement &bindAll(const Args &...args)
    {
        int i = 1;
        (bind(i++, args), ...);
        return *this;
    }

    // Advances to the next row; false when there are no more.
    bool step();
    // Runs a statement that returns no rows.
    void execute();
    void reset();

    int columnCount() const;
    QString columnName(int col) const;
    bool isNull(int col) const;
    int columnInt(int col) const;
    int64_t columnInt64(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    Money columnMoney(int col) const;
    QDate columnDate(int col) const;
    QDateTime columnDateTime(int col) const;
    QVariant columnValue(int col) const;

private:
    void check(int rc) const;

    Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Begins on construction; rolls back on destruction unless commit() ran. Nested use joins the
// outer transaction through a savepoint.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    QString m_savepoint;
    bool m_done = false;
};

// While it lives, calls `tick` after about every `steps` engine steps of whatever runs on the
// connection: a way to show progress through one long statement (an index built over a large
// table), which otherwise gives no sign of life until it ends.
class ProgressHook
{
public:
    ProgressHook(Database &db, int steps, std::function<void()> tick);
    ~ProgressHook();
    ProgressHook(const ProgressHook &) = delete;
    ProgressHook &operator=(const ProgressHook &) = delete;

private:
    static int call(void *hook);

    Database &m_db;
    std::function<void()> m_tick;
};

// Day and time texts as budget files store them.
QString DateToSql(const QDate &date);
QDate SqlToDate(const QString &text);
QString DateTimeToSql(const QDateTime &dateTime);
