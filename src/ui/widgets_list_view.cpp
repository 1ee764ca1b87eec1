#include "widgets_list_view.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace velmora {

ListView::ListView(QWidget* parent) : QTableView(parent)
{
    // A style that also wants lines along the first row and column keeps
    // the view's own.
    if (!style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, nullptr, this))
        setGridStyle(Qt::NoPen);
}

void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (showGrid() && gridStyle() == Qt::NoPen)
        paintGrid(event->region());
}

void ListView::paintGrid(const QRegion& region)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    const QHeaderView& rows = *verticalHeader();
    const QHeaderView& columns = *horizontalHeader();
    QPainter painter(viewport());
    // The rows' and columns' extent: no line goes beyond.
    const int across = columns.length() - columns.offset() - (rightToLeft ? 0 : 1);
    const int down = rows.length() - rows.offset() - 1;
    // Area by area as the view paints them: below each row across the
    // area, beside each column (on its right, or its left from right to
    // left) down the area, the rows and columns being those it crosses.
    for (QRect area : region) {
        if (rightToLeft)
            area.setLeft(qMax(area.left(), viewport()->width() - across));
        else
            area.setRight(qMin(area.right(), across));
        area.setBottom(qMin(area.bottom(), down));
        if (area.isEmpty())
            continue;
        int top = rows.visualIndexAt(area.top());
        int bottom = rows.visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows.count() - 1;
        if (top == -1 || top > bottom)
            continue;
        int left = columns.visualIndexAt(area.left());
        int right = columns.visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns.count() - 1;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows.logicalIndex(visual);
            if (rows.isSectionHidden(row))
                continue;
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns.logicalIndex(visual);
            if (columns.isSectionHidden(column))
                continue;
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
        }
    }
}

}  // namespace velmora
