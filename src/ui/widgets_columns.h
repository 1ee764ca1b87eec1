#pragma once

#include <initializer_list>

class QTableView;

namespace velmora {

// How many rows, from the top, a list's column widths are judged from: a
// list of a whole fleet is never measured row by row.
inline constexpr int columnSampleRows = 200;

// Gives each column of the list the width its caption and its contents
// need, judged from the first columnSampleRows rows, and at most
// maxCharacters average characters wide (longer texts are cut with "...",
// and a stretched last column still takes what is left).
void fitColumnsToContents(QTableView& list, int maxCharacters = 40);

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
