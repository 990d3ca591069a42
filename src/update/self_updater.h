#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Replacing the running program by a downloaded one.
//
// The verified download is started with the command line "setup" and the running program's
// path, and the running program ends. The started copy (SelfUpdaterCopy) writes itself beside
// that path, checks the written copy against itself and renames it over the old program in one
// step; then (SelfUpdaterStart) it starts the new program and ends. A program the user may not
// replace (installed by the system's package manager) is never touched: the update is offered as
// the download page instead.

// Whether this user may replace the program file: its folder is writable and so is the file.
bool CanReplaceProgram(const QString &programPath);

// The "setup" step: copies `runningProgram` over `target`. Each of `attempts` tries waits
// `waitMs` first (the old program may still be ending). Answers false, leaving the target as it
// was, when the target's folder cannot be written or every try failed.
bool SelfUpdaterCopy(const QString &runningProgram, const QString &target, int attempts = 4, int waitMs = 1000);
// Starts `target` after `waitMs`, when it exists; answers whether it was started.
bool SelfUpdaterStart(const QString &target, int waitMs = 500);

// The command line given to the downloaded program: "setup" and the path to replace.
QStringList SetupArguments(const QString &runningProgram);

// Starts a program detached with arguments; tests put a recorder in its place.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
ProgramStarter DefaultProgramStarter();
