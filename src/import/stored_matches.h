#pragma once

#include "model/money.h"

#include <QDate>
#include <QString>

#include <vector>

class Database;

// What a statement row offers for finding the stored transaction it was imported as.
struct StatementRowKey {
    QDate date;
    Money amount;      // in - out
    QString reference; // trimmed; empty when the file gave none
    QString notes;     // as they would be stored
    bool skip = false; // a row that cannot be compared (its date or amount could not be read)
};

// How far a statement's references identify a transaction. A bank's OFX transaction id
// does alone; a QIF memo or a CSV reference column may repeat from month to month ("Monthly
// plan"), so there it only counts together with the date and the amount.
enum class ReferenceRule { IdentifiesAlone, WithDateAndAmount };

// For each row, the id of the stored transaction it matches, 0 when none does:
// - a row with a reference: a stored transaction with the same reference (and, under
//   WithDateAndAmount, the same date and amount);
// - a row without one: a stored transaction with the same date, amount and notes.
// Each stored transaction matches at most one row, so a statement listing two identical coffees
// against one stored coffee has one new row, and importing the same statement twice stores no
// row twice. Reference matches are made first, in row order. Throws DatabaseError when the
// search fails.
std::vector<int> FindStoredMatches(Database &db, const std::vector<StatementRowKey> &rows, ReferenceRule rule);
