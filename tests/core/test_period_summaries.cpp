/*
 * Checks the category summaries from period queries against the transactions they are built from.
 * This covers the month and year-to-date columns, the window each summary kind uses, rows for
 * missing categories, colour order and printed reports. It also checks the maintained month
 * totals: after many kinds of writes they must equal a full rebuild, and a dropped trigger must be
 * restored. The fixture adds one income category and two expense categories, and summary() moves
 * the views to a month before running a summary kind.
 */
#include "ledger_fixture.h"

#include "ledger/period_queries.h"
#include "reports/report_document.h"

#include <map>
#include <random>

namespace {

class PeriodSummaries : public LedgerFixture
{
protected:
    // The base SetUp has to run first, since adding categories needs the fixture's ledger. Salary
    // is income in group Work, Food is an expense with no group, and Car is an expense in group
    // Transport.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        salary = addCategory(QStringLiteral("Salary"), ctIncomeCategory, QStringLiteral("Work"));
        food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
        car = addCategory(QStringLiteral("Car"), ctExpenseCategory, QStringLiteral("Transport"));
    }

    // Returns the first row whose catid matches, where std::nullopt finds the row for transactions
    // with a NULL category. The pointer refers into rows, so it is valid only while that vector
    // lives.
    const CategorySummaryRow *rowOf(const std::vector<CategorySummaryRow> &rows, std::optional<int> catid)
    {
        for (const CategorySummaryRow &r : rows) {
            if (r.catid == catid)
                return &r;
        }
        return nullptr;
    }

    // The month has to be set before RunSummary, because the summary reads the views' current
    // month.
    std::vector<CategorySummaryRow> summary(SummaryKind kind, const QDate &month)
    {
        views->UpdateMonth(month);
        return views->RunSummary(kind);
    }

    // The category ids are zero until SetUp assigns them.
    int salary = 0;
    int food = 0;
    int car = 0;
};

TEST_F(PeriodSummaries, MonthAndYearToDateColumns)
{
    addTransaction(D(2023, 12, 31), food, 0, 999);   // last year: outside every window
    addTransaction(D(2024, 1, 10), food, 0, 1000);
    addTransaction(D(2024, 3, 2), food, 0, 2000);
    addTransaction(D(2024, 3, 3), food, 500, 0, {}, ttRefund);
    addTransaction(D(2024, 3, 31), salary, 300000, 0);
    addTransaction(D(2024, 4, 1), salary, 300000, 0); // after the month

    // For March the month runs from Mar 1 up to but not including Apr 1, and the year to date runs
    // from Jan 1. That leaves out both Dec 31 and Apr 1.
    const auto march = summary(SummaryKind::Categories, D(2024, 3, 15));
    ASSERT_EQ(march.size(), 3u); // every category, no others
    const CategorySummaryRow *f = rowOf(march, food);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ctypeid, 1);
    // A category with no group gives an empty but non-null group name.
    EXPECT_EQ(f->groupname, QString());
    EXPECT_FALSE(f->groupname.isNull());
    // Food's month part is Mar 2 (outflow 2000) and the Mar 3 refund (inflow 500). Adding the Jan
    // 10 outflow of 1000 gives 3000 for the year, and the net is 3000 - 500 = 2500.
    EXPECT_EQ(f->tcount, 2);
    EXPECT_EQ(f->inflow, Cents(500));
    EXPECT_EQ(f->outflow, Cents(2000));
    EXPECT_EQ(f->inflowYTD, Cents(500));
    EXPECT_EQ(f->outflowYTD, Cents(3000));
    EXPECT_EQ(f->YTDNet, Cents(2500)); // net spending of an expense category
    const CategorySummaryRow *s = rowOf(march, salary);
    // Income net is inflow minus outflow, so it is positive here; only the Mar 31 salary falls
    // inside the window.
    EXPECT_EQ(s->YTDNet, Cents(300000));
    EXPECT_EQ(s->groupname, QStringLiteral("Work"));
    const CategorySummaryRow *c = rowOf(march, car);
    EXPECT_EQ(c->tcount, 0);
    EXPECT_EQ(c->inflowYTD, Money());

    // February: food has spending only before the month but inside the year.
    const auto february = summary(SummaryKind::Categories, D(2024, 2, 1));
    EXPECT_EQ(rowOf(february, food)->tcount, 0);
    EXPECT_EQ(rowOf(february, food)->outflowYTD, Cents(1000));

    // January: the month and the year to date are the same.
    const auto january = summary(SummaryKind::Categories, D(2024, 1, 20));
    ASSERT_FALSE(january.empty());
    for (const CategorySummaryRow &r : january) {
        EXPECT_EQ(r.inflow, r.inflowYTD);
        EXPECT_EQ(r.outflow, r.outflowYTD);
    }
}

