/*
 * Builds the default expense categories from a fixed table of text id pairs. Each name and group
 * is looked up in the same translator section. A second function lists every text id that section
 * uses.
 */
#include "ledger/initial_categories.h"

#include "i18n/translator.h"

#include <iterator>

namespace {

const QString kSection = QStringLiteral("TfmInitialSetup");

// Name id and group id of every default, in list order.
constexpr struct {
    int name;
    int group;
} kDefaults[] = {
    {10108, 10102}, {10109, 10102}, {10110, 10102}, {10111, 10103}, {10112, 10103}, {10113, 10104},
    {10114, 10104}, {10115, 10104}, {10116, 10104}, {10117, 10104}, {10118, 10104}, {10119, 10104},
    {10120, 10104}, {10121, 10104}, {10122, 10104}, {10123, 10104}, {10124, 10104}, {10125, 10105},
    {10126, 10105}, {10127, 10105}, {10128, 10105}, {10129, 10106}, {10130, 10106}, {10131, 10106},
    {10132, 10106}, {10133, 10106}, {10134, 10106}, {10135, 10106}, {10136, 10106}, {10137, 10106},
    {10138, 10106}, {10139, 10106}, {10140, 10106}, {10141, 10107}, {10142, 10107}, {10143, 10107},
};

} // namespace

std::vector<TCategory> DefaultCategories()
{
    std::vector<TCategory> list;
    list.reserve(std::size(kDefaults));
    // kDefaults holds 36 pairs, so the list has 36 categories in table order.
    for (const auto &d : kDefaults) {
        TCategory c;
        // Every default is an expense category drawn in the window's default text and background
        // colours.
        c.CategoryType = ctExpenseCategory;
        c.Color = colors::clWindowText;
        c.BackColor = colors::clWindow;
        c.Name = TranslatedText(kSection, d.name);
        c.GroupName = TranslatedText(kSection, d.group);
        list.push_back(c);
    }
    return list;
}

QList<int> DefaultCategoryTextIds()
{
    QList<int> ids;
    // This yields 43 ids, then 7 more from the second range, 50 in all. Every name and group id in
    // kDefaults falls in the first range.
    for (int id = 10101; id <= 10143; ++id)
        ids.append(id);
    for (int id = 10200; id <= 10206; ++id)
        ids.append(id);
    return ids;
}
