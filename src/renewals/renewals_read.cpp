// Reading the renewals from the open register: the vehicles' stored next
// dates and next mileage, and, for the mileage forecast, the readings of
// the last twelve months, chosen inside the table engine.

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

#include "mileage_forecast.h"
#include "register_tables.h"
#include "renewals.h"
#include "schema.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

namespace {

namespace field = schema::field;

using Readings = QHash<QString, QVector<MileageReading>>;

// Each vehicle's readings (a MILEAGE above 0 on a dated event) of the
// forecast's window, by vehicle code: the engine picks them out of VELEVENT
// in one pass.
Readings recentReadings(const QDate& today)
{
    // The loop below reads the values by position, so this order must stay in step with v[0], v[1]
    // and v[2].
    const QStringList fields{field::ASSETNO, field::EDATE, field::MILEAGE};
    const auto velevent = openRegisterTable(schema::table::VELEVENT);
    const RecordFilter inWindow{{{field::EDATE, FieldTest::Kind::Within, today.addMonths(-kForecastMonths), today},
                                 {field::MILEAGE, FieldTest::Kind::Within, 1, {}}}};
    Readings byVehicle;
    for (const Record& r : velevent->rowsSelected(fields, inWindow)) {
        const QVector<QVariant>& v = r.values();  // in the order of fields
        // Keyed by ASSETNO just as read, without trimming. readRenewals looks it up with CODE,
        // also untrimmed, so trimming only one of them would lose matches where the padding
        // differs.
        byVehicle[v[0].toString()].append({v[1].toDate(), v[2].toDouble()});
    }
    return byVehicle;
}

// The fields read of each vehicle, in this order.
enum VehicleColumn { Code, Regno, Disposed, NextMot, NextTax, NextIns, NextSrv, Mileage, NextMileage };
// The order must match VehicleColumn, whose values index the records read with this list. A field
// added to one needs the same place in the other, or later columns shift.
const QStringList& vehicleFields()
{
    static const QStringList fields{field::CODE,    field::REGNO,   field::DISPOSED, field::NEXTMOT,   field::NEXTTAX,
                                    field::NEXTINS, field::NEXTSRV, field::MILEAGE,  field::NXTMILEAGE};
    return fields;
}

// Pairs a kind of renewal with the vehicle column that holds its date.
struct DateRenewal {
    RenewalType type;
    VehicleColumn column;
};
// Service by mileage is missing here because it has no stored date; readRenewals builds it
// separately.
constexpr std::array<DateRenewal, 4> dateRenewals{{{RenewalType::Mot, NextMot},
                                                   {RenewalType::Tax, NextTax},
                                                   {RenewalType::Insurance, NextIns},
                                                   {RenewalType::Service, NextSrv}}};

// Any valid DISPOSED date takes the vehicle out of service, even one in the future.
bool inService(const QVector<QVariant>& vehicle) { return !vehicle[Disposed].toDate().isValid(); }
bool hasMileageRenewal(const QVector<QVariant>& vehicle) { return vehicle[NextMileage].toDouble() > 0; }

// Every renewal of the vehicles in service that keep says to keep.
template <typename Keep>
QVector<Renewal> readRenewals(const RenewalRules& rules, Keep keep)
{
    auto velasset = openRegisterTable(schema::table::VELASSET);
    const QVector<Record> rows = velasset->rowsWithFields(vehicleFields());
    // The events are read only if some vehicle in service has a next mileage. Otherwise the map
    // stays empty, and the loop below never looks in it.
    const bool anyMileage = std::any_of(rows.begin(), rows.end(), [](const Record& row) {
        return inService(row.values()) && hasMileageRenewal(row.values());
    });
    const Readings readings = anyMileage ? recentReadings(rules.today) : Readings();

    QVector<Renewal> result;
    for (const Record& row : rows) {
        const QVector<QVariant>& v = row.values();
        if (!inService(v))
            continue;
        // Holds what the vehicle's renewals share; each renewal starts as a copy, so no date or
        // mileage carries over from one to the next.
        Renewal vehicle;
        vehicle.code = v[Code].toString();
        vehicle.regno = trimRight(v[Regno].toString());
        for (const DateRenewal& kind : dateRenewals) {
            Renewal renewal = vehicle;
            renewal.type = kind.type;
            renewal.due = v[kind.column].toDate();
            // Empty dates are dropped here, so keep sees a date renewal only with a valid due.
            if (renewal.due.isValid() && keep(renewal))
                result.append(renewal);
        }
        if (hasMileageRenewal(v)) {
            Renewal renewal = vehicle;
            renewal.type = RenewalType::ServiceByMileage;
            renewal.mileage = v[Mileage].toDouble();
            renewal.nextMileage = v[NextMileage].toDouble();
            // A vehicle without readings, or with too few for a pace, keeps an empty forecast and
            // is still offered to keep.
            if (const auto found = readings.constFind(renewal.code); found != readings.constEnd()) {
                if (const auto forecast = forecastMileage(*found, renewal.nextMileage, rules.today))
                    renewal.forecast = forecast->reaches;
            }
            // Unlike the date renewals, this one may reach keep without a date, so each keep has
            // to test when() or the forecast for validity itself.
            if (keep(renewal))
                result.append(renewal);
        }
    }
    // The comparison must stay a strict ordering for std::sort. An empty date goes before a valid
    // one, and two empty dates count as equal and fall through to the registration. Equal
    // registrations follow the declared order of RenewalType, so Mot comes before Tax.
    std::sort(result.begin(), result.end(), [](const Renewal& a, const Renewal& b) {
        const QDate aWhen = a.when();
        const QDate bWhen = b.when();
        if (aWhen != bWhen)
            return !aWhen.isValid() || (bWhen.isValid() && aWhen < bWhen);
        if (a.regno != b.regno)
            return a.regno < b.regno;
        return a.type < b.type;
    });
    return result;
}

// A mileage given that is past the next mileage or within the warning
// distance of it.
bool dueByMileage(const Renewal& renewal, const RenewalRules& rules)
{
    // The test for 0 comes first because mileageUrgency has none. With a next mileage of 10,000
    // and a distance of 1,000, a mileage of 9,600 is due.
    return renewal.mileage > 0 &&
           mileageUrgency(renewal.mileage, renewal.nextMileage, rules.warningDistance) != Urgency::InOrder;
}

}  // namespace

