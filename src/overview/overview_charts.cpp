/*
 * Turns the overview's figures into stacked bar charts and draws a chart into a picture without
 * showing a window. overviewChart() picks the figures and passes them to statusChart() or
 * monthlyChart(), which both begin with newChart() and finish with attach(). Each works out its
 * highest bar before attaching, because valueAxis() scales the axis from it. The finished chart
 * belongs to the caller, who hands it on to a view or to renderChart().
 */
#include "overview_charts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "asset_color.h"

namespace velmora {

namespace {

// Colours of the series of the monthly charts, in series order.
const QColor seriesColours[] = {QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),
                                QColor(148, 103, 189), QColor(214, 39, 40),  QColor(140, 86, 75)};

std::unique_ptr<QChart> newChart(const QString& title)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    chart->setTitleFont(font);
    // With animations on, a picture drawn straight after building could catch the bars before they
    // reach full height.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(Qt::white);
    return chart;
}

// A value axis from 0 to a round number above the highest bar.
QValueAxis* valueAxis(const QString& title, double highest)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // Ticks at a whole step of 1, 2 or 5 times a power of ten, about five
    // of them, from 0 to the first tick above the highest bar.
    const double rough = std::max(1.0, highest / 5);
    // For a highest bar of 37, rough is 7.4 and power is 1; 1, 2 and 5 are too small, so the step
    // is 10. For 1234, rough is 246.8 and power 100, which gives a step of 500. The floor of 1
    // under rough keeps steps whole and keeps zero away from the logarithm.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double multiple : {1.0, 2.0, 5.0, 10.0}) {
        step = multiple * power;
        if (step >= rough)
            break;
    }
    axis->setMin(0);
    // The extra 5 percent leaves room above the bar: 37 ends at 40, but 40 ends at 50 rather than
    // touching the top. With no amounts at all the axis still runs from 0 to 1.
    axis->setMax(step * std::max(1.0, std::ceil(highest * 1.05 / step)));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

void attach(QChart& chart, QAbstractSeries* series, const QStringList& categories, QValueAxis* values)
{
    // The chart takes ownership of the series and both axes. Each must be added to the chart
    // before attachAxis() can link them, so this order matters.
    chart.addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    // Many months' names stand upright so that each is read whole.
    if (categories.size() > 12)
        axisX->setLabelsAngle(-90);
    chart.addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    chart.addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

}  // namespace

std::unique_ptr<QChart> statusChart(const StatusCounts& counts)
{
    auto chart = newChart(chartTitle(OverviewChart::Status));
    const struct {
        const char* caption;
        qint64 count;
        QColor colour;
    } bars[] = {{"Disposed (grey)", counts.disposed, disposedColor},
                {"Overdue (red)", counts.overdue, overdueColor},
                {"Due soon (yellow)", counts.due, dueColor},
                {"In order (white)", counts.inOrder, inOrderColor}};
    // One set per colour, each with its count in its own category only, so
    // that each bar takes its colour.
    auto* series = new QStackedBarSeries;
    QStringList categories;
    qint64 highest = 0;
    for (const auto& bar : bars) {
        categories << QString::fromLatin1(bar.caption);
        highest = std::max(highest, bar.count);
    }
    // The sets are stacked at each category, so the zeros add no height: the overdue set holds 0,
    // n, 0, 0 and shows as a single red bar at the second place.
    for (int i = 0; i < int(std::size(bars)); ++i) {
        auto* set = new QBarSet(categories[i]);
        for (int c = 0; c < int(std::size(bars)); ++c)
            *set << (c == i ? double(bars[i].count) : 0.0);
        set->setColor(bars[i].colour);
        // A black outline and count: the white bar shows on the white ground.
        set->setPen(QPen(Qt::black, 1));
        set->setLabelColor(Qt::black);
        series->append(set);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    attach(*chart, series, categories, valueAxis(QStringLiteral("Vehicles"), double(highest)));
    // The legend would repeat the captions below the bars, as the sets carry the same names.
    chart->legend()->hide();
    return chart;
}

std::unique_ptr<QChart> monthlyChart(const QString& title, const QString& valueTitle, const MonthlyFigures& figures)
{
    auto chart = newChart(title);
    auto* series = new QStackedBarSeries;
    for (int s = 0; s < figures.series.size(); ++s) {
        auto* set = new QBarSet(figures.series[s]);
        for (double v : figures.values[s])
            *set << v;
        // The colours start again after the sixth series, so a longer list stays within the array
        // but repeats colours.
        set->setColor(seriesColours[s % std::size(seriesColours)]);
        series->append(set);
    }
    QStringList categories;
    double highest = 0;
    // Month names stay English whatever the system's language.
    const QLocale english(QLocale::English);
    for (int m = 0; m < figures.monthCount; ++m) {
        categories << english.toString(figures.month(m), QStringLiteral("MMM yy"));
        // A bar is as high as its series together: 3 MOTs and 4 taxes in a month make 7. Each row
        // must hold monthCount values, as the constructor of MonthlyFigures lays them out.
        double stacked = 0;
        for (const QVector<double>& row : figures.values)
            stacked += row[m];
        highest = std::max(highest, stacked);
    }
    attach(*chart, series, categories, valueAxis(valueTitle, highest));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QString chartTitle(OverviewChart which)
{
    switch (which) {
    case OverviewChart::Status:
        return QStringLiteral("Fleet by Status");
    case OverviewChart::Renewals:
        return QStringLiteral("Renewals Falling Due by Month");
    case OverviewChart::Costs:
        return QStringLiteral("Costs by Month");
    }
    return {};
}

QString chartFileName(OverviewChart which)
{
    // "Renewals Falling Due by Month" becomes "renewals-falling-due-by-month.png", so a new title
    // also changes the file name and the view's object name.
    return chartTitle(which).toLower().replace(u' ', u'-') + QStringLiteral(".png");
}

std::unique_ptr<QChart> overviewChart(OverviewChart which, const OverviewFigures& figures)
{
    switch (which) {
    case OverviewChart::Status:
        // Status leaves the switch for the return below, so the function ends with a chart for a
        // value outside the enum too.
        break;
    case OverviewChart::Renewals:
        return monthlyChart(chartTitle(which), QStringLiteral("Renewals"), figures.renewals);
    case OverviewChart::Costs:
        return monthlyChart(chartTitle(which), QStringLiteral("Cost"), figures.costs);
    }
    return statusChart(figures.status);
}

QImage renderChart(std::unique_ptr<QChart> chart, const QSize& size, qreal scale)
{
    // The view owns the chart from here and deletes it on return, so the caller's chart is used
    // up.
    QChartView view(chart.release());
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    // A view that is not shown gets no resize event to pass on, so the chart is given its size by
    // hand.
    view.chart()->resize(size);
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stretching the layout's rectangle over the larger image does the scaling: 900 by 515 at
    // scale 2 fills 1800 by 1030 pixels with the same layout.
    view.scene()->render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), size));
    return image;
}

}  // namespace velmora
