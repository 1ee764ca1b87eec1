#pragma once

#include <QDate>
#include <QStringList>
#include <QVector>

namespace velmora {

class Record;
class Table;

// A vehicle's next renewal dates and next service mileage.
struct NextDates {
    QDate nextMot;
    QDate nextTax;
    QDate nextSrv;
    qint64 nxtMileage = 0;
    QDate nextIns;

    bool operator==(const NextDates&) const = default;
};

// The next dates that a vehicle's events give: events in VELEVNT1 order
// (by type, then oldest first), so the latest-dated event of a type decides.
// Without MOT events the next MOT is three years after first registration
// (empty without one); types other than MOT, TAX, SRV and INS take no part.
NextDates nextDatesFromEvents(const QDate& firstRegistered, const QVector<Record>& events);

// HidProcessDates: recomputes the next dates of the vehicle at velasset's
// current record from its live events and writes, in one write, only the
// fields that differ: NEXTMOT, NEXTTAX, NEXTSRV, NXTMILEAGE, NEXTINS. When
// nothing differs the row is not written. Returns the fields written, in
// that order. Does nothing at end of file. Neither table's order or current
// record changes.
QStringList HidProcessDates(Table& velasset, const Table& velevent);

}  // namespace velmora
