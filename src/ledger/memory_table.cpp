#include "ledger/memory_table.h"

void MemoryTableBase::holdViews()
{
    // Views learn of a reset before anything changes, so they never read a half-changed table.
    if (m_holds++ == 0)
        Q_EMIT aboutToReset();
}

void MemoryTableBase::releaseViews()
{
    if (m_holds == 0 || --m_holds > 0)
        return;
    Q_EMIT reset();
    Q_EMIT currentRowChanged(currentRow());
}
