#pragma once

#include "model/business_model.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The default expense categories a new budget file is offered, grouped, in the interface
// language: names and groups are texts of the setup window's section of the language file.
std::vector<TCategory> DefaultCategories();
// The ids of those texts (names, groups and the window's own captions).
QList<int> DefaultCategoryTextIds();

// Stores a new category and answers its id; tells whether a category of a name exists.
using TAddCategoryProc = std::function<int(TCategory &)>;
using TCheckCategoryProc = std::function<bool(const QString &)>;

// Who picks the defaults to add: the setup window, or the command line's choice. It offers only
// the defaults CheckCategoryProc does not find, hands every chosen one to AddCategoryProc in list
// order, and answers whether at least one was added.
class IInitialCategorySetup
{
public:
    virtual ~IInitialCategorySetup() = default;
    virtual bool GetInitialCategories(const TAddCategoryProc &AddCategoryProc,
                                      const TCheckCategoryProc &CheckCategoryProc) = 0;
};