TEST_F(PeriodSummaries, MissingCategoriesGetARowEach)
{
    addTransaction(D(2024, 5, 2), 0, 0, 100);
    addTransaction(D(2024, 5, 3), 0, 0, 200);
    addTransaction(D(2024, 5, 4), 77, 50, 0, {}, ttRefund); // a category deleted long ago
    // Raw SQL stores amounts in units, so an outflow of 10000 is the Cents(100) checked on the
    // NULL row.
    exec(QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, typeid) VALUES ('2024-05-05', 0, 10000, NULL, 1)"));
    const auto rows = summary(SummaryKind::Categories, D(2024, 5, 1));
    // Six rows: the three categories plus one each for catid 0, the unknown 77 and NULL.
    ASSERT_EQ(rows.size(), 6u);
    const CategorySummaryRow *none = rowOf(rows, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->tcount, 2);
    EXPECT_EQ(none->outflow, Cents(300));
    // The catid 0 row has no type and a null name. Its net is 100 + 200 = 300 spent, while 77's
    // refund of 50 gives -50.
    EXPECT_FALSE(none->ctypeid.has_value());
    EXPECT_TRUE(none->name.isNull());
    EXPECT_EQ(none->groupname, QString());
    EXPECT_EQ(none->YTDNet, Cents(300));
    EXPECT_EQ(rowOf(rows, 77)->YTDNet, Cents(-50));
    const CategorySummaryRow *nullRow = rowOf(rows, std::nullopt);
    ASSERT_NE(nullRow, nullptr);
    EXPECT_EQ(nullRow->outflow, Cents(100));

    // The group reports code types 10, 20 and 2, and their net runs the other way for income.
    addTransaction(D(2024, 5, 6), salary, 1000, 0);
    const auto report = summary(SummaryKind::MonthlyReport, D(2024, 5, 1));
    // In the monthly report, income is type 10, expenses are type 20 and uncategorised rows are
    // type 2. The YTDNet sign is flipped, so the salary of 1000 shows as -1000.
    EXPECT_EQ(rowOf(report, salary)->ctypeid, 10);
    EXPECT_EQ(rowOf(report, salary)->YTDNet, Cents(-1000));
    EXPECT_EQ(rowOf(report, food)->ctypeid, 20);
    EXPECT_EQ(rowOf(report, 0)->ctypeid, 2);
    EXPECT_EQ(rowOf(report, 0)->YTDNet, Cents(-300));
    EXPECT_TRUE(rowOf(report, 0)->groupname.isNull());
    EXPECT_EQ(rowOf(report, food)->groupname, QString()); // the stored group, not replaced
    // Sorted by type: the groups without a category (2), then income (10), then expense (20).
    EXPECT_EQ(report.front().ctypeid, 2);
    // Catids 0, 77 and NULL are all type 2 and fill indices 0 to 2, so salary, the only income,
    // comes fourth.
    EXPECT_EQ(report.at(3).catid, salary);
    EXPECT_EQ(GetCTypeIdNameInReport(10), QStringLiteral("Income"));
    EXPECT_EQ(GetCTypeIdNameInReport(2), QString());
    EXPECT_EQ(GetCTypeIdName(1), QStringLiteral("Expense"));
    EXPECT_EQ(GetCTypeIdName(std::nullopt), QString());
}

TEST_F(PeriodSummaries, LastTwelveMonthsWindow)
{
    // Last12MonthsReport ends its window at the end of the shown month and starts it twelve months
    // earlier. A January 2024 month therefore starts at Feb 1 2023.
    EXPECT_EQ(SummaryWindowFor(SummaryKind::Last12MonthsReport, D(2024, 1, 1), D(2024, 2, 1)).windowStart, D(2023, 2, 1));
    EXPECT_EQ(SummaryWindowFor(SummaryKind::Last12MonthsReport, D(2024, 3, 1), D(2024, 4, 1)).windowStart, D(2023, 4, 1));
    // A single shown day still summarises its whole month.
    const SummaryWindow day = SummaryWindowFor(SummaryKind::Categories, D(2024, 3, 9), D(2024, 3, 10));
    EXPECT_EQ(day.monthStart, D(2024, 3, 1));
    EXPECT_EQ(day.windowEnd, D(2024, 4, 1));
    EXPECT_EQ(day.windowStart, D(2024, 1, 1));

    addTransaction(D(2023, 1, 31), food, 0, 1);
    addTransaction(D(2023, 2, 1), food, 0, 10);
    addTransaction(D(2024, 1, 31), food, 0, 100);
    addTransaction(D(2024, 2, 1), food, 0, 1000);
    const auto rows = summary(SummaryKind::Last12MonthsReport, D(2024, 1, 15));
    // Jan 31 2023 falls before the window and Feb 1 2024 falls after it, which leaves 10 + 100 =
    // 110. Only the 100 lies in January itself.
    EXPECT_EQ(rowOf(rows, food)->outflowYTD, Cents(110));
    EXPECT_EQ(rowOf(rows, food)->outflow, Cents(100));
}

