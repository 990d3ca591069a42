/*
 * Turns the desktop program's arguments into a budget file path, and makes sure the budget
 * registry lists that file, adding and saving an entry only when it is new.
 */
#include "app/budget_file_argument.h"

#include "store/budget_registry.h"

#include <QFileInfo>
#include <QUrl>

std::optional<QString> BudgetFileArgument(const QStringList &arguments)
{
    // Anything other than exactly one non-empty argument, or an argument starting with '-', gives
    // no file.
    if (arguments.size() != 1 || arguments.front().isEmpty())
        return std::nullopt;
    const QString &argument = arguments.front();
    if (argument.startsWith(u'-'))
        return std::nullopt;
    // The file manager may hand over a local file as a URL.
    const QString path = argument.startsWith(u"file://") ? QUrl(argument).toLocalFile() : argument;
    // A relative path is resolved against the current working directory.
    return QFileInfo(path).absoluteFilePath();
}

TBudgetFile RegisterBudgetFile(TBudgetFileRegistry &registry, const QString &fileName)
{
    if (const TBudgetFile *known = registry.GetBudgetFileByFileName(fileName))
        return *known;
    // "/data/Family.tlwf" gives "Family", and "a.b.tlwf" gives "a.b". An empty or already used
    // name takes a new alias from the registry instead.
    QString alias = QFileInfo(fileName).completeBaseName();
    if (alias.isEmpty() || registry.IsBudgetFileAliasExists(alias))
        alias = registry.GetNewBudgetAlias();
    TBudgetFile entry{fileName, alias};
    registry.GetBudgetFileList().push_back(entry);
    registry.SaveBudgetFiles();
    return entry;
}
