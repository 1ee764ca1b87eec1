#pragma once

#include <QVector>

#include "overview_charts.h"
#include "overview_figures.h"
#include "widgets_screen.h"

class QChartView;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

class CloseButton;

// The Overview: the fleet by status, the renewals falling due in the next
// twelve months and the costs of the last 24 months, each chart on a tab
// of its own (Alt plus the tab's letter). "Save Chart" saves the chart in
// front as a PNG picture, "Print" previews the overview report.
class OVERVIEW : public Screen {
    Q_OBJECT
public:
    // Works the figures out as of today for the open register.
    explicit OVERVIEW(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QChartView* chartView(OverviewChart which) const { return views_[int(which)]; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* printButton() const { return print_; }
    QLineEdit* messageLine() const { return message_; }
    CloseButton* quitButton() const { return quit_; }
    const OverviewFigures& figures() const { return figures_; }
    OverviewChart currentChart() const;

    void saveChart();
    void print();

private:
    void build();

    OverviewFigures figures_;
    QTabWidget* tabs_ = nullptr;
    QVector<QChartView*> views_;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QLineEdit* message_ = nullptr;
    CloseButton* quit_ = nullptr;
};

void showOverview(QWidget* parent);

}  // namespace velmora
