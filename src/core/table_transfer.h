#pragma once

// Whole tables moved as they are kept between table files (SQLite, one
// file per table) and a schema on a server: the structure, every record
// with its record number and deleted mark, and each value as stored. For
// moving a whole register from one kind of location to the other; the
// engines' own copies take live records only.

#include <QString>
#include <QStringList>

#include <memory>

#include "table_location.h"

namespace velmora {

namespace pg_sql {
class Connection;
class Transaction;
}  // namespace pg_sql

namespace table_transfer {

// A table's records: live and deleted.
struct Counts {
    qint64 live = 0;
    qint64 deleted = 0;
};

// The tables of a server schema read in one consistent state: the lock of
// each table named, and of the schema's catalogue, is taken first in ACCESS
// SHARE mode (writers go on; only a drop or a change of structure waits),
// then everything is read in one REPEATABLE READ read-only transaction.
// Names are those the tables are kept under on the server (a container as
// <NAME>.DBC). Failures raise TableError.
class ServerSnapshot {
public:
    ServerSnapshot(const TableLocation& where, const QStringList& names);
    ~ServerSnapshot();
    ServerSnapshot(const ServerSnapshot&) = delete;
    ServerSnapshot& operator=(const ServerSnapshot&) = delete;

    // The names given that the schema holds, letter case as given.
    const QStringList& found() const { return found_; }
    // Writes the table kept under name (one of found()) into a new table
    // file at path, which must not exist: its structure, tags, records,
    // record numbers and deleted marks. A container's file holds the table
    // of its name without .DBC, as the engine of folders keeps it.
    Counts writeFile(const QString& name, const QString& path);

private:
    TableLocation where_;
    std::unique_ptr<pg_sql::Connection> db_;
    std::unique_ptr<pg_sql::Transaction> transaction_;
    QStringList found_;
};

// Tables of a server schema replaced by table files, all in one
// transaction, which nothing outside sees until commit(): destroyed before
// it, every table is left as it was. The schema and its catalogue are made
// when missing. Failures raise TableError.
class ServerReplacement {
public:
    explicit ServerReplacement(const TableLocation& where);
    ~ServerReplacement();
    ServerReplacement(const ServerReplacement&) = delete;
    ServerReplacement& operator=(const ServerReplacement&) = delete;

    // Replaces the table kept under name by the table file at path (or
    // makes it): the file's structure and tags, every record with its
    // number and deleted mark. A table of the same structure keeps its SQL
    // table, its records deleted and written again, so that a reader whose
    // snapshot is older still sees the old records; another is made again.
    // A text the server cannot store (a NUL character, bytes that are not
    // UTF-8) is refused with TableError naming table, field and record.
    Counts replaceWith(const QString& path, const QString& name);
    void commit();

private:
    TableLocation where_;
    std::unique_ptr<pg_sql::Connection> db_;
    std::unique_ptr<pg_sql::Transaction> transaction_;
};

}  // namespace table_transfer
}  // namespace velmora
