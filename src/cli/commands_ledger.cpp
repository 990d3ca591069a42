// Ledger commands: categories, transactions, the month's list, summaries and totals.

#include "cli/cli.h"
#include "ledger/category_store.h"
#include "ledger/ledger_views.h"
#include "ledger/period_queries.h"
#include "ledger/transaction_store.h"
#include "store/database.h"

#include <QJsonArray>

namespace {

// Every amount printed by these commands uses Money's plain text form.
QString amount(Money m)
{
    return m.toPlainString();
}

// "42" gives 42. "0", "-3", "abc" and an empty text are usage errors naming `what`.
int parseId(const QString &text, const QString &what)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id <= 0)
        throw UsageError(what + QStringLiteral(" must be a positive number: ") + text);
    return id;
}

// Accepts expense, income and refund in any letter case.
int parseTransactionType(const QString &text)
{
    const QString t = text.toLower();
    if (t == u"expense")
        return ttExpense;
    if (t == u"income")
        return ttIncome;
    if (t == u"refund")
        return ttRefund;
    throw UsageError(QStringLiteral("--type must be expense, income or refund: ") + text);
}

// Inverse of `parseTransactionType`. A value outside the three types is printed as its number, so
// 7 gives "7".
QString transactionTypeText(int type)
{
    switch (type) {
    case ttExpense:
        return QStringLiteral("expense");
    case ttIncome:
        return QStringLiteral("income");
    case ttRefund:
        return QStringLiteral("refund");
    }
    return QString::number(type);
}

int parseCategoryType(const QString &text)
{
    const QString t = text.toLower();
    if (t == u"expense")
        return ctExpenseCategory;
    if (t == u"income")
        return ctIncomeCategory;
    throw UsageError(QStringLiteral("--type must be expense or income: ") + text);
}

// Every type other than `ctIncomeCategory` prints as "expense".
QString categoryTypeText(int type)
{
    return type == ctIncomeCategory ? QStringLiteral("income") : QStringLiteral("expense");
}

// Negative amounts are rejected, because the side an amount sits on comes from the transaction
// type.
Money parseAmount(const QString &text)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m || m->isNegative())
        throw UsageError(QStringLiteral("--amount must be a number of 0 or more, such as 12.50: ") + text);
    return *m;
}

TColor parseColor(const QString &text)
{
    const std::optional<TColor> c = colors::StringToColor(text);
    if (!c)
        throw UsageError(QStringLiteral("--color must be a colour name such as clRed or $00BBGGRR: ") + text);
    return *c;
}

