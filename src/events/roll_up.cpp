#include "roll_up.h"

#include <memory>

#include "event_types.h"
#include "renewal.h"
#include "table.h"

namespace velmora {

namespace {

const QString renewal = QStringLiteral("RENEWAL");

// The default next MOT: three years after first registration.
constexpr int firstMotMonths = 36;

}  // namespace

NextDates nextDatesFromEvents(const QDate& firstRegistered, const QVector<Record>& events)
{
    NextDates next;
    next.nextMot = ADDMONTHS(firstRegistered, firstMotMonths);
    for (const Record& event : events) {
        const QString etype = event.text(QStringLiteral("ETYPE"));
        if (etype == motEvent) {
            next.nextMot = event.date(renewal);
        } else if (etype == taxEvent) {
            next.nextTax = event.date(renewal);
        } else if (etype == serviceEvent) {
            next.nextSrv = event.date(renewal);
            next.nxtMileage = static_cast<qint64>(event.number(QStringLiteral("NXTMILEAGE")));
        } else if (etype == insuranceEvent) {
            next.nextIns = event.date(renewal);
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
    const QVector<Record> events = velevent.rows(QStringLiteral("VELEVNT1"), vehicle.text(QStringLiteral("CODE")));
    const NextDates next = nextDatesFromEvents(vehicle.date(QStringLiteral("FIRSTREG")), events);

    QVector<FieldDef> fields;
    QVector<QVariant> values;
    const auto compare = [&](const QString& field, const QVariant& value, bool differs) {
        if (!differs)
            return;
        fields.append(vehicle.fields().at(vehicle.fieldIndex(field)));
        values.append(value);
    };
    compare(QStringLiteral("NEXTMOT"), next.nextMot, vehicle.date(QStringLiteral("NEXTMOT")) != next.nextMot);
    compare(QStringLiteral("NEXTTAX"), next.nextTax, vehicle.date(QStringLiteral("NEXTTAX")) != next.nextTax);
    compare(QStringLiteral("NEXTSRV"), next.nextSrv, vehicle.date(QStringLiteral("NEXTSRV")) != next.nextSrv);
    compare(QStringLiteral("NXTMILEAGE"), next.nxtMileage,
            static_cast<qint64>(vehicle.number(QStringLiteral("NXTMILEAGE"))) != next.nxtMileage);
    compare(QStringLiteral("NEXTINS"), next.nextIns, vehicle.date(QStringLiteral("NEXTINS")) != next.nextIns);
    if (fields.isEmpty())
        return {};

    QStringList written;
    for (const FieldDef& field : fields)
        written.append(field.name);
    velasset.replace(Record(std::make_shared<const QVector<FieldDef>>(fields), values, vehicle.recno()));
    return written;
}

}  // namespace velmora
