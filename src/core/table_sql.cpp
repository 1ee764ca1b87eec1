/*
 * Wraps SQLite for the table engine and turns its failure codes into TableError with a readable
 * reason. A Connection caches prepared statements by SQL text; a Query borrows one, binds from the
 * first parameter on, steps and reads, and resets it at its end unless it was kept standing on its
 * row. The set of connections with such a statement and the count of open writes are shared by the
 * whole process, so that a write transaction can first let go of standing reads. Transactions nest
 * through the connection's depth: depth 0 begins a real one, deeper ones are savepoints.
 */
#include "table_sql.h"

#include <QCoreApplication>
#include <QThread>

#include <unordered_set>

#include "table.h"
#include "table_values.h"

namespace velmora::table_sql {

namespace {

// SQLite retries a locked file for up to this long before it answers SQLITE_BUSY; the calling
// thread is blocked meanwhile.
constexpr int busyTimeoutMs = 5000;

// The connections of this process with a kept statement, and whether their
// release on return to the event loop is already on its way.
std::unordered_set<Connection*>& keepers()
{
    static std::unordered_set<Connection*> connections;
    return connections;
}
bool releasePosted = false;
// Outermost write transactions open in this process. While one is open no
// statement is kept: a read lock left standing on another connection to the
// same file would make its commit wait until the busy limit and fail.
int openWrites = 0;

// Extended codes carry the primary code in their low byte, so masking groups them:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
QString reasonFor(int code, sqlite3* db)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("not a table");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("in use by another user, busy too long");
    case SQLITE_FULL:
        return QStringLiteral("disk full");
    case SQLITE_READONLY:
        return QStringLiteral("read-only");
    case SQLITE_CANTOPEN:
        return QStringLiteral("cannot be opened");
    default:
        break;
    }
    // sqlite3_errmsg() tells of the latest call on db, so the reason must be taken before anything
    // else runs on it. Without a connection only the general text for the code is available.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

}  // namespace

Connection::Connection(const QString& path, int openFlags, QString table) : table_(std::move(table))
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, openFlags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle: it holds the message and must be closed
        // here, because the destructor does not run when a constructor throws.
        const QString reason = reasonFor(rc, db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw TableError(table_, QString(), reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

Connection::~Connection()
{
    // sqlite3_close() refuses a connection that still has unfinalized statements, so the cache is
    // emptied first.
    clearStatements();
    sqlite3_close(db_);
}

bool Connection::keep(sqlite3_stmt* statement)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread() || openWrites > 0)
        return false;
    // A connection keeps one statement at a time; the earlier one is reset before its pointer is
    // overwritten.
    if (kept_ && kept_ != statement)
        releaseKept();
    kept_ = statement;
    keepers().insert(this);
    // One queued call serves all the connections in the set. The flag falls again in
    // releaseAllKept(), so the next statement kept after that posts a new call.
    if (!releasePosted) {
        releasePosted = true;
        QMetaObject::invokeMethod(application, &Connection::releaseAllKept, Qt::QueuedConnection);
    }
    return true;
}

void Connection::releaseKept()
{
    if (!kept_)
        return;
    // The reset ends the read; the statement itself stays in the cache, prepared for its next use.
    sqlite3_reset(kept_);
    sqlite3_clear_bindings(kept_);
    kept_ = nullptr;
    keepers().erase(this);
}

void Connection::releaseAllKept()
{
    releasePosted = false;
    // Released one by one: each one leaves the set.
    while (!keepers().empty())
        (*keepers().begin())->releaseKept();
}

void Connection::fail(int code, const QString& doing, std::source_location where) const
{
    // The SQL is added for the general SQLITE_ERROR only, such as a syntax error or an unknown
    // column, where the text helps to find the cause.
    QString reason = reasonFor(code, db_);
    if (!doing.isEmpty() && (code & 0xff) == SQLITE_ERROR)
        reason += QStringLiteral(" (") + doing + u')';
    throw TableError(table_, QString(), reason, where);
}

