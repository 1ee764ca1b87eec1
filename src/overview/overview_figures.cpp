/*
 * Lets the database group, count and add up, then places the rows it returns into counters or into
 * grids of series by month. The grids start at zero, so a month or kind without a row needs no
 * handling. loadOverviewFigures() runs the queries and adds the mileage forecasts last, because
 * they go into the grid that renewalsByMonth() has made. The names of the series and the numbers
 * used to index them are kept apart and must stay in the same order.
 */
#include "overview_figures.h"

#include "asset_color.h"
#include "event_types.h"
#include "program_variables.h"
#include "register_tables.h"
#include "renewals.h"
#include "schema.h"
#include "table.h"

namespace velmora {

namespace {

// The month a group of substr(<date>, 1, 7) stands for: its first day.
QDate storedMonth(const QVariant& yearAndMonth)
{
    // "2025-03" gives 1 March 2025. Text that makes no date gives an invalid one, which monthOf()
    // answers with -1.
    return QDate::fromString(yearAndMonth.toString() + QStringLiteral("-01"), Qt::ISODate);
}

}  // namespace

// Any day of the first month will do, as it is moved back to the 1st; month() can then add months
// without being cut short at a month's end.
MonthlyFigures::MonthlyFigures(const QDate& first, int months, const QStringList& seriesNames)
    : firstMonth(first.year(), first.month(), 1), monthCount(months), series(seriesNames),
      values(seriesNames.size(), QVector<double>(months, 0.0))
{
}

int MonthlyFigures::monthOf(const QDate& day) const
{
    if (!day.isValid())
        return -1;
    // Counts calendar months and ignores the day: from November 2024, 3 February 2025 is 1 * 12 +
    // (2 - 11) = 3.
    const int index = (day.year() - firstMonth.year()) * 12 + (day.month() - firstMonth.month());
    return index >= 0 && index < monthCount ? index : -1;
}

double MonthlyFigures::total() const
{
    double sum = 0;
    for (const QVector<double>& row : values) {
        for (double v : row)
            sum += v;
    }
    return sum;
}

StatusCounts fleetByStatus(const Table& velasset, const QDate& today, double warningPeriod, double warningDistance)
{
    // The rule's expression yields the number of an AssetStatusKind, so each returned row is one
    // status with its count.
    const AssetColorSql rule = assetColorSql(today, warningPeriod, warningDistance);
    StatusCounts counts;
    for (const QVariantList& row :
         velasset.summarise({{rule.expression}, {QStringLiteral("COUNT(*)")}, QString(), rule.parameters})) {
        const qint64 n = row[1].toLongLong();
        switch (AssetStatusKind(row[0].toInt())) {
        case AssetStatusKind::Disposed:
            counts.disposed = n;
            break;
        case AssetStatusKind::Overdue:
            counts.overdue = n;
            break;
        case AssetStatusKind::Due:
            counts.due = n;
            break;
        case AssetStatusKind::InOrder:
            counts.inOrder = n;
            break;
        }
    }
    return counts;
}

// The place of each name is the number the CASE in costsByMonth() gives that kind, so the two must
// change together.
QStringList costSeries()
{
    return {QStringLiteral("MOT"), QStringLiteral("Tax"), QStringLiteral("Services"), QStringLiteral("Insurance"),
            QStringLiteral("Incidents")};
}

// Parameters are bound by place: ?1 and ?2 are the first and last day, ?3 to ?6 the event kinds
// that the CASE numbers 0 to 3. Inserting one shifts those after it.
MonthlyFigures costsByMonth(const Table& velevent, const QDate& today)
{
    const int months = 24;
    const QDate thisMonth(today.year(), today.month(), 1);
    // In June 2025 this goes back 23 months to July 2023, so today's month is the 24th.
    MonthlyFigures figures(thisMonth.addMonths(1 - months), months, costSeries());
    const QDate last = thisMonth.addMonths(1).addDays(-1);

    using namespace schema::field;
    // Dates are stored as yyyy-mm-dd: the month is the first seven characters.
    const Summary sums{
        {QStringLiteral("(CAST(substr(%1, 1, 4) AS INTEGER) * 12 + CAST(substr(%1, 6, 2) AS INTEGER)) * 5 + CASE %2 "
                        "WHEN ?3 THEN 0 WHEN ?4 THEN 1 WHEN ?5 THEN 2 WHEN ?6 THEN 3 ELSE 4 END")
             .arg(EDATE, ETYPE)},
        {QStringLiteral("SUM(%1)").arg(COST)},
        QStringLiteral("%1 >= ?1 AND %1 <= ?2").arg(EDATE),
        {figures.firstMonth.toString(Qt::ISODate), last.toString(Qt::ISODate), motEvent, taxEvent, serviceEvent,
         insuranceEvent}};
    // Year, month and kind travel in one number. A tax event of March 2025 has (2025 * 12 + 3) * 5
    // + 1 = 121516; dividing by 5 gives month 24303, and the remainder 1 is Tax. With July 2023 as
    // first month, 24283, it lands at index 20.
    const qint64 first = figures.firstMonth.year() * 12 + figures.firstMonth.month();
    for (const QVariantList& row : velevent.summarise(sums)) {
        const qint64 key = row[0].toLongLong();
        const qint64 month = key / 5 - first;
        // The filter compares dates as text, so a malformed one like 2024-99-01 can pass it; this
        // check keeps it from writing outside the grid.
        if (month >= 0 && month < months)
            figures.values[key % 5][month] = row[1].toDouble();
    }
    return figures;
}

// The names follow the values of RenewalSeries, which serve as indexes into the grid.
QStringList renewalSeries()
{
    return {QStringLiteral("MOT"), QStringLiteral("Tax"), QStringLiteral("Insurance"), QStringLiteral("Service"),
            QStringLiteral("Service by mileage")};
}

MonthlyFigures renewalsByMonth(const Table& velasset, const QDate& today)
{
    const int months = 12;
    // The grid begins on the 1st, but the filter below begins today: on 15 June 2025 it counts
    // from that day to 31 May 2026.
    MonthlyFigures figures(today, months, renewalSeries());
    const QDate last = figures.firstMonth.addMonths(months).addDays(-1);

    using namespace schema::field;
    const QPair<RenewalSeries, QString> dates[] = {{RenewalSeries::Mot, NEXTMOT},
                                                   {RenewalSeries::Tax, NEXTTAX},
                                                   {RenewalSeries::Insurance, NEXTINS},
                                                   {RenewalSeries::Service, NEXTSRV}};
    // One query per date field, so a vehicle with several dates in the span counts once under each
    // kind.
    for (const auto& [series, field] : dates) {
        const Summary counts{{QStringLiteral("substr(%1, 1, 7)").arg(field)},
                             {QStringLiteral("COUNT(*)")},
                             QStringLiteral("%1 = '' AND %2 >= ?1 AND %2 <= ?2").arg(DISPOSED, field),
                             {today.toString(Qt::ISODate), last.toString(Qt::ISODate)}};
        for (const QVariantList& row : velasset.summarise(counts)) {
            const int month = figures.monthOf(storedMonth(row[0]));
            if (month >= 0)
                figures.values[int(series)][month] = row[1].toDouble();
        }
    }
    return figures;
}

// Adds to what the series holds, so a second call on the same figures would count the forecasts
// twice.
void addMileageForecasts(MonthlyFigures& renewals, const QVector<Renewal>& fromToday)
{
    QVector<double>& counts = renewals.values[int(RenewalSeries::ServiceByMileage)];
    for (const Renewal& renewal : fromToday) {
        if (renewal.type != RenewalType::ServiceByMileage)
            continue;
        // A renewal without a valid forecast gets -1 here and is passed over, like one beyond the
        // last month.
        if (const int month = renewals.monthOf(renewal.forecast); month >= 0)
            ++counts[month];
    }
}

OverviewFigures loadOverviewFigures(const QDate& today)
{
    // The status counts and the forecasts take their day and thresholds from one set of rules, so
    // they cannot differ in them.
    const RenewalRules rules{today, pv().warningperiod, pv().warningdistance};
    const auto velasset = openRegisterTable(schema::table::VELASSET);
    const auto velevent = openRegisterTable(schema::table::VELEVENT);
    OverviewFigures figures{today, fleetByStatus(*velasset, today, rules.warningPeriod, rules.warningDistance),
                            renewalsByMonth(*velasset, today), costsByMonth(*velevent, today)};
    addMileageForecasts(figures.renewals, mileageForecastsFrom(today, rules));
    return figures;
}

}  // namespace velmora