TEST_F(PeriodSummaries, ColourSummaryOrdersByColour)
{
    TCategory blue;
    blue.Name = QStringLiteral("Zed");
    blue.BackColor = colors::clBlue;
    // The category added here has a colour but no group. With the fixture's three, that makes four
    // rows.
    categories->AddCategory(blue, true);
    const auto rows = summary(SummaryKind::CategoriesColor, D(2024, 5, 1));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front().name, QStringLiteral("Zed")); // "clBlue" sorts before "clWindow"
    for (const CategorySummaryRow &r : rows)
        EXPECT_TRUE(r.groupname.isNull());
}

TEST_F(PeriodSummaries, PrintedYtdNetIsTheGridsOnEveryRowKind)
{
    addTransaction(D(2024, 2, 1), salary, 300000, 0);
    addTransaction(D(2024, 2, 2), food, 0, 250);
    addTransaction(D(2024, 2, 3), food, 100, 0, {}, ttRefund);
    addTransaction(D(2024, 2, 4), 0, 0, 700); // no category
    addTransaction(D(2024, 2, 5), car, 900, 0, {}, ttRefund); // more back than spent
    std::map<QString, QString> grid;
    // The map is keyed by name, so the catid 0 row, whose name is null, takes the empty key. That
    // gives Salary, Food, Car and the uncategorised row.
    for (const CategorySummaryRow &r : summary(SummaryKind::Categories, D(2024, 2, 10)))
        grid[r.name] = r.YTDNet.format(QLocale(), 2);
    // Food spent 250 and got 100 back, so its grid net is 150 cents.
    ASSERT_EQ(grid[QStringLiteral("Food")], QStringLiteral("1.50")); // as the grid shows an expense
    ASSERT_EQ(grid.size(), 4u);

    const struct {
        ReportKind report;
        SummaryKind rows;
    } printed[] = {{ReportKind::Simple, SummaryKind::Categories},
                   {ReportKind::Color, SummaryKind::CategoriesColor},
                   {ReportKind::GroupYtd, SummaryKind::MonthlyReport},
                   {ReportKind::Group12Months, SummaryKind::Last12MonthsReport}};
    // Each printed report kind takes rows from its own summary kind, including MonthlyReport with
    // its flipped income sign. Even so, the last cell of every Row line must equal the Categories
    // grid value for that name.
    for (const auto &p : printed) {
        const ReportDocument doc = CategorySummaryReport(p.report, summary(p.rows, D(2024, 2, 10)), D(2024, 2, 1), QDateTime());
        std::map<QString, QString> shown;
        for (const ReportLine &l : doc.lines) {
            if (l.kind == ReportLine::Row)
                shown[l.cells.first()] = l.cells.last();
        }
        EXPECT_EQ(shown, grid) << "report " << int(p.report);
    }
}

