#pragma once

#include <QVector>

class QHBoxLayout;
class QWidget;

namespace velmora {

// The foot of a screen: its action button at the left, the close button
// at the right.
QHBoxLayout* makeActionRow(QWidget* action, QWidget* close);

// A holder for controls side by side in one cell of a screen's grid (a box
// with its picker or spelling button): a horizontal layout without margins,
// so the row lines up with the cells above and below.
QWidget* makeInlineRow(QWidget* parent);

// Tab moves through the controls in the order given.
void chainTabOrder(const QVector<QWidget*>& order);

}  // namespace velmora
