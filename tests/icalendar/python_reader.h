#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <iosfwd>

#include "ical_calendar.h"

namespace velmora::test {

// What Debian's python3-icalendar, run by Debian's own Python, read in a
// calendar file: an independent reader beside libical.
struct PythonReading {
    QString component;  // the outer component's name
    QString version;
    QString prodId;
    QVector<AllDayEvent> events;  // the alarm: its first one
    QVector<QDateTime> stamps;  // each event's DTSTAMP
    // What is not as an all-day event with one display alarm should be: a
    // start that is not a date, an event that is not one whole day or does
    // not leave the day free, an alarm that is not DISPLAY, whose
    // DESCRIPTION is not the summary, or that is not whole days before.
    QStringList faults;
    QString error;  // the reader's own failure, empty when it read the file
};

PythonReading readWithPython(const QString& path);

}  // namespace velmora::test

namespace velmora {
// An event in failures: its fields.
void PrintTo(const AllDayEvent& event, std::ostream* os);
}  // namespace velmora