TEST_F(PeriodSummaries, MonthTotalsStayExactAfterEveryKindOfWrite)
{
    for (int i = 0; i < 60; ++i)
        addTransaction(D(2023, 1 + i % 12, 1 + i % 28), i % 3 == 0 ? food : car, i * 7, i % 5 * 100);
    TTransaction t;
    // The writes that follow go through each ledger path: update, category change to the unknown
    // 55, single and multiple deletes, range delete, category replacement and bulk category
    // setting. Raw SQL also changes date, amount and type behind the ledger's back.
    ASSERT_TRUE(transactions->GetTransactionData(5, t));
    t.Date = D(2025, 6, 1);
    t.Category = 0;
    transactions->UpdateTransactionInDB(t);
    transactions->UpdateTransactionCategoryInDB(6, 55);
    transactions->DeleteTransaction(7);
    transactions->DeleleTransactionsInDateRange(D(2023, 3, 1), D(2023, 3, 31));
    categories->ReplaceAndDeleteCategory(car, food);
    exec(QStringLiteral("UPDATE transactions SET tdate = NULL WHERE tid = 8"));
    exec(QStringLiteral("UPDATE transactions SET inflow = inflow + 1 WHERE tid % 4 = 0"));
    exec(QStringLiteral("UPDATE transactions SET typeid = 3 WHERE tid % 5 = 0"));
    transactions->SetTransactionsCategory({9, 10, 11}, car);
    transactions->DeleteTransactions({12, 13});

    const auto snapshot = [this] {
        QStringList rows;
        // Every maintained total is turned into text so the whole table compares in one step,
        // before and after Rebuild.
        Statement q(*db, QStringLiteral("SELECT ym, catid, typeid, tcount, inflow, outflow FROM monthtotals ORDER BY ym, catid, typeid"));
        while (q.step())
            rows.append(QStringLiteral("%1/%2/%3/%4/%5/%6").arg(q.columnInt(0)).arg(q.columnText(1)).arg(q.columnText(2))
                            .arg(q.columnInt(3)).arg(q.columnInt64(4)).arg(q.columnInt64(5)));
        return rows;
    };
    const auto balances = [this] {
        QStringList rows;
        // Only months with a nonzero balance are compared, so a month whose totals fell back to
        // zero matches whether or not its row remains.
        Statement q(*db, QStringLiteral("SELECT ym, inflow, outflow FROM monthbalance WHERE inflow <> 0 OR outflow <> 0 ORDER BY ym"));
        while (q.step())
            rows.append(QStringLiteral("%1/%2/%3").arg(q.columnInt(0)).arg(q.columnInt64(1)).arg(q.columnInt64(2)));
        return rows;
    };
    const QStringList maintained = snapshot();
    const QStringList maintainedBalances = balances();
    MonthTotals::Rebuild(*db);
    EXPECT_EQ(maintained, snapshot());
    EXPECT_EQ(maintainedBalances, balances());
    // A cut-off in mid-month shows that the running total counts only rows strictly before the
    // date. The NULL-dated row fails the comparison in the reference SQL.
    EXPECT_EQ(InitialRunningTotal(*db, D(2023, 6, 15)), [this] {
        Statement q(*db, QStringLiteral("SELECT sum(inflow - outflow) FROM transactions WHERE tdate < '2023-06-15'"));
        q.step();
        return q.columnMoney(0);
    }());
}

TEST_F(PeriodSummaries, TriggersAreRestoredWhenMissing)
{
    addTransaction(D(2024, 1, 1), food, 0, 100);
    exec(QStringLiteral("DROP TRIGGER monthtotals_insert"));
    // With the insert trigger gone, this row never reaches the month totals.
    addTransaction(D(2024, 1, 2), food, 0, 100); // not counted until the file is opened again
    MonthTotals::Ensure(*db);
    // Ensure recreates the trigger, and the totals it leaves include the row missed while the
    // trigger was gone: 100 + 100 = 200.
    EXPECT_EQ(rowOf(summary(SummaryKind::Categories, D(2024, 1, 1)), food)->outflow, Cents(200));
    addTransaction(D(2024, 1, 3), food, 0, 100);
    // The restored trigger counts the next insert as well.
    EXPECT_EQ(rowOf(summary(SummaryKind::Categories, D(2024, 1, 1)), food)->outflow, Cents(300));
}

TEST_F(PeriodSummaries, MonthSeriesAndTransactionView)
{
    addTransaction(D(2024, 1, 5), food, 0, 100);
    addTransaction(D(2024, 3, 5), food, 50, 300);
    addTransaction(D(2024, 3, 6), car, 0, 1);
    addTransaction(D(2024, 5, 31), 0, 0, 7);
    exec(QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, typeid) VALUES ('2024-05-31', 0, 8, NULL, 1)"));
    for (const QDate &from : {D(2024, 1, 1), D(2024, 1, 6)}) {
        // Starting on Jan 6 leaves out the Jan 5 row, so only March remains. Its ym is 2024 * 12 +
        // 2, with months counted from zero, and its amount is 50 - 300 = -250 cents.
        const auto series = MonthSeries(*db, food, from, D(2024, 6, 1));
        ASSERT_EQ(series.size(), from.day() == 1 ? 2u : 1u);
        EXPECT_EQ(series.back().ym, 2024 * 12 + 2);
        EXPECT_EQ(series.back().amount(), Cents(-250));
    }
    // With no category, the series spans every row, in January, March and May. March adds Food's
    // 300 and Car's 1.
    const auto all = MonthSeries(*db, std::nullopt, D(2024, 1, 1), D(2025, 1, 1));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].outflow, Cents(301));

    // The end date is inclusive: both May 31 rows appear up to May 31 and none up to May 30.
    EXPECT_EQ(LoadTransactionView(*db, D(2024, 5, 1), D(2024, 5, 31), -1).size(), 2u);
    EXPECT_EQ(LoadTransactionView(*db, D(2024, 5, 1), D(2024, 5, 30), -1).size(), 0u);
    // Catid 0 returns the catid 0 row and the NULL row, so both count as uncategorised.
    EXPECT_EQ(LoadTransactionView(*db, D(2024, 1, 1), D(2024, 12, 31), 0).size(), 2u);
    const auto foodRows = LoadTransactionView(*db, D(2024, 1, 1), D(2024, 12, 31), food);
    ASSERT_EQ(foodRows.size(), 2u);
    EXPECT_EQ(foodRows[0].name, QStringLiteral("Food"));
}

} // namespace

