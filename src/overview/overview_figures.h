#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

class Table;
struct Renewal;

// The fleet counted by status colour, as the vehicle list colours it.
struct StatusCounts {
    qint64 disposed = 0;  // grey
    qint64 overdue = 0;  // red
    qint64 due = 0;  // yellow
    qint64 inOrder = 0;  // white
    bool operator==(const StatusCounts&) const = default;
};

// Amounts per calendar month, in series (one per kind): values[series][month],
// month 0 being firstMonth.
struct MonthlyFigures {
    QDate firstMonth;  // the first day of the first month
    int monthCount = 0;
    QStringList series;
    QVector<QVector<double>> values;

    MonthlyFigures(const QDate& first, int months, const QStringList& seriesNames);
    QDate month(int index) const { return firstMonth.addMonths(index); }
    // The index of the month holding day, -1 outside the span.
    int monthOf(const QDate& day) const;
    double total() const;
};

// The counts the database makes of VELASSET by the colour rule, with
// today and the two thresholds.
StatusCounts fleetByStatus(const Table& velasset, const QDate& today, double warningPeriod, double warningDistance);

// The series of the costs, in order: MOT, tax, services, insurance, and
// incidents (with every event of no other kind, as the vehicle screen
// lists them).
QStringList costSeries();
// The sums of COST the database makes of VELEVENT per month and kind, for
// the 24 months ending with today's month (events dated later in that
// month too).
MonthlyFigures costsByMonth(const Table& velevent, const QDate& today);

// The series of the renewals, in order: MOT, tax, insurance, service by
// date, and service by mileage (forecast).
QStringList renewalSeries();
enum class RenewalSeries { Mot, Tax, Insurance, Service, ServiceByMileage };
// The renewals by date of the vehicles in service falling due from today
// to the end of the twelfth month (today's month the first), counted by the
// database from VELASSET's next dates per month and kind. The series of
// service by mileage is left at 0 (see addMileageForecasts).
MonthlyFigures renewalsByMonth(const Table& velasset, const QDate& today);
// Counts into the series of service by mileage the forecasts among
// renewals (as the renewals library gives them) that fall in the span.
void addMileageForecasts(MonthlyFigures& renewals, const QVector<Renewal>& fromToday);

// Everything the overview shows, of the open register.
struct OverviewFigures {
    QDate today;
    StatusCounts status;
    MonthlyFigures renewals;
    MonthlyFigures costs;
};
// Opens VELASSET and VELEVENT of the open register for shared use and
// works the figures out with the register's warning period and distance,
// the forecasts of service by mileage from the renewals library.
OverviewFigures loadOverviewFigures(const QDate& today);

}  // namespace velmora
