#pragma once

// A whole register's tables copied between a folder and a server, both
// ways: the same tables, structures, record numbers and deleted records,
// every value byte for byte.

#include <QString>
#include <QVector>

#include <stdexcept>

#include "register_location.h"

namespace velmora::register_transfer {

// One register table's record counts, live and deleted (the table's name as
// the register knows it, e.g. "VELASSET", "Velmora.DBC").
struct TableCounts {
    QString table;
    qint64 live = 0;
    qint64 deleted = 0;
};
bool operator==(const TableCounts&, const TableCounts&);

// Raised when a transfer cannot be done; what() names the table, and for a
// value the server cannot store (NUL byte, invalid UTF-8) the field and
// record number too. Nothing at the target is switched or left half-written.
struct TransferError : std::runtime_error {
    using std::runtime_error::runtime_error;
    QString text;
};

// The register tables of a server register, read in one consistent
// snapshot (every table's lock taken first in ACCESS SHARE mode, then one
// REPEATABLE READ read-only transaction) into SQLite table files in
// `folder`: the same files, names, structures, record numbers and deleted
// records a folder register holds. `folder` must exist and hold no register
// tables. Returns the counts of what was written. A server timeout
// (idle-in-transaction or statement) raises TransferError saying so plainly.
QVector<TableCounts> copyServerToFolder(const RegisterLocation& from, const QString& folder);

// The register table files in `folder` (a folder register's, or an
// extracted archive's) written into the server register's schema in one
// transaction, record numbers and deleted records kept, each table replaced
// when it is already there (inside the one transaction: a concurrent reader
// sees the old tables or the new ones). The schema is created when missing.
// Either every table is replaced or none.
QVector<TableCounts> copyFolderToServer(const QString& folder, const RegisterLocation& to);

// The live and deleted counts of every register table at a location, for
// comparing a copy with its source.
QVector<TableCounts> countRecords(const RegisterLocation& where);

}  // namespace velmora::register_transfer
