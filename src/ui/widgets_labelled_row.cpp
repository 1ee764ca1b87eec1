/*
 * Places a caption and its box side by side in a grid; entry.box must be set, since its parent is
 * read.
 */
#include "widgets_labelled_row.h"

#include <QGridLayout>
#include <QLabel>

#include "widgets_buttons.h"

namespace velmora {

QLabel* addLabelledRow(QGridLayout* grid, int row, const LabelledRow& entry, int column)
{
    QWidget* buddy = entry.buddy ? entry.buddy : entry.box;
    QLabel* label = makeLabel(entry.caption, entry.key, buddy, entry.box->parentWidget());
    grid->addWidget(label, row, column, entry.captionAlignment);
    // With column 2 and boxColumns 3, the box fills columns 3 to 5.
    grid->addWidget(entry.box, row, column + 1, 1, entry.boxColumns, entry.boxAlignment);
    return label;
}

}  // namespace velmora
