#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class Database;
class Statement;

// Small reads on the open budget file. Every value is a bound parameter (?1, ?2, ... in order of
// `params`); table and column names are quoted identifiers. With no database each answers an
// empty value (or null date, or null statement).

// The named column (the first when the name is empty) of the first row; empty when no row.
QVariant GetOne(Database *db, const QString &sql, const QVariantList &params = {}, const QString &aFieldName = {});
QDate GetOneDate(Database *db, const QString &sql, const QVariantList &params = {}, const QString &aFieldName = {});
// A column of the row whose `IdName` equals `Id`.
QVariant GetOneField(Database *db, const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName);
QDate GetOneDateField(Database *db, const QString &aTable, const QString &IdName, qint64 Id, const QString &aFieldName);
// For a statement over a period: ?1 is the first day, ?2 the day after the last.
QVariant GetOnePrepare(Database *db, const QString &sql, const QDate &FromDate, const QDate &ToDate,
                       const QString &aFieldName = {});
// Every row of a table; the caller steps through it.
std::unique_ptr<Statement> GetTable(Database *db, const QString &aTable);
