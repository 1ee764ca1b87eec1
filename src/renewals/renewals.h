#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "urgency.h"

namespace velmora {

enum class RenewalType { Mot, Tax, Insurance, Service, ServiceByMileage };

// "MOT", "Tax", "Insurance", "Service", "Service by mileage".
QString renewalTypeName(RenewalType type);

// One renewal of one vehicle in service.
struct Renewal {
    QString code;  // the vehicle's CODE as stored
    QString regno;  // without its trailing blanks
    RenewalType type = RenewalType::Mot;
    QDate due;  // the next date; empty for service by mileage
    // Service by mileage: the vehicle's MILEAGE (0: none given), its
    // NXTMILEAGE, and when its readings reach that (empty: not known).
    double mileage = 0;
    double nextMileage = 0;
    QDate forecast;

    // The date the renewal falls on: due, or the forecast; may be empty.
    QDate when() const { return type == RenewalType::ServiceByMileage ? forecast : due; }
};

// What the rules compare with: today and the register's thresholds.
struct RenewalRules {
    QDate today;
    double warningPeriod = 14;
    double warningDistance = 1000;

    // Today by the Ui's clock, the thresholds of the open register (pv()).
    static RenewalRules current();
};

// The renewals of the open register's vehicles in service (no DISPOSED),
// each from the vehicle's stored next dates and next mileage:
// - renewalsDueBy: every renewal due on or before last (overdue ones
//   included); service by mileage when the mileage given is past or within
//   the warning distance of the next mileage, or its forecast is on or
//   before last. A next mileage of 0 is no mileage renewal; a mileage of 0
//   is none given and counts only through the forecast.
// - renewalsFrom: every renewal falling on or after from (a forecast one
//   by its forecast).
// Both sorted by date (renewals without one first), registration, type.
QVector<Renewal> renewalsDueBy(const QDate& last, const RenewalRules& rules);
QVector<Renewal> renewalsDueWithin(int days, const RenewalRules& rules);
QVector<Renewal> renewalsFrom(const QDate& from, const RenewalRules& rules);
// The renewals of service by mileage among those of renewalsFrom: the
// forecasts falling on or after from, sorted alike.
QVector<Renewal> mileageForecastsFrom(const QDate& from, const RenewalRules& rules);

// True when any renewal of a vehicle in service is overdue.
bool anyRenewalOverdue(const RenewalRules& rules);

// The renewal's urgency by the vehicle list's rule: its date against the
// warning period; service by mileage by the mileage given against the
// warning distance, or by its forecast as a date, whichever is more urgent.
Urgency renewalUrgency(const Renewal& renewal, const RenewalRules& rules);

// Why the renewal is listed: "overdue by 9 days", "due today", "due in 16
// days", "mileage 12,000 past 10,000", "service by mileage, expected about
// March 2027", "mileage 9,600, due at 10,000".
QString renewalReason(const Renewal& renewal, const RenewalRules& rules);

}  // namespace velmora
