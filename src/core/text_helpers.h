#pragma once

#include <QString>

namespace velmora {

// The text without its trailing blanks (fixed-width fields are stored
// padded; most rules compare them without the padding).
QString trimRight(const QString& text);

// The first line of a memo, cut at limit characters (lists show memos so).
QString firstLine(const QString& memo, int limit);

// A number with its thousands grouped by commas and the decimals given
// ("12,000", "1,234.50"), as the display patterns show numbers.
QString groupedNumber(double value, int decimals = 0);

// The whole digits of an entry pattern, a '9' for each ("9,999,999.99" has
// seven), and its decimals (two).
int patternDigits(const QString& pattern);
int patternDecimals(const QString& pattern);

}  // namespace velmora
