#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

#include "csv_reader.h"
#include "import_fields.h"
#include "table.h"

namespace velmora {

// A row of the file that the import leaves out, and why.
struct RefusedRow {
    int row = 0;
    QString reason;
};

// The rows of a file checked for an import: the records to store, each
// with its row number, and the rows refused.
struct ImportCheck {
    struct Accepted {
        int row = 0;
        Record record;
    };
    QVector<Accepted> accepted;
    QVector<RefusedRow> refused;
};

// Checks every row of the file, with its columns filling the fields that
// matching names (one per column, empty to skip it), by the rules of the
// entry screens. A value is read by the field's type: text without the
// blanks around it, in capitals where the entry boxes force them, no longer
// than the field; a date as yyyy-mm-dd or in the register's date order
// (empty: the empty date); a number as digits with a decimal point, commas
// or blanks grouping thousands (in a file separated by semicolons the comma
// is the decimal point and points group thousands, but for a point that
// groups none), no wider than its entry pattern (empty: 0).
//
// Vehicles: the registration is required and may be neither in the
// register nor on an earlier row of the file; then the required fields of
// Add Vehicle. The records hold no code yet (writeVehicles gives it).
//
// Events: the registration must name a vehicle of the register, the type
// must be MOT, TAX, INS, SRV or INC, then the add screen's rules for the
// type (date, renewal, numbers), and no event of that type may be recorded
// for the vehicle on that date, in the register or on an earlier row. The
// records are VELEVENT rows as the add screen writes them.
ImportCheck checkVehicleRows(const CsvTable& file, const QStringList& matching, Table& velasset);
ImportCheck checkEventRows(const CsvTable& file, const QStringList& matching, Table& velasset, const Table& velevent);

// The write failed and wrote nothing: why.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// Appends the accepted vehicles in one transaction of VELASSET, each with
// the next code as Add Vehicle gives it, after testing again that no
// vehicle has its registration (another workstation may have added one
// since the check). Writes all of them or, raising ImportError or
// TableError, none. Returns how many were written.
int writeVehicles(Table& velasset, const ImportCheck& check);

// Appends the accepted events and runs the roll-up of next dates for every
// vehicle that received one; all of it or nothing. The events are written in
// one transaction of VELEVENT, inside which the roll-up writes VELASSET in
// a transaction of its own, so that a failure before the events are kept
// undoes both. Should keeping the events fail after the vehicles' next
// dates were kept, the next dates are written back as they were. An event
// recorded meanwhile, or a vehicle gone meanwhile, fails the whole write.
// Returns how many events were written.
int writeEvents(Table& velasset, Table& velevent, const ImportCheck& check);

}  // namespace velmora
