/*
 * Derives a vehicle's next due dates and service mileage from its events and brings its VELASSET
 * row into line. HidProcessDates reads the events through VELEVNT1, nextDatesFromEvents reduces
 * them to one set of values, and the fields that differ go back in a single write. A type without
 * events gives an empty date, or mileage 0, which also clears an older stored value; only MOT has
 * a default.
 */
#include "roll_up.h"

#include <memory>

#include "event_types.h"
#include "renewal.h"
#include "schema.h"
#include "table.h"

namespace velmora {

namespace {

// The default next MOT: three years after first registration.
constexpr int firstMotMonths = 36;

}  // namespace

NextDates nextDatesFromEvents(const QDate& firstRegistered, const QVector<Record>& events)
{
    NextDates next;
    // First registration on 29/02/2020 gives 01/03/2023, as the surplus day runs on into March.
    next.nextMot = ADDMONTHS(firstRegistered, firstMotMonths);
    for (const Record& event : events) {
        const QString etype = event.text(schema::field::ETYPE);
        if (etype == motEvent) {
            // Each later event overwrites the earlier one, so an MOT event with an empty renewal
            // also replaces the default.
            next.nextMot = event.date(schema::field::RENEWAL);
        } else if (etype == taxEvent) {
            next.nextTax = event.date(schema::field::RENEWAL);
        } else if (etype == serviceEvent) {
            next.nextSrv = event.date(schema::field::RENEWAL);
            next.nxtMileage = static_cast<qint64>(event.number(schema::field::NXTMILEAGE));
        } else if (etype == insuranceEvent) {
            next.nextIns = event.date(schema::field::RENEWAL);
        }
    }
    return next;
}

QStringList HidProcessDates(Table& velasset, const Table& velevent)
{
    if (velasset.eof())
        return {};
    const Record vehicle = velasset.record();
    if (vehicle.recno() == 0)
        return {};
    // The vehicle code alone is the key prefix, which brings in its events of every type.
    const QVector<Record> events = velevent.rows(schema::tag::VELEVNT1, vehicle.text(schema::field::CODE));
    const NextDates next = nextDatesFromEvents(vehicle.date(schema::field::FIRSTREG), events);

    QVector<FieldDef> fields;
    QVector<QVariant> values;
    // Appends field and value together, so both lists stay aligned by index for the Record built
    // below.
    const auto compare = [&](const QString& field, const QVariant& value, bool differs) {
        if (!differs)
            return;
        fields.append(vehicle.fields().at(vehicle.fieldIndex(field)));
        values.append(value);
    };
    compare(schema::field::NEXTMOT, next.nextMot, vehicle.date(schema::field::NEXTMOT) != next.nextMot);
    compare(schema::field::NEXTTAX, next.nextTax, vehicle.date(schema::field::NEXTTAX) != next.nextTax);
    compare(schema::field::NEXTSRV, next.nextSrv, vehicle.date(schema::field::NEXTSRV) != next.nextSrv);
    compare(schema::field::NXTMILEAGE, next.nxtMileage,
            static_cast<qint64>(vehicle.number(schema::field::NXTMILEAGE)) != next.nxtMileage);
    compare(schema::field::NEXTINS, next.nextIns, vehicle.date(schema::field::NEXTINS) != next.nextIns);
    if (fields.isEmpty())
        return {};

    QStringList written;
    for (const FieldDef& field : fields)
        written.append(field.name);
    // The record carries only the changed fields, under the vehicle's own record number.
    velasset.replace(Record(std::make_shared<const QVector<FieldDef>>(fields), values, vehicle.recno()));
    return written;
}

}  // namespace velmora
