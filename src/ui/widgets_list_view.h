#pragma once

#include <QTableView>

namespace velmora {

// A table view for the program's lists: Qt's own, but for its grid, which
// it draws as one-pixel fills where QTableView draws its lines. The raster
// engine draws a line pixel by pixel, and a list's grid lines cost more
// than its text; a fill is a run of pixels. The grid is solid and shown
// or not by setShowGrid (its style is Qt::NoPen, so that the view's own
// lines are nothing, unless the style wants lines along the first row and
// column too: the view then draws its own). Lists here have no spans.
class ListView : public QTableView {
public:
    explicit ListView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGrid(const QRegion& region);
};

}  // namespace velmora
