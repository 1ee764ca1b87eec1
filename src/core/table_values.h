#pragma once

#include <QDate>
#include <QVariant>

#include <optional>

#include "table.h"

namespace velmora::table_values {

// The storage rules of field values, shared by every write and read.
//
// toStored() gives what the file holds for a value: character text padded
// with blanks or cut to the width (in characters), memo text as given,
// numeric rounded to its decimals (qint64 when it has none, else double),
// date text yyyy-MM-dd or "" for the empty date, logical 0 or 1, picture
// bytes. A value that cannot be stored (a number wider than its field, text
// that is not a number or date) raises TableError naming table and field.
QVariant toStored(const QString& table, const FieldDef& field, const QVariant& value);

// The value of a field as the engine hands it out (see table.h, Values),
// from what the file holds.
QVariant fromStored(const FieldDef& field, const QVariant& stored);

// fromStored() of a date field's stored text, given as UTF-8 bytes; none for
// a text with other than ASCII characters (fromStored() decides those).
std::optional<QDate> dateFromStoredText(const char* text, qsizetype size);

// The value of an unset field: blanks, zero, the empty date, false, no bytes.
QVariant blank(const FieldDef& field);

// The largest width and decimals a numeric field may have.
constexpr int maxNumericWidth = 20;

}  // namespace velmora::table_values
