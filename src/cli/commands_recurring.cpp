// Recurring items from the command line: the recurring list, editing items, and approving or
// processing their occurrences as the desktop program would (approving every offered occurrence,
// or only those on the dates given).

#include "cli/cli.h"

#include "ledger/category_store.h"
#include "model/clock.h"
#include "recurring/schedule_approval.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_processing.h"
#include "ledger/schedule_table.h"

#include <QJsonArray>
#include <QLocale>

namespace {

// Usage text for "recurring add", where kind, next date, type and amount are required; "recurring
// edit" has its own usage string below, with every option optional plus --no-end and --no-hold.
const QString kItemOptions = QStringLiteral(
    "--kind NAME|CODE --next YYYY-MM-DD [--end YYYY-MM-DD] --type expense|income|refund "
    "--amount A [--category NAME|ID] [--notes TEXT] [--hold]");

// Accepts only text that converts to an int above zero, so "0", "-3" and "abc" all raise a
// UsageError naming `what` and echoing the text.
int parseId(const QString &text, const QString &what)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id <= 0)
        throw UsageError(what + QStringLiteral(" must be a positive number: ") + text);
    return id;
}

// Numeric text is taken as a kind code and kept only if GetScheduleIndexById finds it. Any other
// text is matched, ignoring case, against the names in dm.ScheduleTypes(). The matching position
// is turned into a code by GetScheduleIdByIndex, so a name's position in that list is not itself
// its code.
int parseKind(const Tdm &dm, const QString &text)
{
    bool isNumber = false;
    const int code = text.toInt(&isNumber);
    if (isNumber) {
        if (GetScheduleIndexById(code) < 0)
            throw UsageError(QStringLiteral("--kind: no recurring kind has the code ") + text);
        return code;
    }
    const QStringList &names = dm.ScheduleTypes();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return GetScheduleIdByIndex(i);
    }
    throw UsageError(QStringLiteral("--kind must be a code 0-14 or one of: ") + names.join(u", "));
}

// Lower-cases first, so "Income", "income" and "2" all give ttIncome; the digits 1 to 3 stand in
// for the three names.
int parseType(const QString &text)
{
    const QString t = text.toLower();
    if (t == u"expense" || t == u"1")
        return ttExpense;
    if (t == u"income" || t == u"2")
        return ttIncome;
    if (t == u"refund" || t == u"3")
        return ttRefund;
    throw UsageError(QStringLiteral("--type must be expense, income or refund: ") + text);
}

// Turns an unparsable amount (Money::parse returning nullopt) into a UsageError.
Money parseAmount(const QString &text)
{
    const std::optional<Money> amount = Money::parse(text);
    if (!amount)
        throw UsageError(QStringLiteral("--amount must be a number such as 12.50: ") + text);
    return *amount;
}

// A number is taken as an id. Zero is accepted without a lookup, and any other id must exist
// through GetCategoryById(0, id), whatever its type. A name is searched only among categories of
// `type`, skipping ids of zero or below, and the first case-insensitive match wins. A failed
// lookup is a CommandError rather than a UsageError.
int parseCategory(Tdm &dm, const QString &text, int type)
{
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    if (isNumber) {
        if (id != 0 && !dm.GetCategoryById(0, id))
            throw CommandError(QStringLiteral("no category has the id ") + text);
        return id;
    }
    if (const TCategoryList *list = dm.GetCategoryList(type)) {
        for (const TCategory *c : *list) {
            if (c->Id > 0 && c->Name.compare(text, Qt::CaseInsensitive) == 0)
                return c->Id;
        }
    }
    throw CommandError(QStringLiteral("no category of this type is named ") + text);
}

