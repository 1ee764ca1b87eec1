#pragma once

// The one wrapper of libpq, the PostgreSQL client library. Only the
// PostgreSQL table engine (and tests preparing a server) use it; its header
// names libpq's types without including libpq's own header.
//
// A connection keeps session state (advisory locks, prepared statements,
// the settings below), so it must reach the server directly or through a
// session-mode pooler: a transaction-mode pooler cannot be used.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <source_location>
#include <string>
#include <unordered_map>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace velmora::pg_sql {

// The rows of one statement; owns libpq's result.
class Result {
public:
    explicit Result(PGresult* result = nullptr) : result_(result) {}
    ~Result();
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    // No result, or a failed statement (or one not run after a failure).
    bool failed() const;
    int rows() const;
    int columns() const;
    // The type (its object id, as in pg_type) of a column.
    unsigned type(int column) const;
    // Rows an INSERT, UPDATE or DELETE touched.
    qint64 affected() const;
    QByteArray status() const;  // the command's tag: "INSERT 0 1", "ROLLBACK"
    bool isNull(int row, int column) const;
    const char* raw(int row, int column) const;
    int length(int row, int column) const;
    QString text(int row, int column) const;
    qint64 integer(int row, int column) const;
    double real(int row, int column) const;
    bool logical(int row, int column) const;  // boolean column
    QByteArray bytes(int row, int column) const;  // bytea column

private:
    friend class Connection;
    PGresult* result_;
};

// A statement with its parameters, for a batch.
struct Statement {
    std::string sql;
    QVector<QVariant> parameters;
};

// What libpq reads from a connection text, without connecting: why it
// cannot be read (empty when it can), and whether it gives a password.
struct ConnectionText {
    QString problem;
    bool password = false;
};
ConnectionText readConnectionText(const QString& conninfo);

// Seconds a connection may take when its text gives no connect_timeout.
inline constexpr int defaultConnectTimeout = 10;

// One server connection with its prepared statements. Every failure raises
// TableError naming the connection's table. At connection it sets the
// session up: UTF8 client encoding (a database in another encoding is
// refused), lock_timeout, no statement or idle timeouts, and TCP keepalives
// and a user timeout on both ends so that a peer whose machine dies is let
// go (with its locks) within a minute. The text's own connect_timeout and
// application_name are kept; without them defaults apply. A server that
// cannot be reached raises TableError naming it and why. A search path given
// (an SQL list of schemas) is the session's from its start, set with the
// rest rather than by a statement of its own; so is a read-only session.
class Connection {
public:
    Connection(const QString& conninfo, QString table, const QString& searchPath = {}, bool readOnly = false);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setTable(const QString& table) { table_ = table; }
    const QString& table() const { return table_; }

    // Runs statements without parameters (several, joined by ';', go in one
    // round trip); the last one's rows.
    Result exec(const QString& sql);
    // Runs sql with parameters, prepared once (in the same round trip as its
    // first run) and kept. Parameters: QString
    // text, integers, double, bool, QByteArray (bytea), anything invalid
    // NULL. Inside a transaction a guarded statement runs under a savepoint
    // in the same round trip, so that its failure leaves the transaction
    // usable for a caller that goes on.
    Result run(const std::string& sql, const QVector<QVariant>& parameters, bool guarded = false);

    // Runs statements as run() does (each prepared once and kept), all in
    // one round trip; a result each. They run in one implicit transaction:
    // from the first that fails on, each result is failed() and the work of
    // the ones before is undone (session advisory locks excepted).
    std::vector<Result> runAll(const std::vector<Statement>& statements);
    // Raises the error of a failed result of sql.
    [[noreturn]] void raise(Result&& result, const std::string& sql);

    // The columns sql would give (Result::columns() and type(), no rows),
    // without running it or keeping it prepared. Inside a transaction a
    // failure leaves the transaction usable, as for a guarded statement.
    Result describe(const std::string& sql);

    // How the server would run sql (EXPLAIN), its lines joined by "; ";
    // each parameter given as an empty text.
    QString explain(const std::string& sql);

    // Session advisory lock on key, taken without waiting; false when held
    // elsewhere in a conflicting way. They stack: each take is released once.
    bool tryLock(qint64 key, bool exclusive);
    void unlock(qint64 key, bool exclusive);

    int transactionDepth() const { return depth_; }

    // Raises the error of a failed result, or of the connection.
    [[noreturn]] void fail(PGresult* result, const QString& doing = {},
                           std::source_location where = std::source_location::current()) const;

private:
    friend class Transaction;
    Result check(PGresult* result, const QString& doing);
    // Reads the pipeline's sync and leaves pipeline mode.
    void leavePipeline();
    // Raises the error of sql's failed result, first undoing the statement
    // under its savepoint when it ran guarded.
    [[noreturn]] void failStatement(PGresult* failed, const std::string& sql, bool guarded);
    void prepare(const std::string& sql);

    PGconn* conn_ = nullptr;
    QString table_;
    std::unordered_map<std::string, std::string> names_;  // statement -> its name
    int depth_ = 0;
};

// The statement tryLock runs: its one row is true when the lock was taken.
Statement tryLockStatement(qint64 key, bool exclusive);

// The advisory lock key of a name in a schema (a table's, say): by names,
// not object ids, which a pack changes. Letter case of name is ignored.
qint64 lockKey(const QString& schema, const QString& name);

// A unit of work that rolls back unless committed. The outermost one begins
// a transaction and runs first (in the same round trip) what it is given,
// such as the statement taking the table's write lock; nested ones are
// savepoints.
class Transaction {
public:
    explicit Transaction(Connection& connection, const QString& first = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool outermost_;
    bool open_ = true;
};

// An SQL text literal, for the few statements that take no parameters.
QString literal(const QString& text);

// Reads may be kept for the rest of this turn of the event loop: a turn
// ends when control gets back to the event loop. holdThisTurn() answers
// false where turns cannot be told (no application, another thread), else
// makes sure the turn's end is seen; turn() counts them.
bool holdThisTurn();
quint64 turn();

}  // namespace velmora::pg_sql
