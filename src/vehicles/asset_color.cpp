#include "asset_color.h"

#include <algorithm>
#include <cmath>

#include "date_text.h"
#include "schema.h"
#include "table.h"
#include "text_helpers.h"
#include "urgency.h"

namespace velmora {

AssetColorFields AssetColorFields::of(const Record& vehicle)
{
    AssetColorFields row;
    row.disposed = vehicle.date(schema::field::DISPOSED);
    row.nextMot = vehicle.date(schema::field::NEXTMOT);
    row.nextTax = vehicle.date(schema::field::NEXTTAX);
    row.nextIns = vehicle.date(schema::field::NEXTINS);
    row.nextSrv = vehicle.date(schema::field::NEXTSRV);
    row.mileage = vehicle.number(schema::field::MILEAGE);
    row.nxtMileage = vehicle.number(schema::field::NXTMILEAGE);
    return row;
}

namespace {

struct NextDate {
    const char* name;
    QDate date;
};

QString dueText(const NextDate& next, qint64 days)
{
    const QString when = days < 0    ? QStringLiteral("%1 day%2 ago").arg(-days).arg(days == -1 ? "" : "s")
                         : days == 0 ? QStringLiteral("today")
                                     : QStringLiteral("in %1 day%2").arg(days).arg(days == 1 ? "" : "s");
    return QStringLiteral("%1 due %2, %3").arg(QString::fromLatin1(next.name), dateText(next.date), when);
}

}  // namespace

AssetStatus assetStatus(const AssetColorFields& row, const QDate& today, double warningPeriod, double warningDistance)
{
    if (row.disposed.isValid())
        return {disposedColor, QStringLiteral("Disposed of %1").arg(dateText(row.disposed))};
    const NextDate nextDates[] = {
        {"MOT", row.nextMot}, {"TAX", row.nextTax}, {"Insurance", row.nextIns}, {"Service", row.nextSrv}};
    // The first next date at least as urgent as asked.
    const auto firstDate = [&](Urgency atLeast) -> QString {
        for (const NextDate& next : nextDates) {
            if (dateUrgency(next.date, today, warningPeriod) >= atLeast)
                return dueText(next, today.daysTo(next.date));
        }
        return {};
    };
    const Urgency byMileage = mileageUrgency(row.mileage, row.nxtMileage, warningDistance);
    const QString mileage = groupedNumber(row.mileage);
    const QString service = groupedNumber(row.nxtMileage);
    if (QString overdue = firstDate(Urgency::Overdue); !overdue.isEmpty())
        return {overdueColor, overdue};
    if (byMileage == Urgency::Overdue)
        return {overdueColor, QStringLiteral("Mileage %1 past next service at %2").arg(mileage, service)};
    if (QString due = firstDate(Urgency::Due); !due.isEmpty())
        return {dueColor, due};
    if (byMileage == Urgency::Due)
        return {dueColor, QStringLiteral("Mileage %1 within %2 of next service at %3")
                              .arg(mileage, groupedNumber(warningDistance), service)};
    return {inOrderColor, {}};
}

QColor urgencyColor(Urgency urgency)
{
    switch (urgency) {
    case Urgency::Overdue:
        return overdueColor;
    case Urgency::Due:
        return dueColor;
    case Urgency::InOrder:
        break;
    }
    return inOrderColor;
}

QColor ASSETCOLOR(const AssetColorFields& row, const QDate& today, double warningPeriod, double warningDistance)
{
    return assetStatus(row, today, warningPeriod, warningDistance).colour;
}

AssetColorSql assetColorSql(const QDate& today, double warningPeriod, double warningDistance)
{
    using namespace schema::field;
    // Dates are stored as yyyy-mm-dd texts and the empty date as '': a next
    // date d with today.daysTo(d) < period is one before today plus the
    // period rounded up to whole days, as the texts compare.
    const auto anyDateBefore = [](const char* bound) {
        QStringList tests;
        for (const QString& field : {NEXTMOT, NEXTTAX, NEXTINS, NEXTSRV})
            tests << QStringLiteral("(%1 <> '' AND %1 < %2)").arg(field, QLatin1String(bound));
        return tests.join(QStringLiteral(" OR "));
    };
    const QString expression =
        QStringLiteral(
            "CASE WHEN %1 <> '' THEN %2 WHEN %3 OR %4 > %5 THEN %6 WHEN %7 OR %4 > %5 - ?3 THEN %8 ELSE %9 END")
            .arg(DISPOSED)
            .arg(int(AssetStatusKind::Disposed))
            .arg(anyDateBefore("?1"), MILEAGE, NXTMILEAGE)
            .arg(int(AssetStatusKind::Overdue))
            .arg(anyDateBefore("?2"))
            .arg(int(AssetStatusKind::Due))
            .arg(int(AssetStatusKind::InOrder));
    // Kept within dates a four-digit year can write.
    const qint64 days = qint64(std::clamp(std::ceil(warningPeriod), -1e6, 1e6));
    return {expression, {today.toString(Qt::ISODate), today.addDays(days).toString(Qt::ISODate), warningDistance}};
}

}  // namespace velmora