// Applies the item options present in `args` to `s`; answers whether any was given.
void applyItemOptions(Tdm &dm, CommandArgs &args, TSchedule &s, bool adding)
{
    // When adding, kind, next, type and amount go through requiredOption. When editing, only the
    // options actually present change the loaded item.
    if (auto kind = adding ? std::optional(args.requiredOption(QStringLiteral("--kind")))
                           : args.option(QStringLiteral("--kind")))
        s.ScheduleType = parseKind(dm, *kind);
    if (auto next = adding ? std::optional(args.requiredOption(QStringLiteral("--next")))
                           : args.option(QStringLiteral("--next")))
        s.Date = ParseDateArgument(*next, QStringLiteral("--next"));
    // --end is applied before --no-end, so on edit a command giving both ends up with no end date
    // (an invalid QDate).
    if (auto end = args.option(QStringLiteral("--end")))
        s.EndDate = ParseDateArgument(*end, QStringLiteral("--end"));
    if (!adding && args.flag(QStringLiteral("--no-end")))
        s.EndDate = QDate();
    const std::optional<QString> type = adding ? std::optional(args.requiredOption(QStringLiteral("--type")))
                                               : args.option(QStringLiteral("--type"));
    const std::optional<QString> amount = adding ? std::optional(args.requiredOption(QStringLiteral("--amount")))
                                                 : args.option(QStringLiteral("--amount"));
    // Type and amount are settled together because the amount's side depends on the type. Both
    // sides are cleared, then the value goes to AmountOut for an expense and to AmountIn for
    // income or refund. For example, editing an expense of 12.50 with only --type income keeps the
    // value from s.Amount(), clears AmountOut and sets AmountIn to 12.50.
    if (type || amount) {
        const Money value = amount ? parseAmount(*amount) : s.Amount();
        s.TransactionType = type ? parseType(*type) : s.TransactionType;
        s.AmountIn = Money();
        s.AmountOut = Money();
        (s.TransactionType == ttExpense ? s.AmountOut : s.AmountIn) = value;
    }
    // Applied after the type is settled, so a category name is looked up among categories of the
    // item's new type.
    if (auto category = args.option(QStringLiteral("--category")))
        s.Category = parseCategory(dm, *category, s.TransactionType);
    if (auto notes = args.option(QStringLiteral("--notes")))
        s.Notes = *notes;
    // On edit, --no-hold is checked after --hold, so giving both leaves the item not held; on add
    // only --hold is honoured.
    if (args.flag(QStringLiteral("--hold")))
        s.Hold = true;
    if (!adding && args.flag(QStringLiteral("--no-hold")))
        s.Hold = false;
}

// An invalid date becomes JSON null instead of an empty string.
QJsonValue dateJson(const QDate &d)
{
    return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue();
}

// "tid" appears only when the occurrence has a positive Id. Offered occurrences that were never
// stored therefore lack it, while stored ones carry it. The kind name comes from AutoScheduleId.
QJsonObject occurrenceJson(const Tdm &dm, const TTransaction &t)
{
    QJsonObject o;
    if (t.Id > 0)
        o[QStringLiteral("tid")] = t.Id;
    o[QStringLiteral("atid")] = t.AutoId;
    o[QStringLiteral("date")] = dateJson(t.Date);
    o[QStringLiteral("kind")] = dm.GetScheduleNameById(t.AutoScheduleId);
    o[QStringLiteral("catid")] = t.Category;
    o[QStringLiteral("inflow")] = t.AmountIn.toPlainString();
    o[QStringLiteral("outflow")] = t.AmountOut.toPlainString();
    o[QStringLiteral("notes")] = t.Notes;
    return o;
}

// Tab-separated text row; zero amounts are left blank, so only the inflow or the outflow cell is
// filled.
QString occurrenceLine(const Tdm &dm, const TTransaction &t)
{
    const QStringList cells{
        QString::number(t.AutoId), t.Date.toString(Qt::ISODate), dm.GetScheduleNameById(t.AutoScheduleId),
        t.AmountIn.isZero() ? QString() : t.AmountIn.toPlainString(false),
        t.AmountOut.isZero() ? QString() : t.AmountOut.toPlainString(false), t.Notes};
    return cells.join(u'\t');
}

// Prints the occurrences stored by a pass (or by processing one item).
void printStored(CliContext &ctx, const std::vector<TTransaction> &stored, int offered)
{
    Tdm &dm = ctx.dm();
    // JSON output reports how many occurrences were offered next to the stored list; the text
    // output lists only the stored ones.
    if (ctx.json()) {
        QJsonArray items;
        for (const TTransaction &t : stored)
            items.append(occurrenceJson(dm, t));
        ctx.printJson({{QStringLiteral("offered"), offered}, {QStringLiteral("stored"), items}});
        return;
    }
    for (const TTransaction &t : stored)
        ctx.out() << QStringLiteral("stored transaction %1: ").arg(t.Id) << occurrenceLine(dm, t) << '\n';
    if (stored.empty())
        ctx.out() << "nothing stored\n";
}

