#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class Table;

// The fixed proposals of the two lists of the vehicle entry screens.
const QStringList& powerTypeChoices();
const QStringList& vehicleTypeChoices();

// True when a vehicle (disposed ones included) has exactly this
// registration number: AB12 does not clash with AB12 CDE. Trailing blanks
// do not count; an empty number never clashes. Moves the table's cursor.
bool registrationInUse(Table& velasset, const QString& regno);

}  // namespace velmora
