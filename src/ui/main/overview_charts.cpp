/*
 * Builds the three chart widgets of the main window with Qt Charts and turns core chart data into
 * series. Each fill call clears the chart and rebuilds its series and axes from the data it is
 * given, reading the page's own check boxes or radio buttons to decide what to draw. The option
 * widgets only emit optionsChanged and never redraw anything themselves. Month labels come from
 * ChartMonthLabel and amounts go through chartValue, so tooltips, axes and legends all use the
 * same two-decimal locale text. PrintChart and PreviewChart render any of these views onto a
 * printer page.
 */
#include "ui/main/overview_charts.h"

#include "i18n/translator.h"
#include "ui/main/qt_colors.h"
#include "i18n/date_texts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Looks the text up under the TfmMain context, so the chart pages share the main window's
// translations.
QString text(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

// Uses the default QLocale with exactly two decimals, so 1234.5 shows as "1,234.50" in an English
// locale.
QString amountText(qreal value)
{
    return QLocale().toString(value, 'f', 2);
}

// Divides the exact unit count by Money::Scale, so the value is only rounded here, for drawing.
qreal chartValue(Money m)
{
    // Charts plot in floating point; the amounts themselves stay exact everywhere else.
    return static_cast<qreal>(m.units()) / Money::Scale;
}

// The tooltip appears at the mouse position. With an empty label it shows the amount alone;
// otherwise it shows "label: amount".
void showValue(const QString &label, qreal value)
{
    QToolTip::showText(QCursor::pos(), label.isEmpty() ? amountText(value) : label + QStringLiteral(": ") + amountText(value));
}

// Gives every chart the same look: a white background, no animation and the legend at the bottom.
QChart *newChart()
{
    auto *chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// The view takes the new chart as its own, so callers never delete the chart separately.
QChartView *newView(QWidget *parent, const QString &name)
{
    auto *view = new QChartView(newChart(), parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QRadioButton *addRadio(QGroupBox *box, QButtonGroup *group, int id)
{
    auto *rb = new QRadioButton(box);
    group->addButton(rb, id);
    box->layout()->addWidget(rb);
    return rb;
}

// Makes count radio buttons with ids 0 to count-1 and checks id 0. The caller receives the group
// through the reference. count must be at least 1 because button 0 is dereferenced. The buttons
// get their texts later, in retranslate.
QGroupBox *radioBox(QWidget *parent, QButtonGroup *&group, int count)
{
    auto *box = new QGroupBox(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    group = new QButtonGroup(box);
    for (int i = 0; i < count; ++i)
        addRadio(box, group, i);
    group->button(0)->setChecked(true);
    return box;
}

// The accessible name always equals the visible text, so screen readers follow retranslation.
void setButtonText(QAbstractButton *b, const QString &t)
{
    b->setText(t);
    b->setAccessibleName(t);
}

// Whole amounts on the value axis, unless its steps are smaller than one: an empty year spans
// 0 to 1, and whole numbers would label it "0, 0, 0, 1, 1, 1".
void labelAmounts(QValueAxis *axis)
{
    axis->applyNiceNumbers();
    // tickCount-1 is raised to at least 1 so a single tick cannot divide by zero. For example, 0
    // to 1000 with 5 ticks gives a step of 250 and "%.0f", while 0 to 1 with 5 ticks gives 0.25
    // and "%.1f".
    const qreal step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    axis->setLabelFormat(step >= 1 ? QStringLiteral("%.0f") : step >= 0.1 ? QStringLiteral("%.1f") : QStringLiteral("%.2f"));
}

} // namespace

// One month name longer than six characters switches the labels of every month to the M/yy
// pattern, so all labels on an axis use the same form.
QString ChartMonthLabel(const QDate &month)
{
    // Languages whose short month names are whole words (Arabic "كانون الثاني") would have
    // their labels cut to an ellipsis under the bars; they get the month's number instead.
    const QLocale names = InterfaceLocale();
    for (int m = 1; m <= 12; ++m) {
        if (names.standaloneMonthName(m, QLocale::ShortFormat).size() > 6)
            return DateText(month, QStringLiteral("M/yy"));
    }
    return DateText(month, QStringLiteral("MMM,yy"));
}

// --- totals overview ---

TTotalsOverviewPage::TTotalsOverviewPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    // All four boxes start checked. A click is only forwarded as optionsChanged; fill reads the
    // checked states when it is next called.
    for (QCheckBox **box : {&ckIncomeChart, &ckExpensesChart, &ckNetIncomeChart, &ckRunningTotalChart}) {
        *box = new QCheckBox(this);
        (*box)->setChecked(true);
        bar->addWidget(*box);
        connect(*box, &QCheckBox::clicked, this, &TTotalsOverviewPage::optionsChanged);
    }
    ckIncomeChart->setObjectName(QStringLiteral("ckIncomeChart"));
    ckExpensesChart->setObjectName(QStringLiteral("ckExpensesChart"));
    ckNetIncomeChart->setObjectName(QStringLiteral("ckNetIncomeChart"));
    ckRunningTotalChart->setObjectName(QStringLiteral("ckRunningTotalChart"));
    bar->addStretch(1);
    sbPrintOverview = new QPushButton(this);
    sbPrintOverview->setObjectName(QStringLiteral("sbPrintOverview"));
    bar->addWidget(sbPrintOverview);
    layout->addLayout(bar);
    // The chart's title stays empty until the first fill.
    m_view = newView(this, QStringLiteral("Chart2"));
    m_view->chart()->setTitle(QString());
    layout->addWidget(m_view, 1);
    retranslate();
}

void TTotalsOverviewPage::retranslate()
{
    setButtonText(ckIncomeChart, text(29041));
    setButtonText(ckExpensesChart, text(29126));
    setButtonText(ckNetIncomeChart, text(29098));
    setButtonText(ckRunningTotalChart, text(29109));
    setButtonText(sbPrintOverview, text(29052));
}

void TTotalsOverviewPage::fill(const std::vector<TotalsOverviewMonth> &months)
{
    QChart *chart = m_view->chart();
    // Every call starts from an empty chart, so calling fill twice never stacks old series or
    // axes.
    chart->removeAllSeries();
    // Removing an axis hands it back to the caller instead of deleting it.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(text(29082));

    // There is one label per month, in the same order as months, so bar index i and line point i
    // both refer to labels[i].
    QStringList labels;
    for (const TotalsOverviewMonth &m : months)
        labels << ChartMonthLabel(m.month);
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(labels);
    auto *axisY = new QValueAxis(chart);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    // The pointer to member picks which Money field of each month the set plots, so one lambda
    // serves both the in and the out bars.
    const auto barSet = [&](int textId, TColor color, Money TotalsOverviewMonth::*field) {
        auto *set = new QBarSet(text(textId));
        set->setColor(ToQColor(color));
        set->setBorderColor(Qt::black);
        for (const TotalsOverviewMonth &m : months)
            set->append(chartValue(m.*field));
        // The lambda captures labels by value, so the tooltips keep working after fill returns.
        // labels.value returns an empty string for an index out of range.
        connect(set, &QBarSet::hovered, set, [set, labels](bool on, int index) {
            if (on)
                showValue(set->label() + u' ' + labels.value(index), set->at(index));
        });
        return set;
    };
    auto *bars = new QBarSeries(chart);
    if (ckIncomeChart->isChecked())
        bars->append(barSet(29041, colors::clGreen, &TotalsOverviewMonth::in));
    if (ckExpensesChart->isChecked())
        bars->append(barSet(29126, colors::clRed, &TotalsOverviewMonth::out));
    // The series is added only when at least one bar set exists; otherwise it is deleted, so the
    // chart never holds an empty bar series.
    if (bars->count() > 0) {
        chart->addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
    } else {
        delete bars;
    }

    // Lines over bar categories: point i sits at the centre of category i.
    qreal low = 0;
    qreal high = 0;
    const auto extend = [&](Money TotalsOverviewMonth::*field) {
        for (const TotalsOverviewMonth &m : months) {
            low = std::min(low, chartValue(m.*field));
            high = std::max(high, chartValue(m.*field));
        }
    };
    // Only checked bar fields widen the range. Each line widens it for its own field through the
    // call to extend inside the line lambda.
    if (ckIncomeChart->isChecked())
        extend(&TotalsOverviewMonth::in);
    if (ckExpensesChart->isChecked())
        extend(&TotalsOverviewMonth::out);
    const auto line = [&](int textId, Money TotalsOverviewMonth::*field, const QColor &color) {
        extend(field);
        auto *series = new QLineSeries(chart);
        series->setName(text(textId));
        QPen pen(color);
        pen.setWidth(3);
        series->setPen(pen);
        series->setPointsVisible(true);
        series->setMarkerSize(7);
        for (size_t i = 0; i < months.size(); ++i)
            series->append(static_cast<qreal>(i), chartValue(months[i].*field));
        connect(series, &QLineSeries::hovered, series, [series, labels](const QPointF &p, bool on) {
            if (on)
                showValue(series->name() + u' ' + labels.value(qRound(p.x())), p.y());
        });
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    };
    if (ckNetIncomeChart->isChecked())
        line(29098, &TotalsOverviewMonth::net, QColor(0x1F, 0x5F, 0xBF));
    if (ckRunningTotalChart->isChecked())
        line(29109, &TotalsOverviewMonth::running, QColor(0xE0, 0x80, 0x00));
    // When no box is checked, the chart keeps only its title and the two new axes are removed and
    // deleted again.
    if (chart->series().isEmpty()) {
        // Only the title stays.
        chart->removeAxis(axisX);
        chart->removeAxis(axisY);
        delete axisX;
        delete axisY;
        return;
    }
    // When every plotted value is zero, low and high are both 0 and the range becomes 0 to 1.
    axisY->setRange(low, high > low ? high : low + 1);
    labelAmounts(axisY);
}

// --- expenses pie ---

TExpensesOverviewPage::TExpensesOverviewPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    // The period group gets three buttons; the slices and limit groups get two each.
    m_periodBox = radioBox(this, rgMonthOrYTD, 3);
    m_slicesBox = radioBox(this, rgCategoriesOrGroups, 2);
    m_limitBox = radioBox(this, rgTop10OrAll, 2);
    m_periodBox->setObjectName(QStringLiteral("rgMonthOrYTD"));
    m_slicesBox->setObjectName(QStringLiteral("rgCategoriesOrGroups"));
    m_limitBox->setObjectName(QStringLiteral("rgTop10OrAll"));
    for (QGroupBox *box : {m_periodBox, m_slicesBox, m_limitBox})
        bar->addWidget(box);
    // A click on any button only emits optionsChanged; the chart is redrawn only when fill is
    // called.
    for (QButtonGroup *group : {rgMonthOrYTD, rgCategoriesOrGroups, rgTop10OrAll})
        connect(group, &QButtonGroup::idClicked, this, &TExpensesOverviewPage::optionsChanged);
    bar->addStretch(1);
    sbPrintExpensesOverview = new QPushButton(this);
    sbPrintExpensesOverview->setObjectName(QStringLiteral("sbPrintExpensesOverview"));
    bar->addWidget(sbPrintExpensesOverview);
    layout->addLayout(bar);
    m_view = newView(this, QStringLiteral("PieChartExpenses"));
    layout->addWidget(m_view, 1);
    retranslate();
}

void TExpensesOverviewPage::retranslate()
{
    // There is one row per group, indexed by button id. The zero entries fill the third column of
    // the two-button groups and are never looked up.
    const int texts[][3] = {{29018, 29078, 29094}, {29012, 29035, 0}, {29073, 29008, 0}};
    const QButtonGroup *groups[] = {rgMonthOrYTD, rgCategoriesOrGroups, rgTop10OrAll};
    for (int g = 0; g < 3; ++g)
        for (QAbstractButton *b : groups[g]->buttons())
            setButtonText(b, text(texts[g][groups[g]->id(b)]));
    m_periodBox->setAccessibleName(text(29018));
    m_slicesBox->setAccessibleName(text(29012));
    m_limitBox->setAccessibleName(text(29073));
    setButtonText(sbPrintExpensesOverview, text(29052));
}

PiePeriod TExpensesOverviewPage::period() const
{
    // Button ids 0 to 2 are cast directly to PiePeriod, so the enum's order must match the button
    // order.
    return static_cast<PiePeriod>(rgMonthOrYTD->checkedId());
}

bool TExpensesOverviewPage::byGroups() const
{
    // Id 1 is the second button of its group; id 0 means the first choice.
    return rgCategoriesOrGroups->checkedId() == 1;
}

bool TExpensesOverviewPage::allSlices() const
{
    return rgTop10OrAll->checkedId() == 1;
}

void TExpensesOverviewPage::fill(const ExpensesPie &pie)
{
    QChart *chart = m_view->chart();
    chart->removeAllSeries();
    chart->setTitle(pie.title);
    // Builds one ring. size and hole are fractions of the chart area, and percent decides whether
    // slice labels show percentages or amounts.
    const auto series = [&](const std::vector<PieSlice> &slices, int titleId, qreal size, qreal hole, bool percent) {
        auto *s = new QPieSeries(chart);
        s->setName(text(titleId));
        s->setPieSize(size);
        s->setHoleSize(hole);
        // The total is summed in Money, so the percentages rest on exact units rather than on
        // rounded chart values.
        const Money total = [&] {
            Money t;
            for (const PieSlice &p : slices)
                t += p.value;
            return t;
        }();
        QPieSlice *biggest = nullptr;
        for (const PieSlice &p : slices) {
            const qreal value = chartValue(p.value);
            // For example, slices of 30 and 70 units read "30%" and "70%". When the total is zero,
            // the label shows the amount instead, which avoids dividing by zero.
            const QString share = percent && !total.isZero()
                ? QLocale().toString(100.0 * static_cast<qreal>(p.value.units()) / static_cast<qreal>(total.units()), 'f', 0) + u'%'
                : amountText(value);
            auto *slice = s->append(p.name + QStringLiteral(" ") + share, value);
            const QColor color = ToQColor(p.color);
            slice->setColor(color);
            // White slices, and slices stored as clWindow, get a grey border so they stay visible
            // on the white background; all others get a white border.
            slice->setBorderColor(color == Qt::white || p.color == colors::clWindow ? Qt::gray : Qt::white);
            slice->setLabelVisible(true);
            slice->setLabelArmLengthFactor(0.12);
            const QString name = p.name;
            connect(slice, &QPieSlice::hovered, slice, [name, value](bool on) {
                if (on)
                    showValue(name, value);
            });
            // Only a strictly larger value replaces the current biggest slice, so among equal
            // slices the first one wins. A pie with a single slice is never exploded.
            if (!biggest || value > biggest->value())
                biggest = slice;
        }
        if (biggest && slices.size() > 1)
            biggest->setExploded(true);
        chart->addSeries(s);
        // The legend lists the slices with their values.
        const QList<QLegendMarker *> markers = chart->legend()->markers(s);
        for (qsizetype i = 0; i < markers.size() && i < static_cast<qsizetype>(slices.size()); ++i)
            markers[i]->setLabel(slices[static_cast<size_t>(i)].name + QStringLiteral(": ")
                                 + amountText(chartValue(slices[static_cast<size_t>(i)].value)));
        return s;
    };
    // When an inner ring exists, the outer ring gets a hole of 0.38 and the inner pie has size
    // 0.34, so the inner pie fits inside that hole.
    series(pie.slices, 29126, 0.6, pie.innerRing.empty() ? 0.0 : 0.38, true);
    if (!pie.innerRing.empty()) {
        QPieSeries *inner = series(pie.innerRing, 29041, 0.34, 0.0, false);
        // The inner ring's labels sit inside the slices so they do not cross the outer ring.
        for (QPieSlice *slice : inner->slices())
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
}

// --- category trend ---

TCategoryTrendChart::TCategoryTrendChart(QWidget *parent)
    : QChartView(newChart(), parent)
{
    // The legend is hidden and the margins are small so the chart stays readable in a narrow side
    // panel, down to 50 pixels wide.
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setMargins(QMargins(2, 2, 2, 2));
    setMinimumWidth(50);
}

void TCategoryTrendChart::fill(const CategoryTrend &trend)
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    // An empty trend leaves a cleared chart with no axes.
    if (trend.points.empty())
        return;
    auto *series = new QLineSeries(c);
    QPen pen(ToQColor(trend.color));
    pen.setWidth(3);
    series->setPen(pen);
    series->setPointsVisible(true);
    series->setMarkerSize(7);
    QStringList labels;
    for (size_t i = 0; i < trend.points.size(); ++i) {
        // Each point sits at x = i; its month, taken from first, becomes the label of category i.
        series->append(static_cast<qreal>(i), chartValue(trend.points[i].second));
        labels << ChartMonthLabel(trend.points[i].first);
    }
    connect(series, &QLineSeries::hovered, series, [labels](const QPointF &p, bool on) {
        if (on)
            showValue(labels.value(qRound(p.x())), p.y());
    });
    c->addSeries(series);
    auto *axisX = new QBarCategoryAxis(c);
    axisX->append(labels);
    // Month labels are turned upright so they fit under a narrow chart.
    axisX->setLabelsAngle(-90);
    auto *axisY = new QValueAxis(c);
    c->addAxis(axisX, Qt::AlignBottom);
    c->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    // No range is set here, unlike the totals chart; only the label format is chosen from the
    // axis's ticks.
    labelAmounts(axisY);
}

// --- printing ---

void PrintChart(QChartView *view, QPrinter *printer)
{
    // The chart keeps its on-screen aspect ratio and is centred horizontally at the top of the
    // page. For example, a 400x400 view on a 4000x3000 page becomes 3000x3000 at x offset 500.
    QPainter painter(printer);
    const QRect page = painter.viewport();
    QSize size = view->size();
    // A view that has never been laid out has an empty size, so 800x600 gives the shape instead.
    if (size.isEmpty())
        size = QSize(800, 600);
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - size.width()) / 2, page.y(), size.width(), size.height());
    view->render(&painter, target);
}

void PreviewChart(QChartView *view, QWidget *parent)
{
    // The page is high-resolution and landscape. The preview calls PrintChart whenever it needs a
    // page, and exec blocks until the dialog closes, after which the view is asked to repaint.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, view, [view](QPrinter *p) { PrintChart(view, p); });
    preview.exec();
    view->update();
}
