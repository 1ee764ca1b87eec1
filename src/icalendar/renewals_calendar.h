#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include "ical_calendar.h"
#include "renewals.h"

namespace velmora {

// The renewals as calendar events: one all-day event per renewal that has a
// date of its own (MOT, tax, insurance, service). A service by mileage is
// left out: its date is only an estimate, and it moves with every reading.

// The event's UID, from the register number, the vehicle's code and the
// renewal's type, so that a newer file updates the events a calendar
// program holds instead of doubling them: the same renewal keeps its UID
// when its date moves. Empty for a renewal without an event.
QString renewalEventUid(const QString& registerNumber, const Renewal& renewal);

// The events of the renewals, in their order: the summary says what falls
// due for which registration ("MOT due: AB12 CDE"), the alarm comes
// alarmDaysBefore days before.
QVector<AllDayEvent> renewalEvents(const QVector<Renewal>& renewals, const QString& registerNumber,
                                   int alarmDaysBefore);

// The calendar of the open register's renewals falling due on or after
// from: its vehicles in service, the alarm the register's warning period
// before, stamped with the Ui's clock.
CalendarFile renewalsCalendar(const QDate& from);

}  // namespace velmora
