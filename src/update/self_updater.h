#pragma once

#include <QString>

// The self-update hand-over of the "setup" command line: copy the running program over the
// target, then start the target. Both answer whether they succeeded.
bool SelfUpdaterCopy(const QString &runningProgram, const QString &target);
bool SelfUpdaterStart(const QString &target);