void Connection::exec(const QString& sql)
{
    // A statement standing on a row of this connection can make a structure change such as DROP
    // TABLE fail as locked.
    releaseKept();
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

sqlite3_stmt* Connection::statement(const std::string& sql)
{
    // The key is the exact SQL text. The cache owns the statement, and the pointer handed out is
    // valid until clearStatements().
    const auto found = statements_.find(sql);
    if (found != statements_.end())
        return found->second;
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT,
                                      &prepared, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(prepared);
        fail(rc, QString::fromStdString(sql));
    }
    // Blank text prepares to null, and anything after the first statement shows in tail: "SELECT
    // 1; SELECT 2" leaves " SELECT 2". Even a space after the semicolon is refused.
    if (!prepared || (tail && *tail)) {
        sqlite3_finalize(prepared);
        throw TableError(table_, QString(), QStringLiteral("not one statement: ") + QString::fromStdString(sql));
    }
    statements_.emplace(sql, prepared);
    return prepared;
}

void Connection::clearStatements()
{
    // Released first, so that kept_ never points at a finalized statement. No Query may be alive
    // here, since each holds a bare pointer into the cache.
    releaseKept();
    for (auto& [sql, prepared] : statements_)
        sqlite3_finalize(prepared);
    statements_.clear();
}

Query::Query(Connection& connection, const std::string& sql)
    : connection_(connection), statement_(connection.statement(sql))
{
    // The same SQL gives the same cached statement, which may still stand on a row. It must be
    // reset before binding, as SQLite refuses to bind to a statement in mid-run.
    if (connection_.kept_ == statement_)
        connection_.releaseKept();
}

// The connection must have a kept statement. Its position and bindings are untouched, so next()
// moves on to the row after the one it stands on.
Query::Query(Connection& connection, Resume) : connection_(connection), statement_(connection.kept_)
{
    // Until kept again, this use ends it.
    connection_.kept_ = nullptr;
    keepers().erase(&connection_);
}

Query::~Query()
{
    // Once kept, the statement is reset by the connection, not by this use.
    if (kept_)
        return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Query::keep()
{
    kept_ = connection_.keep(statement_);
    return kept_;
}

Query& Query::bind(const QVariant& value)
{
    const int index = nextParameter_++;
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        // The length is in bytes, not characters. SQLITE_TRANSIENT makes SQLite copy the text,
        // since utf8 is gone when this block ends.
        rc =
            sqlite3_bind_text(statement_, index, utf8.isEmpty() ? "" : utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(statement_, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(statement_, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(statement_, index, 0)
                             : sqlite3_bind_blob(statement_, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    default:
        // Other valid types are stored as their text form, whose length SQLite finds by the
        // closing NUL.
        rc = value.isValid()
                 ? sqlite3_bind_text(statement_, index, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT)
                 : sqlite3_bind_null(statement_, index);
        break;
    }
    if (rc != SQLITE_OK)
        connection_.fail(rc);
    return *this;
}

bool Query::next()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    connection_.fail(rc, QString::fromUtf8(sqlite3_sql(statement_)));
}

void Query::run()
{
    while (next()) {}
}

QString Query::text(int column) const
{
    // The text is fetched before its length: the first call may convert the value, and the length
    // must be that of the result. A NULL column gives an empty string.
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(chars, sqlite3_column_bytes(statement_, column));
}

QByteArray Query::blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    // Copied, because SQLite's own memory lasts only until the next step or reset.
    return QByteArray(bytes, sqlite3_column_bytes(statement_, column));
}

QVariant Query::value(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return {};
    }
}

// Each case reads directly only when the storage class is the one expected for the field type; any
// other falls through to the general conversion at the end.
QVariant Query::fieldValue(const FieldDef& field, int column) const
{
    // The column is fetched from the statement once and read as a value:
    // each call on the statement takes the connection's mutex, a value's
    // own accessors do not (this connection is only used by one thread).
    sqlite3_value* held = sqlite3_column_value(statement_, column);
    const int type = sqlite3_value_type(held);
    auto utf8 = [&] { return reinterpret_cast<const char*>(sqlite3_value_text(held)); };
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        if (type == SQLITE_TEXT) {
            // Fetched in a line of its own, since the order in which arguments are evaluated is
            // not fixed and the length must be asked for after the text.
            const char* chars = utf8();
            return QVariant(QString::fromUtf8(chars, sqlite3_value_bytes(held)));
        }
        break;
    case FieldType::Numeric:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(sqlite3_value_double(held));
        break;
    case FieldType::Date:
        if (type == SQLITE_TEXT) {
            const char* chars = utf8();
            if (const std::optional<QDate> date = table_values::dateFromStoredText(chars, sqlite3_value_bytes(held)))
                return QVariant(*date);
        }
        break;
    case FieldType::Logical:
        if (type == SQLITE_INTEGER)
            return QVariant(sqlite3_value_int64(held) != 0);
        break;
    case FieldType::Picture:
        if (type == SQLITE_BLOB) {
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(held));
            return QVariant(QByteArray(bytes, sqlite3_value_bytes(held)));
        }
        break;
    }
    // Reached, for example, by a numeric field whose column holds text, or a date whose text does
    // not parse.
    return table_values::fromStored(field, value(column));
}

