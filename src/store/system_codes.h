#pragma once

#include <QString>

namespace velmora {

class Table;

// Access to the register's system codes in VELPM, addressed by designator
// and code. Each leaves VELPM's order as it was, and its current record when
// that was a real record; from end of file VELPM is left on the row sought.

QString GETDESCBYREF(Table& velpm, const QString& designator, const QString& code);
bool GETFLAGBYREF(Table& velpm, const QString& designator, const QString& code);
// Both create the row when it is missing, and return the value as stored.
QString SETDESCBYREF(Table& velpm, const QString& designator, const QString& code, const QString& text);
bool SETFLAGBYREF(Table& velpm, const QString& designator, const QString& code, bool flag);

// The memo COMMENT of a code's row: empty when there is no such row; set,
// the row is created when it is missing.
QString codeComment(Table& velpm, const QString& designator, const QString& code);
void setCodeComment(Table& velpm, const QString& designator, const QString& code, const QString& text);

// Reads a number stored as text: leading blanks ignored, text that is not a
// number reads as 0.
double codeNumber(const QString& text);

}  // namespace velmora
