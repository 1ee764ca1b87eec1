/*
 * Shows one tab per entry of overviewCharts, saves the chart in front as a picture and previews
 * the report. The figures are worked out once, in the constructor's initialiser list, before
 * build() draws the charts from them. Tabs, saved pictures and report read that same figures_, so
 * they agree with one another, and a change to the register while the window is open does not
 * reach them. The tabs, views_ and the OverviewChart values share one order, which currentChart()
 * and chartView() rely on when they index.
 */
#include "overview.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "overview_report.h"
#include "program_variables.h"
#include "register_heading.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_display.h"

namespace velmora {

namespace {

// A saved chart picture: laid out as on the screen, 1500 by 870 pixels.
const QSize savedChartSize(1000, 580);
const qreal savedChartScale = 1.5;

// The tabs' captions with their access keys.
QString tabCaption(OverviewChart which)
{
    switch (which) {
    case OverviewChart::Status:
        return QStringLiteral("&Fleet by Status");
    case OverviewChart::Renewals:
        return QStringLiteral("&Renewals by Month");
    case OverviewChart::Costs:
        return QStringLiteral("&Costs by Month");
    }
    return {};
}

// Where the chooser opens: the folder a chart was last saved to when it is
// a folder here, else the document location.
QString pictureFolder()
{
    const QString last = pv().graph_path;
    if (last.startsWith(u'/') && QDir(last).exists())
        return last;
    return pv().doclocation;
}

}  // namespace

OVERVIEW::OVERVIEW(QWidget* parent)
    : Screen(QStringLiteral("OVERVIEW"), QStringLiteral("Overview"), parent),
      figures_(loadOverviewFigures(ui().today()))
{
    build();
    tabs_->setFocus(Qt::OtherFocusReason);
}

void OVERVIEW::build()
{
    message_ = makeMessageLine(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("charts"));
    for (OverviewChart which : overviewCharts) {
        // The view takes ownership of the released chart, and tabs_ owns the view.
        auto* view = new QChartView(overviewChart(which, figures_).release(), tabs_);
        // The file name without its extension serves as object name: "fleet-by-status.png" gives
        // "fleet-by-status".
        view->setObjectName(chartFileName(which).section(u'.', 0, 0));
        view->setRenderHint(QPainter::Antialiasing);
        views_.append(view);
        tabs_->addTab(view, tabCaption(which));
    }

    save_ = makeButton(QStringLiteral("Save Chart"), u'S', this);
    save_->setObjectName(QStringLiteral("saveChart"));
    connect(save_, &QPushButton::clicked, this, &OVERVIEW::saveChart);
    print_ = makeButton(QStringLiteral("Print"), u'P', this);
    print_->setObjectName(QStringLiteral("print"));
    connect(print_, &QPushButton::clicked, this, &OVERVIEW::print);
    quit_ = new CloseButton(this);
    quit_->setObjectName(QStringLiteral("quit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(quit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    setTabOrder(tabs_, save_);
    setTabOrder(save_, print_);
    setTabOrder(print_, quit_);
    resize(1100, 680);
}

// currentIndex() is -1 when no tab is selected; the first chart then stands in, so the index stays
// within the array.
OverviewChart OVERVIEW::currentChart() const { return overviewCharts[std::max(0, tabs_->currentIndex())]; }

void OVERVIEW::saveChart()
{
    const OverviewChart which = currentChart();
    QString path = ui().chooseSaveFile(QStringLiteral("Save Chart as Picture"), pictureFolder() + chartFileName(which),
                                       QStringLiteral("PNG pictures (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // "costs" becomes "costs.png", while "costs.v2" keeps its name. The data is PNG in both cases,
    // because save() is given the format.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    // A second chart is built from figures_, since renderChart() uses up the one it gets; the
    // picture's size thus does not depend on the window's.
    if (!renderChart(overviewChart(which, figures_), savedChartSize, savedChartScale).save(path, "PNG")) {
        ui().message(QStringLiteral("Unable to save the chart as ") + path, QStringLiteral("Problem"), Buttons::Ok,
                     Icon::Exclamation);
        return;
    }
    // Remembered after a successful save, so a folder that failed is not offered next time.
    // absolutePath() drops the final slash: /srv/charts/costs.png is kept as /srv/charts/.
    pv().graph_path = QFileInfo(path).absolutePath() + u'/';
    message_->setText(QStringLiteral("Chart saved as ") + path);
}

void OVERVIEW::print()
{
    // The heading is read afresh at each preview, unlike the figures.
    ui().previewReport(overviewReport(figures_, readRegisterHeading()));
    print_->setFocus(Qt::OtherFocusReason);
}

void showOverview(QWidget* parent)
{
    OVERVIEW screen(parent);
    screen.exec();
}

}  // namespace velmora
