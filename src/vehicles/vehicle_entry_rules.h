#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

class Record;
class Table;

// The entry patterns of a vehicle's service intervals (two digits) and of
// its mileages.
inline const QString serviceIntervalPattern = QStringLiteral("99");
inline const QString vehicleMileagePattern = QStringLiteral("999999999999");

// The fixed proposals of the two lists of the vehicle entry screens.
const QStringList& powerTypeChoices();
const QStringList& vehicleTypeChoices();

// True when a vehicle (disposed ones included) has exactly this
// registration number: AB12 does not clash with AB12 CDE. Trailing blanks
// do not count; an empty number never clashes. Moves the table's cursor.
bool registrationInUse(Table& velasset, const QString& regno);

// Why a new vehicle's registration is refused, with the title Add Vehicle
// shows it under: an empty number, or one that a vehicle of the register
// already has. Nothing when the number may be added. Moves the table's cursor.
struct RefusedRegistration {
    QString message;
    QString title;
};
std::optional<RefusedRegistration> newRegistrationRefused(Table& velasset, const QString& regno);

// A field that vehicle entry requires, left empty, with the message saying so.
struct MissingVehicleField {
    QString field;
    QString message;
};

// The first required field that the vehicle's values leave empty (blanks
// count as empty), tested in this order: Manufacturer, Model, Power Type,
// Vehicle Type and, when adding, First Registered. Nothing when all are given.
std::optional<MissingVehicleField> missingVehicleField(const Record& values, bool firstRegisteredRequired);

}  // namespace velmora
