#pragma once

#include <QString>
#include <QVector>

#include <initializer_list>

class QStyle;
class QTableView;

namespace velmora {

// How many rows, from the top, a list's column widths are judged from: a
// list of a whole fleet is never measured row by row.
inline constexpr int columnSampleRows = 200;

// The widths a list's headings need, as measured under one font and style:
// kept by a list that is fitted again for every refill of its rows while
// its captions stay the same, since the style lays a heading out afresh
// each time it is measured.
struct HeadingWidths {
    QVector<int> widths;  // -1 for a column not measured yet
    QString fontKey;
    const QStyle* style = nullptr;
};

// Gives each column of the list the width its caption and its contents
// need, judged from the first columnSampleRows rows, and at most
// maxCharacters average characters wide (longer texts are cut with "...",
// and a stretched last column still takes what is left). With kept, the
// headings are measured once for their font and style and taken from
// there after.
void fitColumnsToContents(QTableView& list, int maxCharacters = 40, HeadingWidths* kept = nullptr);

// As fitColumnsToContents, but a column already wider than its caption
// and contents need keeps its width: for values that came after the
// columns were judged, or the user's widths.
void widenColumnsToContents(QTableView& list, int maxCharacters = 40);

// Widens each of these columns of the list to at least the width of a date
// in the display order, so that a date column judged while its rows held
// no date still shows its dates whole once they come.
void keepDatesWhole(QTableView& list, std::initializer_list<int> columns);

// When the columns together are wider than width, narrows the widest of
// them to one common width, just so far that all fit (never below what
// a column's caption needs), so every column stays in sight.
void shareColumnsWithin(QTableView& list, int width);

}  // namespace velmora
