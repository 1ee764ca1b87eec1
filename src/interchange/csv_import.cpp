/*
 * Imports vehicles and events from CSV in two steps, a check and a write. The check reads each row
 * into a record through RowReader, applies the entry rules and sorts the rows into accepted ones
 * and refused ones with a reason. The write takes the accepted records, tests them against the
 * register again, as it may have changed since the check, and appends them in a transaction.
 * Events also change the next dates of their vehicles, so their write spans two tables and can put
 * those dates back. The check functions and the writers move the current position of the vehicle
 * table.
 */
#include "csv_import.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <optional>

#include "date_text.h"
#include "event_entry_kinds.h"
#include "event_entry_rules.h"
#include "event_entry_store.h"
#include "event_types.h"
#include "getnextassetno.h"
#include "roll_up.h"
#include "schema.h"
#include "text_helpers.h"
#include "vehicle_entry_rules.h"

namespace velmora {

namespace {

// Has three outcomes: a valid date, an invalid QDate for empty text, which counts as no date
// given, and nullopt for text that cannot be read.
std::optional<QDate> importedDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (text.isEmpty())
        return QDate();
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return parseDateText(text);
    // Text in this form is settled here: 2024-02-30 matches the pattern but is no real date, so it
    // is refused and not tried in another notation.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Empty text counts as 0, while nullopt means the text is not a number. No sign or exponent is
// accepted, so "-5" and "1e3" are refused.
std::optional<double> importedNumber(QString text, QChar separator)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    static const QRegularExpression pointGroups(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
    text.remove(u' ');
    if (text.isEmpty())
        return 0.0;
    // Where commas separate the fields they may group thousands. Where
    // semicolons do, the comma is the decimal point and points group
    // thousands, but for a point that groups none ("54.85"), which is the
    // decimal point of a file written without the comma.
    if (separator == u';' && (text.contains(u',') || pointGroups.match(text).hasMatch())) {
        // The points must go before the comma becomes one. In a semicolon file "1.234,50" turns
        // into "1234,50" and then "1234.50", and "1.234" into 1234. "54.85" matches no group of
        // three and takes the other branch unchanged. In a comma file "1,234.50" gives 1234.5, but
        // "1.234" stays 1.234.
        text.remove(u'.');
        text.replace(u',', u'.');
    } else {
        text.remove(u',');
    }
    // Also catches what the replacement leaves malformed: "1,2,3" in a semicolon file has become
    // "1.2.3".
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

// A row read into a record of the table: the fields it fills, and the
// columns naming a field the table lacks (the registration of an event).
struct ReadRow {
    Record record;
    QHash<QString, QString> others;
    // Empty when the row could be read. Otherwise the record is filled only up to the column that
    // failed and must not be used.
    QString problem;
};

// Keeps references to the file, the matching and the table, so all three must outlive the reader.
// It builds blank records from the table but writes nothing to it.
class RowReader {
public:
    RowReader(CsvImportKind kind, const CsvTable& file, const QStringList& matching, const Table& table)
        : kind_(kind), file_(file), matching_(matching), table_(table)
    {
    }

    ReadRow read(const CsvTable::Row& row) const
    {
        ReadRow read{table_.blankRecord(), {}, {}};
        // A surplus field has no header to say what it is. A row with fewer fields is accepted,
        // and what it lacks keeps its blank value.
        if (row.fields.size() > file_.header.size()) {
            read.problem = QStringLiteral("The row has more fields than the header row");
            return read;
        }
        for (qsizetype column = 0; column < row.fields.size() && read.problem.isEmpty(); ++column) {
            // The matching gives the field name for a column position. A position past its end
            // yields an empty name, so the column is ignored like an unmatched one.
            const QString name = matching_.value(column);
            const ImportField* field = name.isEmpty() ? nullptr : importField(kind_, name);
            if (!field)
                continue;
            // The table's own fields are set in the record. A known import field that the table
            // lacks, such as the registration in an event file, is kept aside in others for the
            // caller.
            const int index = read.record.fieldIndex(name);
            if (index < 0)
                read.others.insert(name, textOf(*field, row.fields[column]));
            else
                read.problem = setValue(read.record, read.record.fields().at(index), *field, row.fields[column]);
        }
        return read;
    }

private:
    static QString textOf(const ImportField& field, const QString& text)
    {
        return field.upperCase ? text.trimmed().toUpper() : text.trimmed();
    }

    // Puts the text into the record's field; the problem when it cannot.
    QString setValue(Record& record, const FieldDef& def, const ImportField& field, const QString& text) const
    {
        switch (def.type) {
        case FieldType::Character: {
            const QString value = textOf(field, text);
            // Measured after trimming, so blanks around a value do not make it too long. Longer
            // text is refused and not cut.
            if (value.size() > def.width)
                return QStringLiteral("The '%1' is longer than %2 characters").arg(field.caption).arg(def.width);
            record.set(def.name, value);
            return {};
        }
        case FieldType::Memo:
            // Stored untrimmed, unlike the other texts, so that leading blanks and line breaks in
            // a memo survive.
            record.set(def.name, text);
            return {};
        case FieldType::Date: {
            const std::optional<QDate> date = importedDate(text.trimmed());
            if (!date)
                return QStringLiteral("The '%1' is not a date: %2").arg(field.caption, text.trimmed());
            record.set(def.name, *date);
            return {};
        }
        case FieldType::Numeric: {
            const std::optional<double> number = importedNumber(text, file_.separator);
            if (!number)
                return QStringLiteral("The '%1' is not a number: %2").arg(field.caption, text.trimmed());
            // Three digits in the pattern put the limit at 10 to the power 3, so 999 passes and
            // 1000 is refused. A field without a pattern has no limit here.
            if (!field.pattern.isEmpty() && *number >= std::pow(10.0, patternDigits(field.pattern)))
                return QStringLiteral("The '%1' is too large").arg(field.caption);
            record.set(def.name, *number);
            return {};
        }
        // Fields of these types keep their blank value, and no problem is reported.
        case FieldType::Logical:
        case FieldType::Picture:
            break;
        }
        return {};
    }

    CsvImportKind kind_;
    const CsvTable& file_;
    const QStringList& matching_;
    const Table& table_;
};

qint64 whole(double value) { return static_cast<qint64>(std::llround(value)); }

EventEntryValues eventValues(const Record& record)
{
    using namespace schema::field;
    EventEntryValues values;
    values.date = record.date(EDATE);
    values.renewal = record.date(RENEWAL);
    values.mileage = whole(record.number(MILEAGE));
    values.nextMileage = whole(record.number(NXTMILEAGE));
    values.cost = record.number(COST);
    values.comments = record.text(COMMENTS);
    return values;
}

const QStringList& eventTypes()
{
    static const QStringList types{motEvent, taxEvent, insuranceEvent, serviceEvent, incidentEvent};
    return types;
}

// The code of the vehicle with that registration; empty when none has it.
QString vehicleWithRegistration(Table& velasset, const QString& regno)
{
    // The code is read from the record the table stands on, so this relies on registrationInUse
    // leaving velasset at the vehicle it found. Callers must not count on the position they had
    // before.
    return registrationInUse(velasset, regno) ? velasset.record().text(schema::field::CODE) : QString();
}

QString eventKey(const Record& event)
{
    using namespace schema::field;
    // Identifies an event by vehicle, type and date. It is made from a finished event record so
    // that two rows are compared in their stored form, whatever their spelling in the file.
    return event.text(ASSETNO) + event.text(ETYPE) + dtos(event.date(EDATE));
}

// The fields of a vehicle that the roll-up writes.
const QStringList& nextDateFields()
{
    using namespace schema::field;
    static const QStringList fields{NEXTMOT, NEXTTAX, NEXTSRV, NXTMILEAGE, NEXTINS};
    return fields;
}

bool seekVehicle(Table& velasset, const QString& code)
{
    // seek searches the active order, so the code order has to be set first; other calls may have
    // left a different one. On success velasset stands on the vehicle.
    velasset.setOrder(schema::tag::VELASS1);
    return velasset.seek(code);
}

}  // namespace

ImportCheck checkVehicleRows(const CsvTable& file, const QStringList& matching, Table& velasset)
{
    const RowReader reader(CsvImportKind::Vehicles, file, matching, velasset);
    ImportCheck check;
    QHash<QString, int> rowOfRegistration;
    for (const CsvTable::Row& row : file.rows) {
        const ReadRow read = reader.read(row);
        const QString regno = trimRight(read.record.text(schema::field::REGNO));
        QString problem = read.problem;
        // Only accepted rows are remembered, so a registration on a refused row does not block a
        // later row with the same one. An empty registration is not compared with other rows; it
        // goes to the checks below.
        if (problem.isEmpty() && !regno.isEmpty() && rowOfRegistration.contains(regno))
            problem = QStringLiteral("The Reg. No. is also on row %1").arg(rowOfRegistration.value(regno));
        else if (problem.isEmpty()) {
            if (const std::optional<RefusedRegistration> refused = newRegistrationRefused(velasset, regno))
                problem = refused->message;
        }
        if (problem.isEmpty()) {
            // Comes after the registration checks, so a row with several faults reports the
            // registration first. One reason is kept for a row.
            if (const std::optional<MissingVehicleField> missing = missingVehicleField(read.record, true))
                problem = missing->message;
        }
        if (!problem.isEmpty()) {
            check.refused.append({row.number, problem});
            continue;
        }
        rowOfRegistration.insert(regno, row.number);
        check.accepted.append({row.number, read.record});
    }
    return check;
}

ImportCheck checkEventRows(const CsvTable& file, const QStringList& matching, Table& velasset, const Table& velevent)
{
    const RowReader reader(CsvImportKind::Events, file, matching, velevent);
    ImportCheck check;
    QHash<QString, int> rowOfEvent;
    for (const CsvTable::Row& row : file.rows) {
        const ReadRow read = reader.read(row);
        const auto refuse = [&](const QString& problem) { check.refused.append({row.number, problem}); };
        if (!read.problem.isEmpty()) {
            refuse(read.problem);
            continue;
        }
        // The registration comes from others because the event table has no such field; it holds
        // the vehicle's code, which is looked up from the registration below.
        const QString regno = read.others.value(schema::field::REGNO);
        const QString type = trimRight(read.record.text(schema::field::ETYPE));
        if (regno.isEmpty()) {
            refuse(QStringLiteral("You must complete the Reg. No."));
            continue;
        }
        const QString code = vehicleWithRegistration(velasset, regno);
        if (code.isEmpty()) {
            refuse(QStringLiteral("No vehicle has the Reg. No. %1").arg(regno));
            continue;
        }
        if (type.isEmpty() || !eventTypes().contains(type)) {
            refuse(type.isEmpty() ? QStringLiteral("You must complete the 'Type'")
                                  : QStringLiteral("'%1' is not a type of event: MOT, TAX, INS, SRV or INC").arg(type));
            continue;
        }
        // The type is known to be in the list by now, so the lookup of its kind is not made with
        // arbitrary text from the file.
        const EventEntryKind& kind = eventEntryKind(type, true);
        const EventEntryValues values = eventValues(read.record);
        if (const std::optional<EventEntryProblem> problem = eventEntryProblem(kind, values)) {
            refuse(problem->message);
            continue;
        }
        // A new record is filled from the values and the vehicle's code; the one read from the row
        // lacks that code and is dropped.
        Record event = velevent.blankRecord();
        setEventValues(event, kind, code, values);
        const QString key = eventKey(event);
        // Looks for the same event earlier in the file, which the register cannot know of as
        // nothing has been written yet. The register itself is asked next.
        if (rowOfEvent.contains(key)) {
            refuse(QStringLiteral("%1 on row %2").arg(kind.duplicateMessage).arg(rowOfEvent.value(key)));
            continue;
        }
        if (eventRecorded(velevent, code, type, values.date)) {
            refuse(kind.duplicateMessage);
            continue;
        }
        rowOfEvent.insert(key, row.number);
        check.accepted.append({row.number, event});
    }
    return check;
}

int writeVehicles(Table& velasset, const ImportCheck& check)
{
    velasset.inTransaction([&] {
        for (const ImportCheck::Accepted& accepted : check.accepted) {
            // Repeated inside the transaction because another vehicle may have taken the
            // registration since the check. The exception leaves the transaction and names the
            // row.
            if (const auto refused = newRegistrationRefused(velasset, accepted.record.text(schema::field::REGNO)))
                throw ImportError(QStringLiteral("Row %1: %2").arg(accepted.row).arg(refused->message));
            // The code is given here and not during the check, so it follows the codes in the
            // register at the time of writing.
            appendWithNextCode(velasset, accepted.record);
        }
    });
    return static_cast<int>(check.accepted.size());
}

int writeEvents(Table& velasset, Table& velevent, const ImportCheck& check)
{
    using namespace schema::field;
    // The vehicles receiving events, in the order they first do, with their
    // next dates as stored before.
    QStringList vehicles;
    for (const ImportCheck::Accepted& accepted : check.accepted) {
        // Lists a vehicle once however many events it receives, so three events for one vehicle
        // lead to one roll-up.
        if (!vehicles.contains(accepted.record.text(ASSETNO)))
            vehicles.append(accepted.record.text(ASSETNO));
    }
    QVector<Record> before;
    // Set once the inner transaction on the vehicles has ended well. It tells the handler whether
    // the next dates need putting back.
    bool nextDatesKept = false;
    try {
        // The vehicles' transaction runs inside that of the events because the roll-up needs the
        // new events in place. The vehicles are therefore kept first, and a failure when the
        // events' transaction ends comes too late for the inner one to undo them.
        velevent.inTransaction([&] {
            for (const ImportCheck::Accepted& accepted : check.accepted) {
                const Record& event = accepted.record;
                if (eventRecorded(velevent, event.text(ASSETNO), event.text(ETYPE), event.date(EDATE)))
                    throw ImportError(QStringLiteral("Row %1: %2")
                                          .arg(accepted.row)
                                          .arg(eventEntryKind(event.text(ETYPE), true).duplicateMessage));
                velevent.append(event);
            }
            velasset.inTransaction([&] {
                for (const QString& code : vehicles) {
                    // Read before the roll-up changes them, and limited to the fields it writes,
                    // so that a later restore concerns the next dates and not the rest of the
                    // vehicle.
                    const QVector<Record> stored =
                        velasset.rowsWithFields(nextDateFields(), schema::tag::VELASS1, code, 1);
                    // The seek does more than test that the vehicle exists: it places velasset on
                    // the vehicle for the roll-up that follows.
                    if (stored.isEmpty() || !seekVehicle(velasset, code))
                        throw ImportError(QStringLiteral("A vehicle of the file is no longer in the register"));
                    before.append(stored.front());
                    HidProcessDates(velasset, velevent);
                }
            });
            nextDatesKept = true;
        });
    } catch (...) {
        // If the failure came before the inner transaction ended, that transaction deals with its
        // own changes and there is nothing to put back. Otherwise the vehicles are found again by
        // record number and given their earlier next dates.
        if (nextDatesKept) {
            velasset.inTransaction([&] {
                for (const Record& vehicle : before) {
                    if (velasset.goRecord(vehicle.recno()))
                        velasset.replace(vehicle);
                }
            });
        }
        // Passes on the original exception, so the caller learns why the import failed and not
        // merely that the dates were put back.
        throw;
    }
    return static_cast<int>(check.accepted.size());
}

}  // namespace velmora
