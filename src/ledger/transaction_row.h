#pragma once

#include "ledger/memory_table.h"
#include "model/money.h"

#include <QDate>
#include <QString>

// One row of the transactions working table (and of the selected category's transaction list):
// a stored transaction with its category's name.
struct TransactionRow {
    int tid = 0;
    QDate tdate;
    QString name;      // the category's name; empty when the category is missing
    QString notes;
    Money inflow;
    Money outflow;
    int atid = 0;      // the recurring item that created it; 0 for none
    int catid = 0;
    int typeId = 0;    // column "typeid"
    QString reference; // not filled by the month load
    QString account;   // not filled by the month load

    enum Field { Tid, Tdate, Name, Notes, Inflow, Outflow, Atid, Catid, TypeId, Reference, Account, FieldCount };
    static const std::vector<TableField<TransactionRow>> &fields();
};

using TransactionTable = TMemoryTable<TransactionRow>;
