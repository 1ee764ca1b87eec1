#pragma once

// The one wrapper of the SQLite C API. Only the table engine includes it.

#include <sqlite3.h>

#include <QString>
#include <QVariant>

#include "register_lock.h"
#include "table.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace velmora::table_sql {

// One SQLite connection with its cache of prepared statements. Every failure
// raises TableError naming the connection's table.
class Connection {
public:
    Connection(const QString& path, int openFlags, QString table);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setTable(const QString& table) { table_ = table; }
    const QString& table() const { return table_; }
    sqlite3* handle() const { return db_; }

    // Runs statements without parameters or results (DDL, pragmas).
    void exec(const QString& sql);

    // A statement left standing on a row from one call of the engine to the
    // next, so that a walk goes on where it is. It holds a read lock on the
    // file (in the rollback journal other workstations' commits wait for
    // it), so it is reset before any write of this process and when control
    // returns to the event loop, and never kept without one.
    sqlite3_stmt* kept() const { return kept_; }
    void releaseKept();
    // Resets every statement kept in this process.
    static void releaseAllKept();
    // The prepared statement for sql, prepared once and kept.
    sqlite3_stmt* statement(const std::string& sql);
    // Drops every kept statement (before the structure changes).
    void clearStatements();

    // Raises the error of code; it carries the line of the failing call.
    [[noreturn]] void fail(int code, const QString& doing = {},
                           std::source_location where = std::source_location::current()) const;

    int transactionDepth() const { return depth_; }

    // A table shared with other copies: each outermost write transaction
    // passes the write gate of its folder (see WritePass).
    void setSharedIn(const QString& folder) { sharedFolder_ = folder; }

private:
    friend class Transaction;
    friend class Query;
    // Keeps the statement, which stands on a row; false when it cannot be
    // released on return to the event loop (no application, another thread).
    bool keep(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* kept_ = nullptr;
    QString table_;
    QString sharedFolder_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    int depth_ = 0;
};

// One use of a kept statement: bind, step, read; reset when it ends.
class Query {
public:
    Query(Connection& connection, const std::string& sql);
    // Takes up the connection's kept statement where it stands.
    struct Resume {};
    Query(Connection& connection, Resume);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Binds the next parameter: QString text, integers and bool, double,
    // QByteArray blob (never NULL), anything invalid NULL.
    Query& bind(const QVariant& value);
    // Steps to the next row; false when there is none.
    bool next();
    // Steps to the end, for statements that return no rows.
    void run();
    // Leaves the statement standing on its row as the connection's kept
    // statement (see Connection::kept) instead of resetting it; false, and
    // reset as usual, when it cannot be kept.
    bool keep();

    qint64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    QString text(int column) const;
    QByteArray blob(int column) const;
    // The column as its storage class gives it.
    QVariant value(int column) const;
    // The column as the value of field, as table_values::fromStored() makes
    // it of value(column), but read straight from the column: this is on
    // the path of every record read.
    QVariant fieldValue(const FieldDef& field, int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
    int nextParameter_ = 1;
    bool kept_ = false;
};

// A unit of work that rolls back unless committed. The outermost one is
// BEGIN IMMEDIATE (the write lock is taken first, so two writers never
// deadlock); nested ones are savepoints.
class Transaction {
public:
    // Deferred takes the write lock at the first write instead: for a table
    // held exclusively, whose transaction also reads attached files that it
    // must not lock for writing.
    enum class Begin { Immediate, Deferred };
    explicit Transaction(Connection& connection, Begin begin = Begin::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool outermost_;
    bool open_ = true;
    std::optional<WritePass> pass_;  // let go after the transaction ends
};

// Several reads seen as one state of the file, under one lock: a read
// transaction, unless a transaction is already open.
class ReadTogether {
public:
    explicit ReadTogether(Connection& connection);
    ~ReadTogether();
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

private:
    Connection& connection_;
    bool began_;
};

}  // namespace velmora::table_sql