QVector<Renewal> renewalsDueBy(const QDate& last, const RenewalRules& rules)
{
    return readRenewals(rules, [&](const Renewal& renewal) {
        const QDate when = renewal.when();
        // Tested before the date, so a vehicle close to its next mileage is listed even if its
        // forecast is empty or falls after last.
        if (renewal.type == RenewalType::ServiceByMileage && dueByMileage(renewal, rules))
            return true;
        return when.isValid() && when <= last;
    });
}

QVector<Renewal> renewalsDueWithin(int days, const RenewalRules& rules)
{
    // The last day is included: with 14 days, a renewal exactly 14 days ahead is listed, though
    // dateUrgency with a period of 14 still calls it InOrder.
    return renewalsDueBy(rules.today.addDays(days), rules);
}

QVector<Renewal> renewalsFrom(const QDate& from, const RenewalRules& rules)
{
    return readRenewals(rules, [&](const Renewal& renewal) {
        const QDate when = renewal.when();
        // A service by mileage without a forecast is left out here, even when its mileage is
        // already past.
        return when.isValid() && when >= from;
    });
}

QVector<Renewal> mileageForecastsFrom(const QDate& from, const RenewalRules& rules)
{
    return readRenewals(rules, [&](const Renewal& renewal) {
        return renewal.type == RenewalType::ServiceByMileage && renewal.forecast.isValid() && renewal.forecast >= from;
    });
}

bool anyRenewalOverdue(const RenewalRules& rules)
{
    // A date is overdue only before today, so yesterday as the last day finds all of those. The
    // list also holds services merely within the warning distance, which the urgency test below
    // filters out.
    const QVector<Renewal> due = renewalsDueBy(rules.today.addDays(-1), rules);
    return std::any_of(due.begin(), due.end(),
                       [&](const Renewal& renewal) { return renewalUrgency(renewal, rules) == Urgency::Overdue; });
}

}  // namespace velmora
