/*
 * Describes each column of a transactions working-table row for the generic memory table: its
 * name, how to read it, and how two rows compare by it.
 */
#include "ledger/transaction_row.h"

namespace {

// Member is a pointer to a TransactionRow member. The reader wraps that member in a QVariant, and
// the comparer passes both rows' values to CompareValues.
template <auto Member>
TableField<TransactionRow> field(const char16_t *name)
{
    return {QString::fromUtf16(name),
            [](const TransactionRow &r) { return QVariant::fromValue(r.*Member); },
            [](const TransactionRow &a, const TransactionRow &b) { return CompareValues(a.*Member, b.*Member); }};
}

} // namespace

const std::vector<TableField<TransactionRow>> &TransactionRow::fields()
{
    // In the order of the Field enum.
    static const std::vector<TableField<TransactionRow>> f{
        field<&TransactionRow::tid>(u"tid"),
        field<&TransactionRow::tdate>(u"tdate"),
        field<&TransactionRow::name>(u"name"),
        field<&TransactionRow::notes>(u"notes"),
        field<&TransactionRow::inflow>(u"inflow"),
        field<&TransactionRow::outflow>(u"outflow"),
        field<&TransactionRow::atid>(u"atid"),
        field<&TransactionRow::catid>(u"catid"),
        field<&TransactionRow::typeId>(u"typeid"),
        field<&TransactionRow::reference>(u"reference"),
        field<&TransactionRow::account>(u"account"),
    };
    return f;
}
