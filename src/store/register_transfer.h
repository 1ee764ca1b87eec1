#pragma once

// A whole register's tables copied between a folder and a server, both
// ways: the same tables, structures, record numbers and deleted records,
// every value byte for byte.

#include <QString>
#include <QVector>

#include <functional>
#include <stdexcept>

#include "register_location.h"

namespace velmora::register_transfer {

// One register table's record counts, live and deleted (the table's name as
// the register knows it, e.g. "VELASSET", "Velmora.DBC").
struct TableCounts {
    QString table;
    qint64 live = 0;
    qint64 deleted = 0;
    friend bool operator==(const TableCounts&, const TableCounts&) = default;
};

// Raised when a transfer cannot be done; what() names the table, and for a
// value the server cannot store (NUL byte, invalid UTF-8) the field and
// record number too. Nothing at the target is switched or left half-written.
struct TransferError : std::runtime_error {
    using std::runtime_error::runtime_error;
    QString text;
};

// Told of each table once it is written (inside the copy: on a server
// before the one transaction commits), for progress and for tests that stop
// a copy there.
using TableCopied = std::function<void(const TableCounts&)>;

// A copy made for a move: the Data Path of the register moved, which the
// copy's mark of an unfinished move names (unfinished_move.h), and whether
// the target holds an unfinished copy of this same move, which is replaced.
struct MoveOf {
    QString source;
    bool replacing = false;
};

// The register tables of a server register, read in one consistent
// snapshot (every table's lock taken first in ACCESS SHARE mode, then one
// REPEATABLE READ read-only transaction) into SQLite table files in
// `folder`: the same files, names, structures, record numbers and deleted
// records a folder register holds. `folder` must exist and hold no register
// tables. Returns the counts of what was written. A server timeout
// (idle-in-transaction or statement) raises TransferError saying so plainly.
// For a move the folder is marked before any table is written, and what an
// unfinished copy of the same move wrote is removed first.
QVector<TableCounts> copyServerToFolder(const RegisterLocation& from, const QString& folder,
                                        const TableCopied& copied = {}, const MoveOf* move = nullptr);

// The register table files in `folder` (a folder register's, or an
// extracted archive's) written into the server register's schema in one
// transaction, record numbers and deleted records kept, each table replaced
// when it is already there (inside the one transaction: a concurrent reader
// sees the old tables or the new ones). The schema is created when missing.
// Either every table is replaced or none. For a move the mark is written in
// the same transaction, and the tables of an unfinished copy of the same
// move that the folder does not hold are dropped in it.
QVector<TableCounts> copyFolderToServer(const QString& folder, const RegisterLocation& to,
                                        const TableCopied& copied = {}, const MoveOf* move = nullptr);

// The live and deleted counts of every register table at a location, for
// comparing a copy with its source.
QVector<TableCounts> countRecords(const RegisterLocation& where);

}  // namespace velmora::register_transfer
