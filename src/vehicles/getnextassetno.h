#pragma once

#include <QString>

namespace velmora {

class Record;
class Table;

// GETNEXTASSETNO: the code for a new vehicle: one more than the code of the
// vehicle that comes last in code order (tag VELASS1), right-aligned in ten
// characters with leading blanks; "         1" for an empty register.
// Leaves the table's order and current record as it found them.
QString GETNEXTASSETNO(Table& velasset);

// Stores a new vehicle under the next code: the code is taken and the
// vehicle appended in one transaction (part of the caller's when one is
// open), so that workstations adding at once each get a different code.
// Returns the code given.
QString appendWithNextCode(Table& velasset, Record vehicle);

// A code as the register stores it: the number right-aligned in ten.
QString vehicleCodeText(qint64 number);

}  // namespace velmora
