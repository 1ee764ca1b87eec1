#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <stdexcept>

namespace velmora {

// An iCalendar file (RFC 5545) of all-day events, each with an optional
// display alarm some days before it. Written and read with libical; no
// other file includes libical's headers.

struct AllDayEvent {
    QString uid;
    QString summary;
    QDate date;
    int alarmDaysBefore = -1;  // no alarm when negative
    bool operator==(const AllDayEvent&) const = default;
};

struct CalendarFile {
    QString prodId;
    QDateTime stamp;  // DTSTAMP of every event, kept in UTC
    QVector<AllDayEvent> events;
};

// A text that is not a calendar of this shape.
class CalendarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text: a VCALENDAR with VERSION 2.0 and the PRODID, one VEVENT
// per event (DTSTART as a date, DTEND the day after, TRANSP TRANSPARENT,
// DTSTAMP, UID, SUMMARY) with its VALARM
// (ACTION DISPLAY, the summary as its DESCRIPTION, TRIGGER the days before
// the start). Texts are escaped and folded as the format asks; UTF-8.
QByteArray writeCalendar(const CalendarFile& calendar);

// Reads such a text back, events in file order; an event's alarm is its
// first display alarm. Throws CalendarError for text libical cannot parse,
// for another VERSION, and for an event without a UID or a date.
CalendarFile readCalendar(const QByteArray& text);

}  // namespace velmora
