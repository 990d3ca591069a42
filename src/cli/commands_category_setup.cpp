// "category setup": the default categories of the initial setup from the command line. Without
// arguments it lists the defaults the budget file lacks; with --all or names it adds them, as the
// setup window would with those entries checked.

#include "cli/cli.h"

#include "i18n/translator.h"
#include "ledger/initial_categories.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Picks from the offered defaults: every one, the named ones, or none (listing only).
class CliCategorySetup : public IInitialCategorySetup
{
public:
    CliCategorySetup(bool all, QStringList names) : m_all(all), m_names(std::move(names)) {}

    bool GetInitialCategories(const TAddCategoryProc &AddCategoryProc,
                              const TCheckCategoryProc &CheckCategoryProc) override
    {
        for (TCategory &c : DefaultCategories())
            if (!CheckCategoryProc(c.Name))
                offered.push_back(std::move(c));
        // Every name must be an offered default before anything is added.
        std::vector<TCategory> chosen;
        for (const QString &name : std::as_const(m_names)) {
            const auto found = std::find_if(offered.begin(), offered.end(), [&](const TCategory &c) {
                return c.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (found == offered.end())
                throw CommandError(QStringLiteral("\"%1\" is not a default category the budget file lacks").arg(name));
            chosen.push_back(*found);
        }
        if (m_all)
            chosen = offered;
        for (TCategory &c : chosen) {
            AddCategoryProc(c);
            added.push_back(c);
        }
        return !added.empty();
    }

    std::vector<TCategory> offered;
    std::vector<TCategory> added;

private:
    bool m_all;
    QStringList m_names;
};

int runCategorySetup(CliContext &ctx, CommandArgs &args)
{
    const bool all = args.flag(QStringLiteral("--all"));
    QStringList names;
    while (const std::optional<QString> name = args.optionalPositional())
        names.append(*name);
    args.finish();
    if (all && !names.isEmpty())
        throw UsageError(QStringLiteral("give either --all or names, not both"));

    Tdm &dm = ctx.dm();
    CliCategorySetup setup(all, names);
    dm.CategoriesInitialSetup(setup);
    const std::vector<TCategory> &shown = all || !names.isEmpty() ? setup.added : setup.offered;
    if (setup.offered.empty())
        ctx.err() << TranslatedText(QStringLiteral("TfmInitialSetup"), 10206) << Qt::endl;
    QJsonArray list;
    for (const TCategory &c : shown) {
        if (ctx.json())
            list.append(QJsonObject{{QStringLiteral("id"), c.Id},
                                    {QStringLiteral("name"), c.Name},
                                    {QStringLiteral("group"), c.GroupName}});
        else
            ctx.out() << (c.Id > 0 ? QString::number(c.Id) + u'\t' : QString()) << c.Name << '\t' << c.GroupName
                      << '\n';
    }
    if (ctx.json())
        ctx.printJson({{all || !names.isEmpty() ? QStringLiteral("added") : QStringLiteral("missing"), list}});
    return 0;
}

const CommandRegistrar registrar({
    {QStringLiteral("category setup"), QStringLiteral("[--all | NAME...]"),
     QStringLiteral("list the default categories the budget file lacks, or add them (all, or the named ones)"),
     runCategorySetup},
});

} // namespace
