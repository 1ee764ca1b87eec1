#include "event_entry_store.h"

#include <QVector>

#include "event_entry_kinds.h"
#include "table.h"
#include "table_bookmark.h"

namespace velmora {

namespace {

const QString eventTag = QStringLiteral("VELEVNT1");

// The VELEVNT1 key: vehicle code, type, date as yyyymmdd (blanks when empty).
QString eventKey(const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    return vehicleCode + eventType + dtos(date);
}

qint64 findEvent(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    const QVector<Record> found = velevent.rows(eventTag, eventKey(vehicleCode, eventType, date), 1);
    return found.isEmpty() ? 0 : found.front().recno();
}

void setValues(Record& row, const EventEntryKind& kind, const QString& vehicleCode, const EventEntryValues& values)
{
    row.set(QStringLiteral("ASSETNO"), vehicleCode);
    row.set(QStringLiteral("ETYPE"), kind.eventType);
    row.set(QStringLiteral("EDATE"), values.date);
    if (kind.hasRenewal())
        row.set(QStringLiteral("RENEWAL"), values.renewal);
    row.set(QStringLiteral("MILEAGE"), values.mileage);
    if (kind.hasNextMileage())
        row.set(QStringLiteral("NXTMILEAGE"), values.nextMileage);
    row.set(QStringLiteral("COST"), values.cost);
    row.set(QStringLiteral("COMMENTS"), values.comments);
}

}  // namespace

bool eventRecorded(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    return findEvent(velevent, vehicleCode, eventType, date) != 0;
}

qint64 eventRecno(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    return findEvent(velevent, vehicleCode, eventType, date);
}

StoredFields writtenEventFields(const Record& row, const EventEntryKind& kind)
{
    QVector<std::pair<QString, QString>> fields{{QStringLiteral("EDATE"), kind.dateLabel}};
    if (kind.hasRenewal())
        fields.push_back({QStringLiteral("RENEWAL"), kind.renewalLabel});
    fields.push_back({QStringLiteral("MILEAGE"), QStringLiteral("Mileage")});
    if (kind.hasNextMileage())
        fields.push_back({QStringLiteral("NXTMILEAGE"), QStringLiteral("Next Service at Mileage")});
    fields.push_back({QStringLiteral("COST"), QStringLiteral("Total Cost")});
    fields.push_back({QStringLiteral("COMMENTS"), QStringLiteral("Comments")});
    return storedFields(row, fields);
}

std::optional<Record> storedEvent(Table& velevent, qint64 recno)
{
    const TableBookmark kept(velevent);
    if (recno == 0 || !velevent.goRecord(recno))
        return std::nullopt;
    return velevent.record();
}

void addEvent(Table& velevent, Table& working, const EventEntryKind& kind, const QString& vehicleCode,
              const EventEntryValues& values)
{
    Record row = velevent.blankRecord();
    setValues(row, kind, vehicleCode, values);
    Record added;
    {
        const TableBookmark kept(velevent);
        velevent.append(row);
        added = velevent.record();
    }
    working.append(added);
}

bool updateEvent(Table& velevent, Table& working, qint64 workingRecno, qint64 eventRecno, const EventEntryKind& kind,
                 const QString& vehicleCode, const EventEntryValues& values)
{
    if (eventRecno == 0)
        return false;
    Record updated;
    {
        const TableBookmark kept(velevent);
        if (!velevent.goRecord(eventRecno))
            return false;
        Record row = velevent.record();
        setValues(row, kind, vehicleCode, values);
        velevent.replace(row);
        updated = velevent.record();
    }
    if (working.goRecord(workingRecno))
        working.replace(updated);
    return true;
}

}  // namespace velmora
