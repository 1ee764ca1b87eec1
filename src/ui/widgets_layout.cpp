/*
 * Small helpers for laying out controls and ordering their Tab stops.
 */
#include "widgets_layout.h"

#include <QHBoxLayout>
#include <QWidget>

namespace velmora {

QHBoxLayout* makeActionRow(QWidget* action, QWidget* close)
{
    // Created without a parent, so the caller must add it to a layout or widget.
    auto* row = new QHBoxLayout;
    row->addWidget(action);
    row->addStretch();
    row->addWidget(close);
    return row;
}

QWidget* makeInlineRow(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return holder;
}

void chainTabOrder(const QVector<QWidget*>& order)
{
    // Links neighbouring pairs; a list of fewer than two changes nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace velmora
