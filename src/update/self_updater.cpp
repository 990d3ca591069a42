#include "update/self_updater.h"

// Filled in with the update check; until then the hand-over does nothing and the program starts
// normally.

bool SelfUpdaterCopy(const QString &runningProgram, const QString &target)
{
    Q_UNUSED(runningProgram);
    Q_UNUSED(target);
    return false;
}

bool SelfUpdaterStart(const QString &target)
{
    Q_UNUSED(target);
    return false;
}
