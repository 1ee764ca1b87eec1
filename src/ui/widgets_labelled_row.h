#pragma once

#include <QChar>
#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace velmora {

// One row of a screen's grid: a caption and the box it names.
struct LabelledRow {
    QString caption;
    QWidget* box = nullptr;  // what stands beside the caption
    QChar key = {};  // the caption's access key; none when null
    // What the caption names, when box holds several controls (a box with
    // its picker): box itself when null.
    QWidget* buddy = nullptr;
    Qt::Alignment captionAlignment = {};
    Qt::Alignment boxAlignment = {};
    int boxColumns = 1;  // the grid columns the box spans
};

// Puts the caption in column and the box in the columns after it, on one
// row of grid. The caption is a child of the box's parent; its access key
// (Alt plus key) moves the focus to the box it names.
QLabel* addLabelledRow(QGridLayout* grid, int row, const LabelledRow& entry, int column = 0);

}  // namespace velmora
