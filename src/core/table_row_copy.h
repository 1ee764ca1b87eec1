#pragma once

// Copies between tables of any two engines, record by record through the
// engine interface: what an engine does when the other table is not its
// own. The meaning is Table's (appendFrom, refillFrom, appendSelected,
// copyTo); every value passes the target's storage rules again on the way.

#include "table_engine.h"

namespace velmora::table_row_copy {

// Two fields store the same values when type, width and decimals agree; only
// character and numeric fields have a width that the storage rules use.
bool definedAlike(const FieldDef& a, const FieldDef& b);

// What every copy into target from source checks first: target writable,
// neither table inside a transaction, not a table into itself, and each
// field of target that source has defined alike (TableError names it).
void checkCopy(const TableEngine& target, const TableEngine& source);

qint64 appendFrom(TableEngine& target, TableEngine& source, const RecordSelection& selection);
qint64 refillFrom(TableEngine& target, TableEngine& source, const RecordSelection& selection);
qint64 appendSelected(TableEngine& target, TableEngine& source, const QString& tag, const RecordFilter& filter,
                      const KeepGoing& keepGoing);
// The named fields of the live records of source that filter takes, in
// record order, each record read whole and tested here.
QVector<Record> rowsSelected(TableEngine& source, const QStringList& fields, const RecordFilter& filter);
// The live records of source in record order, into a new table of its name
// and structure in destination.
void copyTo(TableEngine& source, const TableLocation& destination);

}  // namespace velmora::table_row_copy
