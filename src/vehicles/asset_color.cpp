#include "asset_color.h"

#include <initializer_list>

#include "table.h"

namespace velmora {

AssetColorFields AssetColorFields::of(const Record& vehicle)
{
    AssetColorFields row;
    row.disposed = vehicle.date(QStringLiteral("DISPOSED"));
    row.nextMot = vehicle.date(QStringLiteral("NEXTMOT"));
    row.nextTax = vehicle.date(QStringLiteral("NEXTTAX"));
    row.nextIns = vehicle.date(QStringLiteral("NEXTINS"));
    row.nextSrv = vehicle.date(QStringLiteral("NEXTSRV"));
    row.mileage = vehicle.number(QStringLiteral("MILEAGE"));
    row.nxtMileage = vehicle.number(QStringLiteral("NXTMILEAGE"));
    return row;
}

QColor ASSETCOLOR(const AssetColorFields& row, const QDate& today, double warningPeriod, double warningDistance)
{
    if (row.disposed.isValid())
        return disposedColor;
    const std::initializer_list<QDate> nextDates{row.nextMot, row.nextTax, row.nextIns, row.nextSrv};
    // Days from today to each date, compared strictly.
    const auto anyDateWithin = [&](double days) {
        for (const QDate& next : nextDates) {
            if (next.isValid() && today.daysTo(next) < days)
                return true;
        }
        return false;
    };
    if (anyDateWithin(0) || row.mileage > row.nxtMileage)
        return overdueColor;
    if (anyDateWithin(warningPeriod) || row.mileage > row.nxtMileage - warningDistance)
        return dueColor;
    return inOrderColor;
}

}  // namespace velmora
