#pragma once

#include <QDate>
#include <QString>

namespace velmora {

class Table;
struct EventEntryKind;

// The values an event entry screen stores.
struct EventEntryValues {
    QDate date;
    QDate renewal;  // not stored by screens without a renewal field
    qint64 mileage = 0;
    qint64 nextMileage = 0;  // stored by the service screens only
    double cost = 0;
    QString comments;
};

// Whether VELEVENT holds a live event of the vehicle (CODE as stored), type
// and date, looked up through VELEVNT1. The table's cursor is not moved.
bool eventRecorded(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date);

// Appends the event to VELEVENT and a copy of the new row to the type's
// working table, which is left on the copy. VELEVENT's cursor is kept.
void addEvent(Table& velevent, Table& working, const EventEntryKind& kind, const QString& vehicleCode,
              const EventEntryValues& values);

// Overwrites the vehicle's event of the kind's type dated loadedDate with
// the values, then copies the updated row over the working table's record
// workingRecno. Returns false, writing nothing, when VELEVENT no longer
// holds that event. VELEVENT's cursor is kept.
bool updateEvent(Table& velevent, Table& working, qint64 workingRecno, const EventEntryKind& kind,
                 const QString& vehicleCode, const QDate& loadedDate, const EventEntryValues& values);

}  // namespace velmora
