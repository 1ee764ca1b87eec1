#pragma once

#include <QString>

namespace velmora {

class Table;

// The register number as typed, made fit for a folder-like key: trailing
// blanks removed, each blank, '&', '/', '\', '+' and '.' made '_', then
// padded with blanks or cut to the width of the header's number field.
QString cleanRegisterNumber(const QString& typed);

// True when VELPM holds the row of the designator and code. Leaves the
// table's order and current record alone.
bool hasSystemCode(const Table& velpm, const QString& designator, const QString& code);

// The non-working weekdays in force for the register: the -I option's days
// when given, else code "-2", else Saturday and Sunday.
QString nonWorkingDaysInForce(Table& velpm);

// The warning period and distance in force for a stored number: below 1
// they fall back to 14 days and 1000 miles.
int warningPeriodFrom(double stored);
int warningDistanceFrom(double stored);
// A number as the system codes store it: right-aligned in ten characters.
QString systemCodeNumber(int number);

// True when the register's date order (code "DT") is month/day/year.
bool registerUsesUsDates(Table& velpm);

}  // namespace velmora
