#pragma once

#include <QFile>
#include <QString>

// A budget file holds a household's whole financial life, so nothing Tallowen writes of it may
// be readable by the other accounts of a shared computer: budget files, backup copies, the work
// files of a replacement, exports, saved reports and the settings file (which lists every budget
// file) are created readable and writable by their owner only (0600), and the folders Tallowen
// makes for them (the data folder, the backup folder) are the owner's only (0700).
//
// This is the one place that decides those modes. The mode is handed to the call that creates
// the file or folder, so there is no moment, not even before a chmod, in which another account
// could open it: Qt passes it to open(2) and mkdir(2) on Unix (where the umask can only take
// more away) and makes an owner-only access list of it on Windows. The engine creates a budget
// file's journal with the mode of the budget file itself, so the journal of a private file is
// private too. A file or folder that exists already keeps its mode, except a file written anew
// as a whole (WritePrivateFile), which is a new file under the old name.

// Opens `file` in `mode`; when the open creates the file, it is created owner-only.
bool OpenPrivateFile(QFile &file, QIODevice::OpenMode mode);

// Creates the folder `path` owner-only unless it exists. Missing folders above it are made with
// the usual mode: they are not Tallowen's (the documents folder of a fresh account, say).
bool MakePrivateFolder(const QString &path);

// Puts an empty owner-only file in place of `fileName`, for a writer that opens the file itself
// and keeps the mode of a file it finds there (the printer's printing to a PDF file).
bool PreparePrivateFile(const QString &fileName);

// Writes `content` as the whole of `fileName` through an owner-only work file beside it, flushed
// to disk and renamed over the old file in one step: a crash leaves the old or the new content,
// and the result is owner-only whatever mode the old file had. A name that is a symbolic link
// writes the file it leads to. On failure the old file is untouched and `error` says why.
bool WritePrivateFile(const QString &fileName, const QByteArray &content, QString *error = nullptr);
