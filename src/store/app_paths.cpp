/*
 * Supplies the program's names, version and per-user locations. GetDataFolder picks a data folder,
 * trying Documents first, then the program folder, and only then the folder prompt installed with
 * SetFolderPrompt. The settings file and the instance socket name both come from the generic
 * configuration folder.
 */
#include "store/app_paths.h"

#include "store/private_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace {
// Empty until SetFolderPrompt is called; GetDataFolder skips asking while it is empty.
FolderPrompt g_folderPrompt;

QString withSeparator(QString path)
{
    // cleanPath drops any trailing slash, so exactly one gets added back.
    path = QDir::cleanPath(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}
} // namespace

QString ProductDisplayName()
{
    return QStringLiteral("Tallowen Pro");
}

QString ApplicationName()
{
    return QStringLiteral("Tallowen");
}

QString ApplicationVersion()
{
    return QStringLiteral(TALLOWEN_VERSION);
}

void SetFolderPrompt(FolderPrompt prompt)
{
    g_folderPrompt = std::move(prompt);
}

QString GetDataFolder(const QString &folderName, const QString &prompt)
{
    QString candidate = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        + u'/' + folderName;
    if (MakePrivateFolder(candidate))
        return withSeparator(candidate);
    candidate = QCoreApplication::applicationDirPath() + u'/' + folderName;
    if (MakePrivateFolder(candidate))
        return withSeparator(candidate);
    // The prompt opens at the program-folder candidate. If there is no prompt or the user cancels,
    // that candidate is returned even though it could not be created.
    if (g_folderPrompt) {
        const QString chosen = g_folderPrompt(prompt, candidate);
        if (!chosen.isEmpty())
            candidate = chosen;
    }
    return withSeparator(candidate);
}

QString SettingsFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/marrowby.ini");
}

QString InstanceServerName()
{
    // The socket name depends only on the configuration path. Programs with the same path hash to
    // the same 16 hex digits, while another user or configuration folder gets a different name.
    const QByteArray where = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toUtf8();
    return QStringLiteral("tallowen-")
           + QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(16));
}