// A category given by id or by name (ignoring case).
int existingCategory(Tdm &dm, const QString &text)
{
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    if (isNumber) {
        if (!dm.GetCategoryById(0, id))
            throw CommandError(QStringLiteral("no category with id %1").arg(id));
        return id;
    }
    for (const TCategory *c : *dm.GetCategoryList(0)) {
        if (c->Name.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return c->Id;
    }
    throw CommandError(QStringLiteral("no category named \"%1\"").arg(text));
}

// The same, with 0 for "none" or an empty text.
int resolveCategory(Tdm &dm, const QString &text)
{
    // An empty text and the exact text "0" mean no category, without any lookup.
    if (text.isEmpty() || text == u"0")
        return 0;
    return existingCategory(dm, text);
}

// Refunds book against expense categories; income against income categories.
void checkCategoryFits(Tdm &dm, int catid, int transactionType)
{
    // No category, or an id that does not exist, passes unchecked.
    if (catid <= 0 || !dm.GetCategoryById(0, catid))
        return;
    // Any category type other than income is treated as expense. It is then compared with the
    // category type the transaction type requires, so a refund on an income category is refused.
    const int categoryType = dm.GetCategoryTypeById(0, catid) == ctIncomeCategory ? ctIncomeCategory : ctExpenseCategory;
    if (categoryType != CategoryTypeForTransactionType(transactionType))
        throw CommandError(QStringLiteral("category %1 is an %2 category and cannot take an %3")
                               .arg(dm.GetCategoryNameById(0, catid), categoryTypeText(categoryType),
                                    transactionTypeText(transactionType)));
}

QDate parseMonth(const QString &text)
{
    // The text plus "-01" must be a valid ISO date, and the text must be exactly seven characters,
    // so a month without its leading zero is refused.
    const QDate d = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
    if (!d.isValid() || text.size() != 7)
        throw UsageError(QStringLiteral("--month must be YYYY-MM: ") + text);
    return d;
}

// --month or --day sets the shown period as the calendar would.
void choosePeriod(Tdm &dm, CommandArgs &args)
{
    const std::optional<QString> month = args.option(QStringLiteral("--month"));
    const std::optional<QString> day = args.option(QStringLiteral("--day"));
    // Exactly one of the two options is allowed; both, or neither, is a usage error. The period
    // chosen here is what the later refresh calls in `runList` and `runTotals` work on.
    if (month.has_value() == day.has_value())
        throw UsageError(QStringLiteral("give either --month YYYY-MM or --day YYYY-MM-DD"));
    if (month)
        dm.UpdateMonth(parseMonth(*month));
    else
        dm.UpdateDays(ParseDateArgument(*day, QStringLiteral("--day")));
}

// The default window colour is written as an empty text, as in the tab-separated list.
QJsonObject categoryJson(const TCategory &c)
{
    return {{QStringLiteral("id"), c.Id},
            {QStringLiteral("name"), c.Name},
            {QStringLiteral("type"), categoryTypeText(c.CategoryType)},
            {QStringLiteral("group"), c.GroupName},
            {QStringLiteral("backcolor"), c.BackColor == colors::clWindow ? QString() : colors::ColorToString(c.BackColor)}};
}

int runCategoryList(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    Tdm &dm = ctx.dm();
    QJsonArray list;
    for (const TCategory *c : *dm.GetCategoryList(0)) {
        if (ctx.json()) {
            list.append(categoryJson(*c));
            continue;
        }
        ctx.out() << c->Id << '\t' << c->Name << '\t' << categoryTypeText(c->CategoryType) << '\t' << c->GroupName
                  << '\t' << (c->BackColor == colors::clWindow ? QString() : colors::ColorToString(c->BackColor)) << '\n';
    }
    if (ctx.json())
        ctx.printJson({{QStringLiteral("categories"), list}});
    return 0;
}

// Changes only the fields whose options were given and leaves the others as they are.
void readCategoryOptions(CommandArgs &args, TCategory &c)
{
    if (auto type = args.option(QStringLiteral("--type")))
        c.CategoryType = parseCategoryType(*type);
    if (auto group = args.option(QStringLiteral("--group")))
        c.GroupName = group->trimmed();
    if (auto color = args.option(QStringLiteral("--color")))
        c.BackColor = parseColor(*color);
}

// Both checks use the trimmed name, so "  " counts as empty and surrounding spaces do not count
// toward `CategoryTextLength`.
void checkCategoryName(const QString &name)
{
    if (name.trimmed().isEmpty())
        throw UsageError(QStringLiteral("a category needs a name"));
    if (name.trimmed().size() > CategoryTextLength)
        throw UsageError(QStringLiteral("a category name has at most %1 characters").arg(CategoryTextLength));
}

// The name is trimmed before the duplicate check, so " Food " and "Food" are treated as the same
// name.
int runCategoryAdd(CliContext &ctx, CommandArgs &args)
{
    TCategory c;
    c.Name = args.positional(QStringLiteral("NAME")).trimmed();
    c.CategoryType = parseCategoryType(args.requiredOption(QStringLiteral("--type")));
    readCategoryOptions(args, c);
    args.finish();
    checkCategoryName(c.Name);
    Tdm &dm = ctx.dm();
    if (dm.CheckCategoryNameExists(c.Name))
        throw CommandError(QStringLiteral("a category named \"%1\" exists already").arg(c.Name));
    const int id = dm.AddCategory(c, true);
    if (ctx.json())
        ctx.printJson(categoryJson(c));
    else
        ctx.out() << id << '\n';
    return 0;
}

int runCategoryEdit(CliContext &ctx, CommandArgs &args)
{
    const int id = parseId(args.positional(QStringLiteral("ID")), QStringLiteral("ID"));
    const std::optional<QString> name = args.option(QStringLiteral("--name"));
    Tdm &dm = ctx.dm();
    // The stored category is read first, so the options change only the fields they name.
    const TCategory *existing = dm.GetCategoryById(0, id);
    if (!existing)
        throw CommandError(QStringLiteral("no category with id %1").arg(id));
    TCategory c = *existing;
    readCategoryOptions(args, c);
    args.finish();
    if (name) {
        checkCategoryName(*name);
        // The duplicate check is skipped when the new name differs from the current one only in
        // case or spacing, so "food" can be renamed "Food".
        if (name->trimmed().compare(c.Name.trimmed(), Qt::CaseInsensitive) != 0 && dm.CheckCategoryNameExists(*name))
            throw CommandError(QStringLiteral("a category named \"%1\" exists already").arg(name->trimmed()));
        c.Name = name->trimmed();
    }
    dm.UpdateCategory(c);
    if (ctx.json())
        ctx.printJson(categoryJson(*dm.GetCategoryById(0, id)));
    return 0;
}

// The replacement: 0 is the uncategorised "Unknown", and so is the English word, unless a
// category of that name exists.
int replacementCategory(Tdm &dm, const QString &text)
{
    // "0", or "Unknown" in any case when no category of that name exists, means uncategorised. A
    // real category named Unknown is used by name.
    if (text.trimmed() == u"0")
        return 0;
    if (text.trimmed().compare(u"Unknown", Qt::CaseInsensitive) == 0 && !dm.CheckCategoryNameExists(text))
        return 0;
    return existingCategory(dm, text);
}

int runCategoryDelete(CliContext &ctx, CommandArgs &args)
{
    const QString name = args.positional(QStringLiteral("NAME|ID"));
    const std::optional<QString> replacement = args.option(QStringLiteral("--replace-with"));
    args.finish();
    Tdm &dm = ctx.dm();
    const int id = existingCategory(dm, name);
    // Checked only to decide whether --replace-with is required. An unused category can be deleted
    // without one.
    const bool used = dm.CheckExistingTransactions(id) || dm.CheckExistingRecurringTransactions(id);
    int newId = 0;
    if (replacement) {
        newId = replacementCategory(dm, *replacement);
        // Replacing a category with itself is refused before anything is changed.
        if (newId == id)
            throw CommandError(QStringLiteral("--replace-with must name another category than the one deleted"));
    } else if (used) {
        throw CommandError(QStringLiteral("category %1 is used by transactions or recurring items; give --replace-with "
                                          "NAME|ID to move them first, or --replace-with 0 to leave them uncategorised")
                               .arg(id));
    }
    // A false result means nothing was changed, as the message tells the user.
    if (!dm.ReplaceAndDeleteCategory(id, newId))
        throw CommandError(QStringLiteral("category %1 was not deleted; its transactions, recurring items and learned "
                                          "patterns were left as they were").arg(id));
    if (ctx.json())
        ctx.printJson({{QStringLiteral("deleted"), id}, {QStringLiteral("replacedWith"), newId}});
    return 0;
}

QJsonObject transactionJson(const TTransaction &t, const QString &categoryName)
{
    return {{QStringLiteral("id"), t.Id},
            {QStringLiteral("date"), t.Date.toString(Qt::ISODate)},
            {QStringLiteral("type"), transactionTypeText(t.TransactionType)},
            {QStringLiteral("categoryId"), t.Category},
            {QStringLiteral("category"), categoryName},
            {QStringLiteral("notes"), t.Notes},
            {QStringLiteral("inflow"), amount(t.AmountIn)},
            {QStringLiteral("outflow"), amount(t.AmountOut)}};
}

// Applies --type, --date, --amount, --category and --notes to a record; the amount moves with
// the type (income and refunds in, expenses out).
void readTransactionOptions(Tdm &dm, CommandArgs &args, TTransaction &t, bool adding)
{
    const std::optional<QString> type = adding ? std::optional(args.requiredOption(QStringLiteral("--type")))
                                               : args.option(QStringLiteral("--type"));
    const std::optional<QString> date = adding ? std::optional(args.requiredOption(QStringLiteral("--date")))
                                               : args.option(QStringLiteral("--date"));
    const std::optional<QString> amountText = adding ? std::optional(args.requiredOption(QStringLiteral("--amount")))
                                                     : args.option(QStringLiteral("--amount"));
    const std::optional<QString> category = args.option(QStringLiteral("--category"));
    const std::optional<QString> notes = args.option(QStringLiteral("--notes"));
    args.finish();
    // The current amount is read before the type may change. Editing only --type moves the amount
    // to the other side: an expense of 12.50 changed to income becomes in 12.50, out 0.
    const Money oldAmount = t.Amount();
    if (type)
        t.TransactionType = parseTransactionType(*type);
    if (date)
        t.Date = ParseDateArgument(*date, QStringLiteral("--date"));
    const Money newAmount = amountText ? parseAmount(*amountText) : oldAmount;
    // Expenses keep their amount in AmountOut and the other types in AmountIn, so one side is
    // always zero.
    t.AmountIn = t.TransactionType == ttExpense ? Money() : newAmount;
    t.AmountOut = t.TransactionType == ttExpense ? newAmount : Money();
    if (category)
        t.Category = resolveCategory(dm, *category);
    if (notes)
        t.Notes = NotesArgument(*notes);
    // Checked after both the type and the category are applied, so a type change that no longer
    // fits the existing category is refused too.
    checkCategoryFits(dm, t.Category, t.TransactionType);
}

int runAdd(CliContext &ctx, CommandArgs &args)
{
    Tdm &dm = ctx.dm();
    TTransaction t;
    readTransactionOptions(dm, args, t, true);
    const int id = dm.AddTransactionToDB(t);
    if (ctx.json())
        ctx.printJson(transactionJson(t, dm.GetCategoryNameById(0, t.Category)));
    else
        ctx.out() << id << '\n';
    return 0;
}

int runEdit(CliContext &ctx, CommandArgs &args)
{
    const int id = parseId(args.positional(QStringLiteral("ID")), QStringLiteral("ID"));
    Tdm &dm = ctx.dm();
    TTransaction t;
    if (!dm.GetTransactionData(id, t))
        throw CommandError(QStringLiteral("no transaction with id %1").arg(id));
    readTransactionOptions(dm, args, t, false);
    dm.UpdateTransactionInDB(t);
    if (ctx.json())
        ctx.printJson(transactionJson(t, dm.GetCategoryNameById(0, t.Category)));
    return 0;
}

// One or more transaction ids, each of an existing transaction.
QList<int> existingTransactions(Tdm &dm, CommandArgs &args)
{
    QList<int> ids{parseId(args.positional(QStringLiteral("ID")), QStringLiteral("ID"))};
    while (const std::optional<QString> more = args.optionalPositional())
        ids.append(parseId(*more, QStringLiteral("ID")));
    args.finish();
    TTransaction t;
    for (const int id : std::as_const(ids)) {
        if (!dm.GetTransactionData(id, t))
            throw CommandError(QStringLiteral("no transaction with id %1").arg(id));
    }
    return ids;
}

// A single id is printed as a number and several as an array.
QJsonValue idsJson(const QList<int> &ids)
{
    if (ids.size() == 1)
        return ids.front();
    QJsonArray list;
    for (const int id : ids)
        list.append(id);
    return list;
}

int runDelete(CliContext &ctx, CommandArgs &args)
{
    Tdm &dm = ctx.dm();
    const QList<int> ids = existingTransactions(dm, args);
    QString error;
    if (!dm.DeleteTransactions(ids, &error))
        throw CommandError(QStringLiteral("no transaction was deleted: ") + error);
    if (ctx.json())
        ctx.printJson({{QStringLiteral("deleted"), idsJson(ids)}});
    return 0;
}

int runSetCategory(CliContext &ctx, CommandArgs &args)
{
    Tdm &dm = ctx.dm();
    // The category is resolved before the IDs, matching the argument order CATEGORY ID [ID...].
    const int catid = resolveCategory(dm, args.positional(QStringLiteral("CATEGORY")));
    const QList<int> ids = existingTransactions(dm, args);
    TTransaction t;
    for (const int id : ids) {
        // Every transaction is checked against the category before `SetTransactionsCategory` runs,
        // so a single misfit leaves all of them as they were.
        dm.GetTransactionData(id, t);
        checkCategoryFits(dm, catid, t.TransactionType);
    }
    QString error;
    if (!dm.SetTransactionsCategory(ids, catid, &error))
        throw CommandError(QStringLiteral("no transaction was changed: ") + error);
    if (ctx.json())
        ctx.printJson({{QStringLiteral("changed"), idsJson(ids)}, {QStringLiteral("categoryId"), catid}});
    return 0;
}

int runDeleteRange(CliContext &ctx, CommandArgs &args)
{
    const QDate from = ParseDateArgument(args.positional(QStringLiteral("FROM")), QStringLiteral("FROM"));
    const QDate to = ParseDateArgument(args.positional(QStringLiteral("TO")), QStringLiteral("TO"));
    args.finish();
    if (to < from)
        throw UsageError(QStringLiteral("TO must not be before FROM"));
    Tdm &dm = ctx.dm();
    // Counted before deleting, since the deleted rows could not be counted afterwards.
    const int count = dm.GetTransactionCount(from, to);
    dm.DeleleTransactionsInDateRange(from, to);
    if (ctx.json())
        ctx.printJson({{QStringLiteral("deleted"), count}});
    else
        ctx.out() << count << '\n';
    return 0;
}

int runList(CliContext &ctx, CommandArgs &args)
{
    Tdm &dm = ctx.dm();
    choosePeriod(dm, args);
    const std::optional<QString> search = args.option(QStringLiteral("--search"));
    const std::optional<QString> sort = args.option(QStringLiteral("--sort"));
    args.finish();
    if (sort) {
        const QStringList parts = sort->split(u',');
        const QString field = parts.first().trimmed();
        // The field must be one `TransactionTable` knows, optionally followed by exactly ",desc".
        // "tdate" and "tdate,desc" pass; "tdate,asc" and "a,b,c" do not.
        if (TransactionTable::fieldIndex(field) < 0 || parts.size() > 2 || (parts.size() == 2 && parts[1].trimmed() != u"desc"))
            throw UsageError(QStringLiteral("--sort must be a field such as tdate, name, notes, inflow, outflow, optionally followed by ,desc"));
        // As the grid sorts on a column click: equal values stay in id order.
        dm.SortMemoryDataset(field + QStringLiteral(";tid"), parts.size() == 2 ? 1 : 0);
    }
    // With no --search, an empty filter is set, which replaces any filter left from before.
    dm.SetViewFilter(veTransactions, search.value_or(QString()));
    // Fills the table for the period chosen above, with the sort and filter just set.
    dm.RefreshTransactions(0);
    const TransactionTable &table = dm.tmTransactions();
    QJsonArray rows;
    for (int i = 0; i < table.rowCount(); ++i) {
        const TransactionRow &r = table.row(i);
        if (ctx.json()) {
            rows.append(QJsonObject{{QStringLiteral("id"), r.tid},
                                    {QStringLiteral("date"), r.tdate.toString(Qt::ISODate)},
                                    {QStringLiteral("category"), r.name},
                                    {QStringLiteral("categoryId"), r.catid},
                                    {QStringLiteral("type"), transactionTypeText(r.typeId)},
                                    {QStringLiteral("notes"), r.notes},
                                    {QStringLiteral("inflow"), amount(r.inflow)},
                                    {QStringLiteral("outflow"), amount(r.outflow)},
                                    {QStringLiteral("recurringId"), r.atid}});
            continue;
        }
        ctx.out() << r.tid << '\t' << r.tdate.toString(Qt::ISODate) << '\t' << r.name << '\t' << r.notes << '\t'
                  << amount(r.inflow) << '\t' << amount(r.outflow) << '\n';
    }
    if (ctx.json())
        ctx.printJson({{QStringLiteral("transactions"), rows}});
    return 0;
}

int runSummary(CliContext &ctx, CommandArgs &args)
{
    const QDate month = parseMonth(args.requiredOption(QStringLiteral("--month")));
    const QString kindText = args.option(QStringLiteral("--kind")).value_or(QStringLiteral("month"));
    args.finish();
    SummaryKind kind = SummaryKind::Categories;
    if (kindText == u"ytd")
        kind = SummaryKind::MonthlyReport;
    else if (kindText == u"12m")
        kind = SummaryKind::Last12MonthsReport;
    else if (kindText == u"color")
        kind = SummaryKind::CategoriesColor;
    else if (kindText != u"month")
        throw UsageError(QStringLiteral("--kind must be month, ytd, 12m or color: ") + kindText);
    Tdm &dm = ctx.dm();
    dm.UpdateMonth(month);
    const std::vector<CategorySummaryRow> rows = dm.RunSummary(kind);
    const bool report = kind == SummaryKind::MonthlyReport || kind == SummaryKind::Last12MonthsReport;
    QJsonArray list;
    for (const CategorySummaryRow &r : rows) {
        // The two year reports use the report wording for category types; the other kinds use the
        // plain names.
        const QString typeName = report ? GetCTypeIdNameInReport(r.ctypeid) : GetCTypeIdName(r.ctypeid);
        if (ctx.json()) {
            // Values missing from a summary row are written as JSON null rather than 0 or "".
            QJsonObject o{{QStringLiteral("catid"), r.catid ? QJsonValue(*r.catid) : QJsonValue()},
                          {QStringLiteral("ctypeid"), r.ctypeid ? QJsonValue(*r.ctypeid) : QJsonValue()},
                          {QStringLiteral("type"), typeName},
                          {QStringLiteral("name"), r.name.isNull() ? QJsonValue() : QJsonValue(r.name)},
                          {QStringLiteral("backcolor"), r.backcolor.isNull() ? QJsonValue() : QJsonValue(r.backcolor)},
                          {QStringLiteral("tcount"), r.tcount},
                          {QStringLiteral("inflow"), amount(r.inflow)},
                          {QStringLiteral("outflow"), amount(r.outflow)},
                          {QStringLiteral("inflowYTD"), amount(r.inflowYTD)},
                          {QStringLiteral("outflowYTD"), amount(r.outflowYTD)},
                          {QStringLiteral("YTDNet"), amount(r.YTDNet)}};
            // The colour summary has no group column, so the key is left out rather than written
            // as null.
            if (kind != SummaryKind::CategoriesColor)
                o.insert(QStringLiteral("groupname"), r.groupname.isNull() ? QJsonValue() : QJsonValue(r.groupname));
            list.append(o);
            continue;
        }
        ctx.out() << (r.catid ? QString::number(*r.catid) : QString()) << '\t' << typeName << '\t';
        if (kind != SummaryKind::CategoriesColor)
            ctx.out() << r.groupname << '\t';
        ctx.out() << r.name << '\t' << r.backcolor << '\t' << r.tcount << '\t' << amount(r.inflow) << '\t'
                  << amount(r.outflow) << '\t' << amount(r.inflowYTD) << '\t' << amount(r.outflowYTD) << '\t'
                  << amount(r.YTDNet) << '\n';
    }
    if (ctx.json())
        ctx.printJson({{QStringLiteral("summary"), list}});
    return 0;
}

int runTotals(CliContext &ctx, CommandArgs &args)
{
    Tdm &dm = ctx.dm();
    choosePeriod(dm, args);
    args.finish();
    // Both refreshes run before any total is read, since the printed figures come from both.
    dm.RefreshActualTotals();
    dm.RefreshExpectedTotals();
    const TDailyTotals &daily = dm.DailyTotals();
    std::vector<const TDailyTotal *> days;
    for (const TDailyTotal &d : daily.Items())
        days.push_back(&d);
    // Sorted by day number, so the output does not depend on the order in which `Items()` returns
    // the days.
    std::sort(days.begin(), days.end(), [](const TDailyTotal *a, const TDailyTotal *b) { return a->FDay < b->FDay; });
    if (ctx.json()) {
        QJsonArray list;
        for (const TDailyTotal *d : days)
            list.append(QJsonObject{{QStringLiteral("day"), d->FDay},
                                    {QStringLiteral("income"), amount(d->Income())},
                                    {QStringLiteral("expense"), amount(d->Expense())},
                                    {QStringLiteral("refund"), amount(d->Refund())}});
        ctx.printJson({{QStringLiteral("TotalIn"), amount(dm.TotalIn())},
                       {QStringLiteral("TotalOut"), amount(dm.TotalOut())},
                       {QStringLiteral("NetIncome"), amount(dm.NetIncome())},
                       {QStringLiteral("RunningTotal"), amount(dm.RunningTotal())},
                       {QStringLiteral("ExpectedIn"), amount(dm.ExpectedIn())},
                       {QStringLiteral("ExpectedOut"), amount(dm.ExpectedOut())},
                       {QStringLiteral("daily"), list}});
        return 0;
    }
    ctx.out() << "TotalIn\t" << amount(dm.TotalIn()) << "\nTotalOut\t" << amount(dm.TotalOut()) << "\nNetIncome\t"
              << amount(dm.NetIncome()) << "\nRunningTotal\t" << amount(dm.RunningTotal()) << "\nExpectedIn\t"
              << amount(dm.ExpectedIn()) << "\nExpectedOut\t" << amount(dm.ExpectedOut()) << '\n';
    for (const TDailyTotal *d : days)
        ctx.out() << "day " << d->FDay << '\t' << amount(d->Income()) << '\t' << amount(d->Expense()) << '\t'
                  << amount(d->Refund()) << '\n';
    return 0;
}

// Registers the ledger commands with their usage lines and help texts.
const CommandRegistrar registrar({
    {QStringLiteral("category list"), {}, QStringLiteral("list the categories: id, name, type, group, colour"), runCategoryList},
    {QStringLiteral("category add"), QStringLiteral("NAME --type expense|income [--group G] [--color C]"),
     QStringLiteral("add a category and print its id"), runCategoryAdd},
    {QStringLiteral("category edit"), QStringLiteral("ID [--name N] [--type expense|income] [--group G] [--color C]"),
     QStringLiteral("change a category"), runCategoryEdit},
    {QStringLiteral("category delete"), QStringLiteral("NAME|ID [--replace-with NAME|ID|0]"),
     QStringLiteral("delete a category, moving its transactions and recurring items to another first "
                    "(0 or Unknown: uncategorised)"),
     runCategoryDelete},
    {QStringLiteral("add"), QStringLiteral("--type expense|income|refund --date YYYY-MM-DD --amount A [--category NAME|ID] [--notes TEXT]"),
     QStringLiteral("add a transaction and print its id"), runAdd},
    {QStringLiteral("edit"), QStringLiteral("ID [--type T] [--date D] [--amount A] [--category NAME|ID] [--notes TEXT]"),
     QStringLiteral("change a transaction"), runEdit},
    {QStringLiteral("delete"), QStringLiteral("ID [ID...]"),
     QStringLiteral("delete transactions, all of them or none"), runDelete},
    {QStringLiteral("set-category"), QStringLiteral("NAME|ID|0 ID [ID...]"),
     QStringLiteral("put transactions on a category (0: uncategorised), all of them or none"), runSetCategory},
    {QStringLiteral("delete-range"), QStringLiteral("FROM TO"),
     QStringLiteral("delete every transaction from FROM through TO and print how many"), runDeleteRange},
    {QStringLiteral("list"), QStringLiteral("--month YYYY-MM | --day YYYY-MM-DD [--search TEXT] [--sort FIELD[,desc]]"),
     QStringLiteral("the transactions the transactions grid would show"), runList},
    {QStringLiteral("summary"), QStringLiteral("--month YYYY-MM [--kind month|ytd|12m|color]"),
     QStringLiteral("the category summary rows with every column"), runSummary},
    {QStringLiteral("totals"), QStringLiteral("--month YYYY-MM | --day YYYY-MM-DD"),
     QStringLiteral("actual, expected and daily totals of the period"), runTotals},
});

} // namespace
