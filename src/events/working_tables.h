#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "table.h"

namespace velmora {

// The working tables of the current vehicle, in tempdir: TMPMOT, TMPTAX,
// TMPSRV, TMPINC and TMPINS with VELEVENT's structure, TMPUSER with
// VELUSER's. They are display copies; VELEVENT and VELUSER stay the records
// of truth.
const QStringList& workingTableNames();

// The key of a working table's tag, newest date first: the number of days
// from the date to 31/12/2099, right-aligned in 12 characters. Later dates,
// which that number cannot order (it turns negative), still list before
// every earlier date, newest first; the empty date lists last.
QString newestFirstKey(const QString& dateField);

// A working table's structure and its one tag, named after the table.
TableDef workingTableDef(const QString& name);

// Makes the six working tables in tempdir, empty, replacing any left from
// before (tempdir is created when missing), and closes them.
void makeWorkingTables();

// The six working tables, opened exclusively from tempdir, each in the order
// of its tag, while the vehicle screen is open.
class WorkingTables {
public:
    WorkingTables();
    WorkingTables(const WorkingTables&) = delete;
    WorkingTables& operator=(const WorkingTables&) = delete;

    // Throws std::out_of_range for a name that is not a working table. A
    // table whose rows were read from a server but not yet copied in is
    // filled first.
    Table& table(const QString& name) const;
    // The table that lists events of the given type.
    Table& forEventType(const QString& etype) const;

    // Empties all six and copies in the vehicle's live rows: its driver
    // assignments from VELUSER and each of its events from VELEVENT into the
    // table of the event's type. Each table is then on its newest row.
    // From a server the rows are read at once and each table takes its
    // share when it is first asked for: a move shows one tab.
    // vehicleCode is VELASSET's CODE as stored (right-aligned in 10).
    void load(const QString& vehicleCode, const Table& velevent, const Table& veluser);

private:
    // The same for source tables on a server, with one read of each.
    void loadFromServer(const QString& vehicleCode, const Table& velevent, const Table& veluser);

    std::map<QString, std::unique_ptr<Table>> tables_;
    // The rows read from a server that a table has still to take.
    mutable std::map<QString, QVector<Record>> pending_;
};

}  // namespace velmora
