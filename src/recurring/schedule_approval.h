#pragma once

#include "model/business_model.h"

#include <QDate>
#include <QSet>

#include <optional>

// The user's half of an approval pass: the approval window, or a rule standing in for the user.
// It knows the data module only through the two procedures it is handed.
class IApproveTransactions
{
public:
    virtual ~IApproveTransactions() = default;

    // Calls DMProc once with `atid` (0 = every item) and a callback that receives each offered
    // occurrence. When nothing was offered it returns 0 without asking anything. Otherwise the
    // user chooses; every chosen occurrence goes to AddTransProc in list order, which stores it
    // and moves its item on. Answers the id of the last transaction stored, 0 when none was
    // (nothing chosen, or cancelled). An error while storing ends the walk at that occurrence;
    // the ones stored before it stay stored.
    virtual int ShowForApprove(const TProcessScheduleProc &DMProc,
                               const TAddTransactionProc &AddTransProc, int atid) = 0;
};

// Approves without asking: every offered occurrence, or only those on the chosen dates, in the
// order they were offered.
class AutoApprover : public IApproveTransactions
{
public:
    AutoApprover() = default;
    explicit AutoApprover(QSet<QDate> onlyDates) : m_onlyDates(std::move(onlyDates)) {}

    int ShowForApprove(const TProcessScheduleProc &DMProc, const TAddTransactionProc &AddTransProc,
                       int atid) override;

    // The occurrences of the last pass: all offered, and those stored (with their new ids).
    const std::vector<TTransaction> &offered() const { return m_offered; }
    const std::vector<TTransaction> &stored() const { return m_stored; }

private:
    std::optional<QSet<QDate>> m_onlyDates;
    std::vector<TTransaction> m_offered;
    std::vector<TTransaction> m_stored;
};
