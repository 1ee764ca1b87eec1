#pragma once

#include <QString>

namespace velmora {

// The text without its trailing blanks (fixed-width fields are stored
// padded; most rules compare them without the padding).
QString trimRight(const QString& text);

// The first line of a memo, cut at limit characters (lists show memos so).
QString firstLine(const QString& memo, int limit);

}  // namespace velmora
