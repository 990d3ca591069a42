#pragma once

#include "model/color.h"
#include "model/money.h"

#include <QDate>
#include <QString>

#include <functional>

// Transaction type codes (column `typeid` of "transactions" and "schedule").
enum TransactionTypeCode : int {
    ttExpense = 1,
    ttIncome = 2,
    ttRefund = 3,
};

// Category type codes (column `typeid` of "categories"). The monthly summaries also carry
// 10 for income and 20 for expense.
enum CategoryTypeCode : int {
    ctExpenseCategory = 1,
    ctIncomeCategory = 2,
    ctReportIncome = 10,
    ctReportExpense = 20,
};

// Category list selection (`aType` of the category look-ups): 0 all, 1 and 3 expense, 2 income.
constexpr bool SelectsExpenseCategories(int aType) { return aType == ttExpense || aType == ttRefund; }
constexpr bool SelectsIncomeCategories(int aType) { return aType == ttIncome; }

// The category type that a transaction type books against: refunds go to expense categories.
constexpr int CategoryTypeForTransactionType(int transactionType)
{
    return transactionType == ttIncome ? ctIncomeCategory : ctExpenseCategory;
}

// Ids of the two pseudo categories that open and close every category list.
constexpr int UnknownCategoryId = 0;
constexpr int AddNewCategoryId = -1;

// What a transaction and a recurring item have in common. Values only: the stores load and
// save them.
class TBaseTransaction
{
public:
    int Id = 0;             // `tid` of a transaction, `atid` of a recurring item; 0 = not stored
    QDate Date;             // `tdate`, or `tnext` of a recurring item
    int TransactionType = 0;
    Money AmountIn;
    Money AmountOut;
    int Category = 0;       // `catid`; 0 = none
    QString Notes;          // stored cut to 200 characters
    QString ImportedCategory; // category text read from a statement; not stored

    // The amount of the record's own type: inflow for income and refunds, outflow for expenses.
    Money Amount() const { return TransactionType == ttExpense ? AmountOut : AmountIn; }
};

class TTransaction : public TBaseTransaction
{
public:
    QString Reference;      // bank reference, up to 63 characters
    QString AccountName;    // from a statement; not stored by the transaction store
    uint8_t AccountType = 0;
    int AutoId = 0;         // `atid` of the recurring item that produced it
    int AutoScheduleId = 0; // recurring kind of that item
    int AlreadyAdded = 0;   // duplicate mark of the import
};

class TSchedule : public TBaseTransaction
{
public:
    QDate EndDate;          // `tend`; null for none
    int ScheduleType = 0;   // recurring kind code 0-14
    bool Hold = false;
};

class TCategory
{
public:
    int Id = 0;
    QString Name;           // up to 31 characters when stored
    int CategoryType = ctExpenseCategory;
    TColor Color = colors::clWindowText;
    TColor BackColor = colors::clWindow;
    TColor BackColorDefault = colors::clWindow; // chart colour when there is no own colour; not stored
    QString GroupName;      // up to 31 characters when stored
};

// A known budget file: the database file and the short name the user sees for it.
struct TBudgetFile {
    QString FileName;
    QString Alias;
    bool operator==(const TBudgetFile &) const = default;
};

// Procedures the stores hand to the import and the recurring processing.
using TAddTransactionProc = std::function<int(TTransaction &)>;
using TScheduleItemCallback = std::function<void(TTransaction &)>;
using TProcessScheduleProc = std::function<int(const TScheduleItemCallback &, int atid)>;
