#pragma once

#include <QString>

// Replacing a budget file so that a crash at any moment leaves a file that opens: the new content
// is written to a work file next to the target, flushed to disk and renamed over the target in
// one step. The work name of "budget.tlwf" is "budget.~tlwf" (a file without extension gets
// ".~"); the save name, which holds the replaced content until it goes to the trash, is
// "budget.~tlwf_".

QString WorkFileName(const QString &fileName);
QString SaveFileName(const QString &fileName);

// Deletes a work file together with the journal the engine may have left beside it (a stale
// journal would otherwise be played back into the next work file of that name).
void RemoveWorkFile(const QString &fileName);

// Flushes a file's content to disk.
bool SyncFile(const QString &fileName);

// Copies `source` to `target` (replacing it) and flushes the copy to disk.
bool CopyAndSync(const QString &source, const QString &target);

// Renames `from` over `to` in one step (replacing `to`), then flushes the folder.
bool ReplaceFileAtomically(const QString &from, const QString &to);

// Copies `source` to `target` through the target's work file, flushed before it takes the
// target's name. Without `overwrite` an existing target is never touched and the copy fails.
bool CopyFileSafely(const QString &source, const QString &target, bool overwrite);

// Makes `link` a second name of `fileName` (a hard link), or a copy where links are not possible.
bool KeepSecondName(const QString &fileName, const QString &link);

// Whether two names lead to the same file on disk.
bool IsSameFile(const QString &a, const QString &b);

// Moves a file to the user's trash (the desktop's wastebasket), from where it can be put back.
bool MoveToTrash(const QString &fileName);

// Tidies up after a replacement that did not finish: a work file is always an unfinished copy and
// is deleted; a save file that is not the budget file itself holds replaced content and goes to
// the trash; when the budget file itself is missing, its save file takes its name back.
void RecoverInterruptedReplace(const QString &fileName);
