#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "edit_conflict.h"

namespace velmora {

class Record;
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

// The record number of that event in VELEVENT, 0 when there is none.
qint64 eventRecno(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date);

// The fields an edit screen of the kind writes over an event, with the
// screen's captions, as row holds them.
StoredFields writtenEventFields(const Record& row, const EventEntryKind& kind);

// VELEVENT's live record recno; nothing when it is gone. The cursor is kept.
std::optional<Record> storedEvent(Table& velevent, qint64 recno);

// Puts the values into an event row as the kind's screens store them: the
// vehicle and type, the date, the renewal only for kinds with one, the next
// mileage only for services, mileage, cost and comments.
void setEventValues(Record& row, const EventEntryKind& kind, const QString& vehicleCode,
                    const EventEntryValues& values);

// Appends the event to VELEVENT and a copy of the new row to the type's
// working table, which is left on the copy. VELEVENT's cursor is kept.
void addEvent(Table& velevent, Table& working, const EventEntryKind& kind, const QString& vehicleCode,
              const EventEntryValues& values);

// Overwrites VELEVENT's record eventRecno with the values, then copies the
// updated row over the working table's record workingRecno. Returns false,
// writing nothing, when VELEVENT no longer holds that record. VELEVENT's
// cursor is kept.
bool updateEvent(Table& velevent, Table& working, qint64 workingRecno, qint64 eventRecno, const EventEntryKind& kind,
                 const QString& vehicleCode, const EventEntryValues& values);

}  // namespace velmora