namespace {

// The summary recomputed from the raw rows, as the grouping over the window defines it.
TEST_F(PeriodSummaries, AgreesWithTheRowsOnRandomData)
{
    // A fixed seed makes every run produce the same 400 rows. The ids include the unknown 41,
    // catid 0 and NULL next to the real categories.
    std::mt19937 rng(7);
    const int incomeId = salary;
    std::vector<std::optional<int>> ids{salary, food, car, 0, 41, std::nullopt};
    for (int i = 0; i < 400; ++i) {
        // Dates range over days 0 to 729 after Jan 1 2023, within 2023 and 2024, and about one row
        // in three gets a nonzero inflow.
        const QDate date = QDate(2023, 1, 1).addDays(static_cast<int>(rng() % 730));
        const std::optional<int> catid = ids[rng() % ids.size()];
        Statement q(*db, QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, typeid) VALUES (?, ?, ?, ?, 1)"));
        q.bindAll(date, Cents(rng() % 3 == 0 ? rng() % 10000 : 0), Cents(rng() % 10000), catid ? QVariant(*catid) : QVariant());
        q.execute();
    }
    struct Raw {
        QDate date;
        std::optional<int> catid;
        Money in, out;
    };
    std::vector<Raw> raw;
    // Expected values are built from the stored rows, not the generated ones, so they match what
    // the summary reads.
    Statement all(*db, QStringLiteral("SELECT tdate, catid, inflow, outflow FROM transactions"));
    while (all.step())
        raw.push_back({all.columnDate(0), all.isNull(1) ? std::nullopt : std::optional<int>(all.columnInt(1)),
                       all.columnMoney(2), all.columnMoney(3)});

    for (const QDate &month : {D(2023, 1, 1), D(2023, 7, 1), D(2024, 2, 1), D(2024, 12, 1)}) {
        for (SummaryKind kind : {SummaryKind::Categories, SummaryKind::Last12MonthsReport}) {
            // Each kind gets its own window for the same shown month. The year-to-date columns are
            // filtered by this window.
            const SummaryWindow w = SummaryWindowFor(kind, month, month.addMonths(1));
            const auto rows = summary(kind, month);
            for (const std::optional<int> &id : ids) {
                CategorySummaryRow want;
                bool any = false;
                for (const Raw &r : raw) {
                    // The window is half open, from windowStart up to but not including windowEnd,
                    // and the month part starts at monthStart.
                    if (r.catid != id || r.date < w.windowStart || r.date >= w.windowEnd)
                        continue;
                    any = true;
                    want.inflowYTD += r.in;
                    want.outflowYTD += r.out;
                    if (r.date >= w.monthStart) {
                        ++want.tcount;
                        want.inflow += r.in;
                        want.outflow += r.out;
                    }
                }
                const bool isCategory = id == salary || id == food || id == car;
                const CategorySummaryRow *got = rowOf(rows, id);
                // Real categories always get a row, even with nothing in the window. Other ids get
                // a row only when the window holds at least one of their transactions.
                if (!isCategory && !any) {
                    EXPECT_EQ(got, nullptr);
                    continue;
                }
                ASSERT_NE(got, nullptr) << month.toString(Qt::ISODate).toStdString();
                EXPECT_EQ(got->tcount, want.tcount);
                EXPECT_EQ(got->inflow, want.inflow);
                EXPECT_EQ(got->outflow, want.outflow);
                EXPECT_EQ(got->inflowYTD, want.inflowYTD);
                EXPECT_EQ(got->outflowYTD, want.outflowYTD);
                const Money net = want.inflowYTD - want.outflowYTD;
                const bool income = id == incomeId;
                // Categories shows income net as inflow minus outflow and every other id's net
                // negated. The report kind does the opposite.
                if (kind == SummaryKind::Categories)
                    EXPECT_EQ(got->YTDNet, income ? net : -net);
                else
                    EXPECT_EQ(got->YTDNet, income ? -net : net);
            }
        }
    }
}

} // namespace
