#pragma once

#include "app/chart_data.h"

#include <QChartView>
#include <QWidget>

class QCheckBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;

// The chart views of the main window: the totals overview and the expenses pie on the Overview
// tab, and the small trend chart of one category on the Categories tab. Each draws data computed
// by the core (app/chart_data.h); hovering a bar, point or slice shows its value.

class TTotalsOverviewPage : public QWidget
{
    Q_OBJECT
public:
    explicit TTotalsOverviewPage(QWidget *parent = nullptr);
    // Draws the months with the series whose boxes are checked.
    void fill(const std::vector<TotalsOverviewMonth> &months);
    void retranslate();
    QChartView *chartView() const { return m_view; }
    QCheckBox *ckIncomeChart = nullptr;
    QCheckBox *ckExpensesChart = nullptr;
    QCheckBox *ckNetIncomeChart = nullptr;
    QCheckBox *ckRunningTotalChart = nullptr;
    QPushButton *sbPrintOverview = nullptr;

Q_SIGNALS:
    void optionsChanged();

private:
    QChartView *m_view = nullptr;
};

class TExpensesOverviewPage : public QWidget
{
    Q_OBJECT
public:
    explicit TExpensesOverviewPage(QWidget *parent = nullptr);
    void fill(const ExpensesPie &pie);
    void retranslate();
    QChartView *chartView() const { return m_view; }
    PiePeriod period() const;
    bool byGroups() const;
    bool allSlices() const;
    QButtonGroup *rgMonthOrYTD = nullptr;
    QButtonGroup *rgCategoriesOrGroups = nullptr;
    QButtonGroup *rgTop10OrAll = nullptr;
    QPushButton *sbPrintExpensesOverview = nullptr;

Q_SIGNALS:
    void optionsChanged();

private:
    QChartView *m_view = nullptr;
    QGroupBox *m_periodBox = nullptr;
    QGroupBox *m_slicesBox = nullptr;
    QGroupBox *m_limitBox = nullptr;
};

class TCategoryTrendChart : public QChartView
{
    Q_OBJECT
public:
    explicit TCategoryTrendChart(QWidget *parent = nullptr);
    void fill(const CategoryTrend &trend);
};

// Month labels of the charts: the short month name, a comma and the two-digit year.
QString ChartMonthLabel(const QDate &month);
// Prints a chart on the printer's page, scaled to fit and centred.
void PrintChart(QChartView *view, QPrinter *printer);
// The print preview of a chart (modal); the chart is repainted afterwards.
void PreviewChart(QChartView *view, QWidget *parent);
