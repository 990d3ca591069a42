/*
 * Writes a synthetic budget database. It creates the schema, then inside one transaction inserts
 * fifty expense and eight income categories, ten recurring schedule items and the requested
 * transactions, commits, and builds the month totals afterwards. All randomness comes from one
 * mt19937 seeded by the caller and drawn in a fixed order, so the same seed and count give the
 * same file; adding or moving any rng() call changes every value drawn after it. Category ids are
 * collected in insertion order, and the schedule and transaction rows pick from them by index.
 */
#include "support/budget_generator.h"

#include "ledger/month_totals.h"
#include "store/budget_connection.h"
#include "store/database.h"

#include <QDate>
#include <QStringList>

#include <random>
#include <stdexcept>

namespace {

// One expense group and its category names; the entry with an empty group name stores its
// categories with an empty group.
struct CategorySeed {
    const char16_t *group;
    std::initializer_list<const char16_t *> names;
};

const CategorySeed kExpenseGroups[] = {
    {u"Home", {u"Rent", u"Mortgage", u"Repairs", u"Furniture", u"Garden", u"Cleaning"}},
    {u"Utilities", {u"Electricity", u"Gas", u"Water", u"Internet", u"Phone", u"TV licence"}},
    {u"Food", {u"Groceries", u"Restaurants", u"Coffee", u"Lunch at work", u"Takeaway"}},
    {u"Transport", {u"Fuel", u"Car insurance", u"Car service", u"Parking", u"Public transport", u"Taxi"}},
    {u"Health", {u"Doctor", u"Pharmacy", u"Dentist", u"Glasses", u"Gym"}},
    {u"Family", {u"Childcare", u"School", u"Toys", u"Pocket money", u"Clothes kids"}},
    {u"Personal", {u"Clothes", u"Hairdresser", u"Books", u"Hobbies", u"Gifts", u"Charity"}},
    {u"Leisure", {u"Holidays", u"Cinema", u"Concerts", u"Subscriptions", u"Sports"}},
    {u"Finance", {u"Bank fees", u"Loan", u"Taxes", u"Insurance"}},
    {u"", {u"Miscellaneous", u"Cash withdrawal"}},
};
const char16_t *const kIncome[] = {u"Salary", u"Bonus", u"Interest", u"Dividends", u"Tax refund", u"Side job", u"Gifts received", u"Rental income"};
const char16_t *const kWords[] = {u"weekly shop", u"card payment", u"standing order", u"online order", u"market",
                                  u"monthly", u"for Anna", u"birthday", u"paid in cash", u"refund due", u"shared",
                                  u"airport", u"pharmacy", u"petrol station", u"bakery", u"hardware store"};

} // namespace

QDate GeneratedBudgetToday()
{
    // Fixed, so file contents and every "today" built on it do not depend on when the program
    // runs.
    return QDate(2025, 12, 31);
}