Transaction::Transaction(Connection& connection, Begin begin)
    : connection_(connection), outermost_(connection.depth_ == 0)
{
    // A statement kept standing would hold a read lock that a commit of
    // this process, on this file or another, may have to wait for.
    if (outermost_)
        Connection::releaseAllKept();
    if (outermost_ && !connection_.sharedFolder_.isEmpty()) {
        pass_.emplace(connection_.sharedFolder_);
        if (!pass_->passed())
            throw TableError(connection_.table_, QString(), reasonFor(SQLITE_BUSY, nullptr));
    }
    // The outermost statements are kept prepared: every write runs them.
    if (!outermost_)
        connection_.exec(QStringLiteral("SAVEPOINT unit_of_work"));
    else
        Query(connection_, begin == Begin::Immediate ? "BEGIN IMMEDIATE" : "BEGIN").run();
    // Counted only after BEGIN or SAVEPOINT has succeeded: if the constructor throws, the
    // destructor does not run to count it down.
    ++connection_.depth_;
    if (outermost_)
        ++openWrites;
}

// For a savepoint, ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must
// follow. Nested savepoints share one name, and SQLite takes the innermost.
Transaction::~Transaction()
{
    if (!open_)
        return;
    --connection_.depth_;
    if (outermost_)
        --openWrites;
    // Rolling back cannot be reported from here; SQLite undoes the work on
    // its own if even this fails (the journal stays hot until next open).
    if (outermost_)
        sqlite3_exec(connection_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(connection_.db_, "ROLLBACK TO unit_of_work; RELEASE unit_of_work", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    if (outermost_)
        Query(connection_, "COMMIT").run();
    else
        connection_.exec(QStringLiteral("RELEASE unit_of_work"));
    // Set only after success: when COMMIT throws, open_ is still true and the destructor rolls
    // back.
    open_ = false;
    --connection_.depth_;
    if (outermost_)
        --openWrites;
    // The write gate opens for others only once the commit is done.
    pass_.reset();
}

// Autocommit is off while a transaction is open, and then this object does nothing. A plain BEGIN
// takes no lock yet: the state seen is fixed by the first read.
ReadTogether::ReadTogether(Connection& connection)
    : connection_(connection), began_(sqlite3_get_autocommit(connection.handle()) != 0)
{
    if (began_)
        Query(connection_, "BEGIN").run();
}

// Autocommit is asked again because some errors make SQLite roll back by itself, which leaves
// nothing to end.
ReadTogether::~ReadTogether()
{
    // Ending a transaction that only read cannot lose anything.
    if (began_ && sqlite3_get_autocommit(connection_.handle()) == 0)
        sqlite3_exec(connection_.handle(), "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace velmora::table_sql
