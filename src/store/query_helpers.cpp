/*
 * Runs small reads on an open Database. Each value is bound by position, the statement is stepped
 * once, and one column of the first row is taken by name or by position 0. The date and field
 * variants are built on GetOne; GetTable hands back a statement that has not been stepped.
 */
#include "store/query_helpers.h"

#include "store/database.h"
#include "store/db_schema.h"

namespace {

int columnIndex(const Statement &s, const QString &name)
{
    // An empty name means the first column.
    if (name.isEmpty())
        return 0;
    for (int i = 0; i < s.columnCount(); ++i)
        if (s.columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // An unknown column name throws instead of answering empty, so a misspelt name is not read as
    // a missing row.
    throw DatabaseError(0, QStringLiteral("no column %1 in the result").arg(name));
}

} // namespace

QVariant GetOne(Database *db, const QString &sql, const QVariantList &params, const QString &aFieldName)
{
    if (!db)
        return {};
    Statement s(*db, sql);
    // Parameters are numbered from 1: params[0] binds ?1.
    for (int i = 0; i < params.size(); ++i)
        s.bind(i + 1, params.at(i));
    // No row gives an empty QVariant; only the first row is ever read.
    if (!s.step())
        return {};
    return s.columnValue(columnIndex(s, aFieldName));
}

QDate GetOneDate(Database *db, const QString &sql, const QVariantList &params, const QString &aFieldName)
{
    const QVariant v = GetOne(db, sql, params, aFieldName);
    // A NULL column gives a null QDate and is not passed to SqlToDate.
    return v.isNull() ? QDate() : SqlToDate(v.toString());
}

QVariant GetOneField(Database *db, const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName)
{
    // Table and column names go through SqlIdentifier; only Id is a bound value, as ?1.
    return GetOne(db, QStringLiteral("SELECT * FROM ") + SqlIdentifier(aTable) + QStringLiteral(" WHERE ")
                          + SqlIdentifier(IdName) + QStringLiteral(" = ?1"),
                  {QVariant::fromValue(Id)}, aFieldName);
}

QDate GetOneDateField(Database *db, const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName)
{
    const QVariant v = GetOneField(db, aTable, IdName, Id, aFieldName);
    return v.isNull() ? QDate() : SqlToDate(v.toString());
}

QVariant GetOnePrepare(Database *db, const QString &sql, const QDate &FromDate, const QDate &ToDate,
                       const QString &aFieldName)
{
    return GetOne(db, sql, {FromDate, ToDate}, aFieldName);
}

std::unique_ptr<Statement> GetTable(Database *db, const QString &aTable)
{
    if (!db)
        return nullptr;
    // The statement is not stepped here; the caller steps it row by row.
    return std::make_unique<Statement>(*db, QStringLiteral("SELECT * FROM ") + SqlIdentifier(aTable));
}
