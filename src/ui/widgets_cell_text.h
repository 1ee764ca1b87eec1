#pragma once

#include <QPoint>

class QAbstractItemView;
class QWidget;

namespace velmora {

// The text box through which the edit actions reach a text cell of a list
// (a cell whose value is text), for the shortcut menu: an editable cell
// opens its editor; a read-only cell gets a read-only box over it with its
// whole text selected, gone again once the focus leaves it. The box or
// editor has the focus. Null when the point holds no text cell.
QWidget* openCellTextBox(QAbstractItemView* view, const QPoint& viewportPos);

}  // namespace velmora
