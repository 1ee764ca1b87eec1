#include "mileage_forecast.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double kDaysPerMonth = 365.25 / 12;

// The readings that show the pace: in the window, in date order, each at
// least the highest before it.
QVector<MileageReading> paceReadings(QVector<MileageReading> readings, const QDate& today)
{
    const QDate from = today.addMonths(-kForecastMonths);
    readings.removeIf([&](const MileageReading& r) {
        return r.mileage <= 0 || !r.date.isValid() || r.date < from || r.date > today;
    });
    std::stable_sort(readings.begin(), readings.end(), [](const MileageReading& a, const MileageReading& b) {
        return a.date != b.date ? a.date < b.date : a.mileage < b.mileage;
    });
    QVector<MileageReading> kept;
    for (const MileageReading& r : readings) {
        if (kept.isEmpty() || r.mileage >= kept.last().mileage)
            kept.append(r);
    }
    return kept;
}

}  // namespace

std::optional<MileageForecast> forecastMileage(QVector<MileageReading> readings, double nextMileage, const QDate& today)
{
    if (nextMileage <= 0)
        return std::nullopt;
    const QVector<MileageReading> kept = paceReadings(std::move(readings), today);
    if (kept.size() < 2)
        return std::nullopt;
    const MileageReading& first = kept.first();
    const MileageReading& last = kept.last();
    const qint64 span = first.date.daysTo(last.date);
    const double run = last.mileage - first.mileage;
    if (span <= 0 || run <= 0)
        return std::nullopt;
    MileageForecast forecast;
    forecast.milesPerMonth = run / span * kDaysPerMonth;
    const auto reached =
        std::find_if(kept.begin(), kept.end(), [&](const MileageReading& r) { return r.mileage >= nextMileage; });
    if (reached != kept.end()) {
        forecast.reaches = reached->date;
    } else {
        // The days at the average pace, worked out in whole miles and days
        // so that an exact pace gives an exact day.
        forecast.reaches = last.date.addDays(qint64(std::ceil((nextMileage - last.mileage) * span / run)));
    }
    return forecast;
}

}  // namespace velmora
