/*
 * Builds the expected schema of a budget file as tables of fields and indexes. Names are
 * lower-cased as they are added, and look-ups ignore letter case.
 */
#include "store/schema_model.h"

#include <algorithm>

namespace {

// Answers a pointer to the first element whose Name matches without regard to case, or nullptr.
// The pointer leads into the vector, so a later Add can leave it dangling.
template <typename List>
auto findByName(const List &list, const QString &name) -> decltype(&*list.begin())
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &item) {
        return item.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TTableStructure::TTableStructure(const QString &name)
    : Name(name.toLower())
{
}

void TTableStructure::AddField(const QString &aName, TColumnType aFieldType, int aSize, int aDecimals)
{
    AddField(TFieldDescription{aName, aFieldType, aSize, aDecimals});
}

void TTableStructure::AddField(TFieldDescription f)
{
    // Names are stored lower case, so the stored names are uniform whatever case the caller used.
    f.Name = f.Name.toLower();
    Fields.push_back(std::move(f));
}

void TTableStructure::AddIndex(const QString &aName, const QString &aDefinition)
{
    AddIndex(TIndexDescription{aName, aDefinition});
}

void TTableStructure::AddIndex(TIndexDescription i)
{
    i.Name = i.Name.toLower();
    // The column list is lower-cased as well, as the header requires.
    i.Definition = i.Definition.toLower();
    Indexes.push_back(std::move(i));
}

const TFieldDescription *TTableStructure::FindField(const QString &name) const
{
    return findByName(Fields, name);
}

const TIndexDescription *TTableStructure::FindIndex(const QString &name) const
{
    return findByName(Indexes, name);
}

void TSchema::AddTable(TTableStructure t)
{
    // A table made with the default constructor and given a name directly is lower-cased here too.
    t.Name = t.Name.toLower();
    Tables.push_back(std::move(t));
}

const TTableStructure *TSchema::FindTable(const QString &name) const
{
    return findByName(Tables, name);
}
