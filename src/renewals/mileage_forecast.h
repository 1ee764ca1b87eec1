#pragma once

#include <QDate>
#include <QVector>

#include <optional>

namespace velmora {

// A mileage read on a date: an event's MILEAGE (0 is no reading) and EDATE.
struct MileageReading {
    QDate date;
    double mileage = 0;
};

struct MileageForecast {
    double milesPerMonth = 0;
    // When the readings reach the next service mileage: the first reading
    // at or past it, or, ahead of the last reading, at the average pace.
    QDate reaches;
};

// How far back from today readings count for the pace.
inline constexpr int kForecastMonths = 12;

// The forecast from a vehicle's readings, in any order: those dated within
// the twelve months up to today, in date order, a reading lower than one
// before it being left out (a mistyped or reset odometer cannot show the
// pace). Needs two readings on different days and a pace above 0; nothing
// otherwise, and nothing for a next mileage of 0 (no mileage renewal).
std::optional<MileageForecast> forecastMileage(QVector<MileageReading> readings, double nextMileage,
                                               const QDate& today);

}  // namespace velmora
