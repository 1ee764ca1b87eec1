#pragma once

#include <QString>

namespace velmora {

class Table;

// GETNEXTASSETNO: the code for a new vehicle: one more than the code of the
// vehicle that comes last in code order (tag VELASS1), right-aligned in ten
// characters with leading blanks; "         1" for an empty register.
// Leaves the table's order and current record as it found them.
QString GETNEXTASSETNO(Table& velasset);

// A code as the register stores it: the number right-aligned in ten.
QString vehicleCodeText(qint64 number);

}  // namespace velmora