// The list as the recurring grid shows it, plus whether the row is due.
int listItems(CliContext &ctx, CommandArgs &args)
{
    // Every option is read before args.finish() is called, the order each command in this file
    // follows.
    const QString search = args.option(QStringLiteral("--search")).value_or(QString());
    args.finish();
    Tdm &dm = ctx.dm();
    // Fills the recurring memory table (argument 0, as for every item) and then applies the search
    // filter; the rows below are read from tmSchedule after both steps.
    dm.LoadrecurringToMemoryTable(0);
    dm.SetViewFilter(veSchedule, search);
    const ScheduleTable &table = dm.tmSchedule();
    const QDate today = Today();
    const QLocale locale = QLocale::c();
    // Formats a field as the recurring grid shows it, with the C locale so the printed numbers do
    // not depend on the user's locale.
    auto shown = [&](const ScheduleRow &r, ScheduleRow::Field f) {
        return ScheduleShownText(r, f, dm.Kinds(), locale);
    };
    if (ctx.json()) {
        QJsonArray items;
        for (int i = 0; i < table.rowCount(); ++i) {
            const ScheduleRow &r = table.row(i);
            QJsonObject o;
            o[QStringLiteral("atid")] = r.atid;
            o[QStringLiteral("type")] = shown(r, ScheduleRow::TypeId);
            o[QStringLiteral("typeid")] = r.typeId;
            o[QStringLiteral("category")] = r.name;
            o[QStringLiteral("catid")] = r.catid;
            o[QStringLiteral("kind")] = shown(r, ScheduleRow::Stype);
            o[QStringLiteral("stype")] = r.stype;
            // "next" is null whenever the grid shows no next-date text, even if the row holds a
            // tnext value.
            o[QStringLiteral("next")] = shown(r, ScheduleRow::Tnext).isEmpty() ? QJsonValue() : dateJson(r.tnext);
            o[QStringLiteral("end")] = dateJson(r.tend);
            o[QStringLiteral("notes")] = r.notes;
            o[QStringLiteral("inflow")] = r.inflow.toPlainString();
            o[QStringLiteral("outflow")] = r.outflow.toPlainString();
            o[QStringLiteral("hold")] = r.hold > 0;
            o[QStringLiteral("due")] = r.isDue(today);
            items.append(o);
        }
        // The top-level "due" count comes from getDueScheduleCount, separately from the per-row
        // isDue flags.
        ctx.printJson({{QStringLiteral("items"), items}, {QStringLiteral("due"), dm.getDueScheduleCount()}});
        return 0;
    }
    // Header is "id", then the grid's labels for nine fields, then "due"; the cells built below
    // must keep this same order.
    QStringList header{QStringLiteral("id")};
    for (int f : {ScheduleRow::TypeId, ScheduleRow::Name, ScheduleRow::Stype, ScheduleRow::Tnext,
                  ScheduleRow::Tend, ScheduleRow::Notes, ScheduleRow::Inflow, ScheduleRow::Outflow,
                  ScheduleRow::Hold})
        header.append(ScheduleFieldLabel(f));
    header.append(QStringLiteral("due"));
    ctx.out() << header.join(u'\t') << '\n';
    for (int i = 0; i < table.rowCount(); ++i) {
        const ScheduleRow &r = table.row(i);
        const QStringList cells{
            QString::number(r.atid), shown(r, ScheduleRow::TypeId), r.name, shown(r, ScheduleRow::Stype),
            shown(r, ScheduleRow::Tnext).isEmpty() ? QString() : r.tnext.toString(Qt::ISODate),
            r.tend.isValid() ? r.tend.toString(Qt::ISODate) : QString(), r.notes,
            shown(r, ScheduleRow::Inflow), shown(r, ScheduleRow::Outflow),
            r.hold > 0 ? QStringLiteral("hold") : QString(), r.isDue(today) ? QStringLiteral("due") : QString()};
        ctx.out() << cells.join(u'\t') << '\n';
    }
    return 0;
}

// Starts from a default TSchedule, so any field without an option keeps its default. Prints the id
// that AddScheduleToDB returns.
int addItem(CliContext &ctx, CommandArgs &args)
{
    Tdm &dm = ctx.dm();
    TSchedule s;
    applyItemOptions(dm, args, s, true);
    args.finish();
    const int id = dm.AddScheduleToDB(s);
    if (ctx.json())
        ctx.printJson({{QStringLiteral("atid"), id}});
    else
        ctx.out() << id << '\n';
    return 0;
}

// Returns a copy of the stored item or throws CommandError; delete and approve call it only as an
// existence check.
TSchedule existingItem(Tdm &dm, int atid)
{
    std::optional<TSchedule> s = dm.GetSchedule(atid);
    if (!s)
        throw CommandError(QStringLiteral("no recurring item has the id %1").arg(atid));
    return *s;
}

// Loads the whole item, lays the given options over it and writes the whole record back with
// UpdateScheduleInDB.
int editItem(CliContext &ctx, CommandArgs &args)
{
    const int atid = parseId(args.positional(QStringLiteral("ID")), QStringLiteral("ID"));
    Tdm &dm = ctx.dm();
    TSchedule s = existingItem(dm, atid);
    applyItemOptions(dm, args, s, false);
    args.finish();
    dm.UpdateScheduleInDB(s);
    return 0;
}

int deleteItem(CliContext &ctx, CommandArgs &args)
{
    const int atid = parseId(args.positional(QStringLiteral("ID")), QStringLiteral("ID"));
    args.finish();
    Tdm &dm = ctx.dm();
    // Checked first so that an unknown id is reported as an error before DeleteSchedule is called.
    existingItem(dm, atid);
    dm.DeleteSchedule(atid);
    return 0;
}