GeneratedBudget GenerateBudgetFile(const QString &fileName, int transactionCount, unsigned seed)
{
    QString error;
    if (!CreateBudgetFileWithSchema(fileName, &error))
        throw std::runtime_error(error.toStdString());
    std::unique_ptr<Database> db = Database::open(fileName);
    // SQLite no longer waits for data to reach the disk, which speeds up the bulk inserts.
    db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    std::mt19937 rng(seed);
    GeneratedBudget result;
    result.fileName = fileName;

    // Every insert below runs inside this transaction, which is committed once after the last row.
    Transaction tx(*db);
    std::vector<int> expense;
    std::vector<int> income;
    {
        Statement add(*db, QStringLiteral("INSERT INTO categories (name, typeid, backcolor, groupname) VALUES (?, ?, ?, ?)"));
        // Binds and runs one category insert and answers its new row id. A coloured category gets
        // "$00" followed by six zero-padded upper-case hex digits; the others get an empty colour.
        const auto insert = [&](const QString &name, int type, const QString &group) {
            add.reset();
            // One category in five has a colour of its own.
            const QString color = rng() % 5 == 0 ? QStringLiteral("$00%1").arg(rng() % 0xFFFFFF, 6, 16, QChar(u'0')).toUpper()
                                                : QString();
            add.bindAll(name, type, color, group);
            add.execute();
            return static_cast<int>(db->lastInsertRowId());
        };
        for (const CategorySeed &g : kExpenseGroups)
            for (const char16_t *name : g.names)
                expense.push_back(insert(QString::fromUtf16(name), 1, QString::fromUtf16(g.group)));
        for (const char16_t *name : kIncome)
            income.push_back(insert(QString::fromUtf16(name), 2, QStringLiteral("Income")));
    }
    // 50 expense plus 8 income categories gives 58.
    result.categories = static_cast<int>(expense.size() + income.size());

    {
        Statement add(*db, QStringLiteral("INSERT INTO schedule (tnext, tend, stype, inflow, outflow, catid, typeid, notes, hold)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // kind is bound as stype, and catIndex chooses a category by position, wrapping with
        // modulo: catIndex 55 among the 50 expense categories takes index 5, and 3 among the 8
        // income ones takes index 3.
        const struct {
            int kind;
            int catIndex;
            bool isIncome;
            int64_t cents;
        } items[] = {{4, 0, false, 95000}, {4, 0, true, 320000}, {1, 12, false, 8500}, {4, 8, false, 4500},
                     {8, 19, false, 32000}, {5, 55, false, 12000}, {2, 3, true, 15000}, {6, 1, false, 10000},
                     {4, 10, false, 2999}, {10, 48, false, 60000}};
        for (const auto &i : items) {
            add.reset();
            const Money amount = Money::fromCents(i.cents);
            // Next due 1 to 28 days after today, so in January 2026, with no end date. An income
            // item puts its amount into inflow and an expense item into outflow, with typeid 2 or
            // 1 to match.
            add.bindAll(GeneratedBudgetToday().addDays(1 + static_cast<int>(rng() % 28)), nullptr, i.kind, i.isIncome ? amount : Money(),
                        i.isIncome ? Money() : amount, i.isIncome ? income[static_cast<size_t>(i.catIndex) % income.size()]
                                                                   : expense[static_cast<size_t>(i.catIndex) % expense.size()],
                        i.isIncome ? 2 : 1, QStringLiteral("recurring"), 0);
            add.execute();
        }
    }

    {
        const QDate first(2006, 1, 1);
        // Days from 2006-01-01 to today inclusive, hence the + 1. Offsets are drawn in 0..days-1
        // and sorted, so rows go in by date.
        const int days = static_cast<int>(first.daysTo(GeneratedBudgetToday())) + 1;
        std::vector<int> dayOffsets(static_cast<size_t>(transactionCount));
        std::uniform_int_distribution<int> dayDist(0, days - 1);
        for (int &d : dayOffsets)
            d = dayDist(rng);
        std::sort(dayOffsets.begin(), dayOffsets.end());
        std::lognormal_distribution<double> expenseCents(7.5, 1.2); // mostly 5-100, a tail of large ones
        Statement add(*db, QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, typeid, atid, notes, reference, stamp)"
                                          " VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"));
        const QDateTime stamp(GeneratedBudgetToday(), QTime(12, 0));
        for (int i = 0; i < transactionCount; ++i) {
            const QDate date = first.addDays(dayOffsets[static_cast<size_t>(i)]);
            // One draw decides the kind. r 0–5 (6%) gives an income transaction with an income
            // category and 10.00 to 4009.99; r 6–8 (3%) gives typeid 3, keeping the expense
            // category and amount; r 9 (1%) gives an expense without category; the other 90% are
            // ordinary expenses.
            const unsigned r = rng() % 100;
            int type = 1;
            int catid = expense[rng() % expense.size()];
            // The lognormal's median is about e^7.5 ≈ 1808 cents; the + 1 keeps every amount at
            // least one cent.
            Money amount = Money::fromCents(static_cast<int64_t>(expenseCents(rng)) + 1);
            if (r < 6) {
                type = 2;
                catid = income[rng() % income.size()];
                amount = Money::fromCents(static_cast<int64_t>(rng() % 400000) + 1000);
            } else if (r < 9) {
                type = 3;
            } else if (r < 10) {
                catid = 0; // uncategorised
            }
            // A third of the rows get no note; 3 in 10 get a reference such as BNK000000042 for i
            // = 42.
            const QString notes = rng() % 3 == 0 ? QString() : QString::fromUtf16(kWords[rng() % std::size(kWords)]);
            const QString reference = rng() % 10 < 3 ? QStringLiteral("BNK%1").arg(i, 9, 10, QChar(u'0')) : QString();
            add.reset();
            // Only typeid 1 puts the amount into outflow; types 2 and 3 record it as inflow.
            add.bindAll(date, type == 1 ? Money() : amount, type == 1 ? amount : Money(), catid, type, notes, reference, stamp);
            add.execute();
        }
    }
    tx.commit();
    result.transactions = transactionCount;
    // The per-month totals once at the end rather than through the triggers row by row.
    MonthTotals::Ensure(*db);
    return result;
}
