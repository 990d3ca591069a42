// The overview charts drawn again: what they showed before is deleted, not only taken off.

#include "app/chart_data.h"
#include "ui/main/overview_charts.h"

#include <QAbstractAxis>
#include <QChart>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Wraps each axis in a QPointer, which turns null once the axis object is deleted; this tells a
// deleted axis apart from one only taken off the chart.
std::vector<QPointer<QAbstractAxis>> axesOf(QChart *chart)
{
    std::vector<QPointer<QAbstractAxis>> axes;
    for (QAbstractAxis *axis : chart->axes())
        axes.emplace_back(axis);
    return axes;
}

TEST(OverviewCharts, RedrawingDeletesTheOldAxes)
{
    const QDate first(2024, 1, 1);
    TCategoryTrendChart trend;
    CategoryTrend points;
    for (int i = 0; i < 6; ++i)
        points.points.emplace_back(first.addMonths(i), Money::fromWhole(10 * i));
    trend.fill(points);
    auto before = axesOf(trend.chart());
    // One fill of the trend chart gives two axes.
    ASSERT_EQ(before.size(), 2u);
    trend.fill(points);
    for (const auto &axis : before)
        EXPECT_TRUE(axis.isNull());
    before = axesOf(trend.chart());
    // Filling with no points also deletes the axes of the previous fill.
    trend.fill({});
    for (const auto &axis : before)
        EXPECT_TRUE(axis.isNull());

    TTotalsOverviewPage totals;
    std::vector<TotalsOverviewMonth> months;
    for (int i = 0; i < 12; ++i)
        months.push_back({first.addMonths(i), Money::fromWhole(i), Money::fromWhole(2 * i), Money::fromWhole(-i), Money::fromWhole(i)});
    totals.fill(months);
    before = axesOf(totals.chartView()->chart());
    ASSERT_FALSE(before.empty());
    totals.fill(months);
    for (const auto &axis : before)
        EXPECT_TRUE(axis.isNull());
}

} // namespace
