#pragma once

#include <QString>

namespace velmora::table_keys {

// Table, field and tag names: a letter, then letters, digits or '_'.
bool isValidName(const QString& name);

// Index just past the quoted token ('text' or "name", a doubled quote
// inside it kept) that starts at from; the text's end when it is not closed.
qsizetype pastQuoted(const QString& text, qsizetype from);

// An SQL identifier in double quotes, embedded quotes doubled.
QString quoted(const QString& identifier);

// A key expression made plain SQL: dtos(X) becomes the date's yyyymmdd
// text, eight blanks for the empty date; everything else is kept as written
// (fields, ||, CASE, iif, soundex(), string literals). Throws TableError
// (table, tag) when a dtos( has no closing parenthesis.
QString expandKeyExpression(const QString& table, const QString& tag, const QString& expression);

// The condition that key (plain SQL) begins with parameter ?1: it lies from
// ?1 up to ?1 followed by the highest character there is (U+10FFFF).
QString keyPrefixCondition(const QString& key);

}  // namespace velmora::table_keys
