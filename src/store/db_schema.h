#pragma once

#include "store/schema_model.h"

#include <QStringList>

#include <functional>

class Database;

// Brings a database up to a schema: creates missing tables, adds missing columns, alters columns
// of the wrong kind or text size, (re)creates missing or changed indexes. Tables, columns and
// indexes the schema does not name are left as they are. The comparison is the same for every
// engine; a derived class reads the file's structure and writes the engine's statements.
class TDBSchema
{
public:
    virtual ~TDBSchema() = default;

    // Runs one statement that returns no rows; answers the rows affected.
    virtual int Execute(const QString &sql) = 0;
    virtual QStringList GetTableNames() = 0;
    virtual TSchema GetTableStructures();
    virtual std::vector<TFieldDescription> GetFieldNames(const QString &aTable) = 0;
    virtual std::vector<TIndexDescription> GetIndexNames(const QString &aTable) = 0;
    // The upgrade. Errors of creating a table, adding or altering a column or creating an index
    // end it and reach the caller as DatabaseError.
    virtual void PerformCheck(const TSchema &schema);
    virtual void AddDBField(const QString &aTableName, const TFieldDescription &fd) = 0;
    virtual void AdjustDBField(const QString &aTableName, const TFieldDescription &fd) = 0;
    virtual void AddDBIndex(const QString &aTableName, const TIndexDescription &id, bool recreate);
    virtual void DropDBIndex(const QString &aTableName, const QString &aIndexName) = 0;
    virtual void CreateDBIndex(const QString &aTableName, const TIndexDescription &id) = 0;
    virtual bool CreateTable(const TTableStructure &t) = 0;
};

// The checker for SQLite (SQLCipher) budget files. Uses the connection it is given; does not own it.
class TSQLiteDBSchema : public TDBSchema
{
public:
    explicit TSQLiteDBSchema(Database &db);

    // Called with every statement that changes the file, in order (tests and diagnostics).
    void SetStatementListener(std::function<void(const QString &)> listener);

    // Runs the whole check as one transaction: a failure leaves the file as it was.
    void PerformCheck(const TSchema &schema) override;
    int Execute(const QString &sql) override;
    QStringList GetTableNames() override;
    std::vector<TFieldDescription> GetFieldNames(const QString &aTable) override;
    std::vector<TIndexDescription> GetIndexNames(const QString &aTable) override;
    void AddDBField(const QString &aTableName, const TFieldDescription &fd) override;
    // SQLite cannot alter a column: the table is rebuilt with the new column clause in one
    // transaction, keeping every row, every other column and the table's indexes and triggers.
    void AdjustDBField(const QString &aTableName, const TFieldDescription &fd) override;
    void DropDBIndex(const QString &aTableName, const QString &aIndexName) override;
    void CreateDBIndex(const QString &aTableName, const TIndexDescription &id) override;
    // Throws DatabaseError with the engine's reason when a statement fails; false for a table
    // without columns.
    bool CreateTable(const TTableStructure &t) override;

    // Declared SQLite type -> column kind: text -> ctString (with its size), 8/16-bit integer ->
    // ctByte, 32-bit integer -> ctLongInteger, floating point -> ctNumber, currency or fixed
    // decimal -> ctCurrency, date/time -> ctDateTime, anything else -> ctUnknown. The rowid
    // column (INTEGER PRIMARY KEY) is ctAutoNumber.
    static TFieldDescription ColumnFromDeclaredType(const QString &name, const QString &declaredType,
                                                    bool rowidPrimaryKey);
    static QString ColumnClause(const TFieldDescription &fd);

private:
    Database &m_db;
    std::function<void(const QString &)> m_listener;
};

// A name as an SQL identifier, quoted where it is not a plain lower-case word.
QString SqlIdentifier(const QString &name);