int listDue(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    Tdm &dm = ctx.dm();
    std::vector<TTransaction> offered;
    // Collects each occurrence the pass offers by moving it into `offered`. The 0 is the same
    // value approve passes when no ID is given.
    dm.TryProcessSchedule([&](TTransaction &t) { offered.push_back(std::move(t)); }, 0);
    if (ctx.json()) {
        QJsonArray items;
        for (const TTransaction &t : offered)
            items.append(occurrenceJson(dm, t));
        ctx.printJson({{QStringLiteral("occurrences"), items}});
        return 0;
    }
    for (const TTransaction &t : offered)
        ctx.out() << occurrenceLine(dm, t) << '\n';
    return 0;
}

int approve(CliContext &ctx, CommandArgs &args)
{
    std::optional<QSet<QDate>> only;
    // Dates are comma-separated and trimmed, and empty pieces are skipped, so "A,,B" gives two
    // dates. An --only value with no dates still selects the date-limited approver, with an empty
    // set.
    if (auto dates = args.option(QStringLiteral("--only"))) {
        only.emplace();
        for (const QString &d : dates->split(u',', Qt::SkipEmptyParts))
            only->insert(ParseDateArgument(d.trimmed(), QStringLiteral("--only")));
    }
    const std::optional<QString> id = args.optionalPositional();
    args.finish();
    // 0 when no ID is given, meaning the pass covers every item.
    const int atid = id ? parseId(*id, QStringLiteral("ID")) : 0;
    Tdm &dm = ctx.dm();
    if (atid > 0)
        existingItem(dm, atid);
    // With --only the approver is built from the date set; without it, the default approver is
    // used.
    AutoApprover approver = only ? AutoApprover(*only) : AutoApprover();
    dm.ApproveDueSchedules(approver, atid);
    // Stored and offered occurrences are both read from the approver after ApproveDueSchedules
    // returns.
    printStored(ctx, approver.stored(), int(approver.offered().size()));
    return 0;
}

int process(CliContext &ctx, CommandArgs &args)
{
    // With --as-today, ProcessSchedule gets Today(); otherwise it gets an invalid QDate.
    const bool asToday = args.flag(QStringLiteral("--as-today"));
    const int atid = parseId(args.positional(QStringLiteral("ID")), QStringLiteral("ID"));
    args.finish();
    Tdm &dm = ctx.dm();
    // Processed from the recurring list's row, as the desktop program does.
    dm.LoadrecurringToMemoryTable(atid);
    TSchedule s;
    // FillSchedule reads the row loaded above. A failure, or a row whose Id differs from atid,
    // means the item does not exist.
    if (!dm.FillSchedule(s) || s.Id != atid)
        throw CommandError(QStringLiteral("no recurring item has the id %1").arg(atid));
    AutoApprover approver;
    const int tid = dm.ProcessSchedule(s, asToday ? Today() : QDate(), approver);
    std::vector<TTransaction> stored = approver.stored();
    // If the approver recorded nothing but ProcessSchedule returned a transaction id, that
    // transaction is read back so it can still be printed.
    if (stored.empty() && tid > 0) {
        // Held and Random items are processed without an approval pass.
        TTransaction t;
        if (dm.GetTransactionData(tid, t)) {
            t.AutoScheduleId = s.ScheduleType; // not a column of the transaction
            stored.push_back(t);
        }
    }
    printStored(ctx, stored, int(approver.offered().size()));
    return 0;
}

// Each entry gives the command name, its usage text, its description and its handler.
const CommandRegistrar registrar{
    {QStringLiteral("recurring list"), QStringLiteral("[--search TEXT]"),
     QStringLiteral("the recurring items as the recurring list shows them, with the due mark"), listItems},
    {QStringLiteral("recurring add"), kItemOptions, QStringLiteral("add a recurring item; prints its id"), addItem},
    {QStringLiteral("recurring edit"),
     QStringLiteral("ID [--kind K] [--next D] [--end D|--no-end] [--type T] [--amount A] "
                    "[--category C] [--notes TEXT] [--hold|--no-hold]"),
     QStringLiteral("change a recurring item"), editItem},
    {QStringLiteral("recurring delete"), QStringLiteral("ID"),
     QStringLiteral("delete a recurring item; its transactions stay"), deleteItem},
    {QStringLiteral("recurring due"), QString(),
     QStringLiteral("the occurrences an approval pass would offer now"), listDue},
    {QStringLiteral("recurring approve"), QStringLiteral("[ID] [--only YYYY-MM-DD,...]"),
     QStringLiteral("approve the offered occurrences of every item or of one, or only those on the dates given"),
     approve},
    {QStringLiteral("recurring process"), QStringLiteral("ID [--as-today]"),
     QStringLiteral("process one item: Process, or Process as Today"), process},
};

} // namespace
