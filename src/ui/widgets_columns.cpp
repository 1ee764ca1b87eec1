#include "widgets_columns.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <climits>

#include "date_text.h"

namespace velmora {

namespace {

// Each column's width as its caption and its first rows need; with widenOnly
// a column already wider stays as it is. With kept, the headings are
// measured once for their font and style.
void judgeColumns(QTableView& list, int maxCharacters, bool widenOnly, HeadingWidths* kept)
{
    const QAbstractItemModel* model = list.model();
    if (!model)
        return;
    QHeaderView& header = *list.horizontalHeader();
    if (kept && (kept->widths.size() != model->columnCount() || kept->fontKey != header.font().key() ||
                 kept->style != header.style())) {
        kept->widths.fill(-1, model->columnCount());
        kept->fontKey = header.font().key();
        kept->style = header.style();
    }
    const int widest = maxCharacters * list.fontMetrics().averageCharWidth();
    const int rows = qMin(model->rowCount(), columnSampleRows);
    // A little room beyond the text, so that a cell's frame and grid line
    // never make it elide.
    const int room = 2 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 4;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header.isSectionHidden(column))
            continue;
        // The heading is measured once: the style lays its text out each time.
        int heading = kept ? kept->widths.at(column) : -1;
        if (heading < 0)
            heading = header.sectionSizeHint(column);
        if (kept)
            kept->widths[column] = heading;
        int width = heading;
        for (int row = 0; row < rows; ++row)
            width = qMax(width, list.sizeHintForIndex(model->index(row, column)).width() + room);
        width = qBound(header.minimumSectionSize(), width, qMax(widest, heading));
        if (!widenOnly || width > header.sectionSize(column))
            header.resizeSection(column, width);
    }
}

}  // namespace

void fitColumnsToContents(QTableView& list, int maxCharacters, HeadingWidths* kept)
{
    judgeColumns(list, maxCharacters, false, kept);
}

void widenColumnsToContents(QTableView& list, int maxCharacters) { judgeColumns(list, maxCharacters, true, nullptr); }

void keepDatesWhole(QTableView& list, std::initializer_list<int> columns)
{
    QHeaderView& header = *list.horizontalHeader();
    // The widest digits of a date, with a character's room either side.
    const int dateWidth =
        list.fontMetrics().horizontalAdvance(dateText(QDate(2000, 12, 28))) + 2 * list.fontMetrics().averageCharWidth();
    for (const int column : columns)
        header.resizeSection(column, qMax(dateWidth, header.sectionSize(column)));
}

void shareColumnsWithin(QTableView& list, int width)
{
    QHeaderView& header = *list.horizontalHeader();
    QVector<int> sizes;
    for (int i = 0; i < header.count(); ++i)
        sizes.append(header.isSectionHidden(i) ? 0 : header.sectionSize(i));
    const auto total = [&sizes](int cap) {
        int sum = 0;
        for (int size : sizes)
            sum += qMin(size, cap);
        return sum;
    };
    if (sizes.isEmpty() || total(INT_MAX) <= width)
        return;
    // The largest common cap that fits, found by halving.
    int low = 0;
    int high = *std::max_element(sizes.cbegin(), sizes.cend());
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (total(middle) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    for (int i = 0; i < sizes.size(); ++i) {
        if (sizes.at(i) > low)
            header.resizeSection(i, qMax(low, header.sectionSizeHint(i)));
    }
}

}  // namespace velmora
