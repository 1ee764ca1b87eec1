/*
 * Runs SQL over a libpq connection and turns failures into TableError with a short reason.
 * prepare, run and runAll keep prepared statements in names_, which lasts as long as the
 * connection. run, runAll and describe send their steps as a pipeline and must leave pipeline mode
 * before a plain command can follow. Transaction raises depth_, and run and describe read it to
 * decide whether a savepoint can protect the surrounding work. Result owns the PGresult it wraps,
 * while fail frees the one it is given and throws.
 */
#include "pg_sql.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "table.h"

namespace velmora::pg_sql {

namespace {

// As long as the SQLite engine waits for a busy file; a blocking lock wait
// is what lock_timeout bounds.
constexpr const char* lockTimeout = "5s";

// Error classes (SQLSTATE) that get the engine's own words.
QString reasonFor(const char* state, const QString& message)
{
    // A null state, as when the connection failed without a result, matches no code and gives
    // message back unchanged. fail compares the two texts to learn whether the reason was
    // reworded.
    const QByteArray code(state ? state : "");
    if (code == "55P03" || code == "40P01" || code == "40001")
        return QStringLiteral("in use by another user, busy too long");
    if (code == "53100")
        return QStringLiteral("disk full");
    if (code == "25006")
        return QStringLiteral("read-only");
    // The server's own limit on a statement, in plain words (the session sets
    // none, but a server may cancel one all the same).
    if (code == "57014")
        return QStringLiteral("the server cancelled the work: it ran longer than the server's statement timeout "
                              "allows, or was cancelled there");
    return message;
}

QString firstLine(const char* text)
{
    QString message = QString::fromUtf8(text ? text : "").trimmed();
    const qsizetype end = message.indexOf(u'\n');
    return end < 0 ? message : message.left(end);
}

// Prepared statements are named after their place in the connection's
// cache; one is never dropped while the connection lasts.
std::string nameFor(size_t place) { return QByteArray("s" + QByteArray::number(qulonglong(place))).toStdString(); }

// The number of the event loop's current turn, and whether its end is already queued. Neither is
// locked, so holdThisTurn touches them on the application's thread only.
quint64 turns = 0;
bool turnEndPosted = false;

}  // namespace

// ---------------------------------------------------------------------------
// Result

Result::~Result() { PQclear(result_); }

Result& Result::operator=(Result&& other) noexcept
{
    if (this != &other) {
        PQclear(result_);
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

bool Result::failed() const
{
    // No result at all counts as failed, and so does a statement the pipeline skipped after an
    // earlier error. A default Result therefore fails too, which is why runAll first asks whether
    // it prepared anything.
    const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

int Result::rows() const { return result_ ? PQntuples(result_) : 0; }

int Result::columns() const { return result_ ? PQnfields(result_) : 0; }

unsigned Result::type(int column) const { return PQftype(result_, column); }

QByteArray Result::status() const { return result_ ? QByteArray(PQcmdStatus(result_)) : QByteArray(); }

qint64 Result::affected() const { return result_ ? std::atoll(PQcmdTuples(result_)) : 0; }

bool Result::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

// A NULL comes back as empty text, so text gives an empty string, integer and real give 0 and
// logical gives false; ask isNull first where the difference matters. row and column must lie
// within rows and columns.
const char* Result::raw(int row, int column) const { return PQgetvalue(result_, row, column); }

int Result::length(int row, int column) const { return PQgetlength(result_, row, column); }

QString Result::text(int row, int column) const { return QString::fromUtf8(raw(row, column), length(row, column)); }

qint64 Result::integer(int row, int column) const { return std::strtoll(raw(row, column), nullptr, 10); }

double Result::real(int row, int column) const { return std::strtod(raw(row, column), nullptr); }

bool Result::logical(int row, int column) const { return raw(row, column)[0] == 't'; }

QByteArray Result::bytes(int row, int column) const
{
    // bytea in text form is hex: \x followed by two digits a byte.
    const char* text = raw(row, column);
    // \x4142 gives the two bytes "AB"; text without the prefix, as for a NULL, gives an empty
    // array.
    const int size = length(row, column);
    if (size < 2 || text[0] != '\\' || text[1] != 'x')
        return QByteArray();
    return QByteArray::fromHex(QByteArray::fromRawData(text + 2, size - 2));
}

// ---------------------------------------------------------------------------
// Connection

ConnectionText readConnectionText(const QString& conninfo)
{
    ConnectionText read;
    char* error = nullptr;
    // Parses without connecting and without filling in defaults, so only a password written in the
    // text itself is noticed, not one from the environment or a password file.
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        read.problem = error ? firstLine(error) : QStringLiteral("out of memory");
        PQfreemem(error);
        return read;
    }
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val)
            read.password = true;
    }
    PQconninfoFree(options);
    return read;
}

Connection::Connection(const QString& conninfo, QString table, const QString& searchPath, bool readOnly)
    : table_(std::move(table))
{
    // Entries before the text (dbname, expanded) are defaults it may
    // override; the session's own settings after it win over anything it
    // gave.
    const QByteArray info = conninfo.toUtf8();
    const QByteArray timeout = QByteArray::number(defaultConnectTimeout);
    QByteArray options = QByteArrayLiteral("-c lock_timeout=") + lockTimeout +
                         " -c statement_timeout=0 -c idle_in_transaction_session_timeout=0"
                         " -c idle_session_timeout=0 -c client_min_messages=warning -c tcp_keepalives_idle=10"
                         " -c tcp_keepalives_interval=5 -c tcp_keepalives_count=3 -c tcp_user_timeout=30000";
    if (!searchPath.isEmpty()) {
        // Within options a blank separates settings: blanks and backslashes
        // of the value are escaped with a backslash.
        QByteArray value = searchPath.toUtf8();
        value.replace('\\', "\\\\").replace(' ', "\\ ");
        options += " -c search_path=" + value;
    }
    if (readOnly)
        options += " -c default_transaction_read_only=on";
    const std::pair<const char*, const char*> settings[] = {
        {"connect_timeout", timeout.constData()},
        {"application_name", "Velmora"},
        {"dbname", info.constData()},
        {"client_encoding", "UTF8"},
        {"options", options.constData()},
        {"keepalives", "1"},
        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "30000"},
    };
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : settings) {
        keywords.push_back(keyword);
        values.push_back(value);
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // libpq's first line names the server (host and port, or socket)
        // and why it failed: refused, timeout expired, unknown host name.
        const QString reason = QStringLiteral("cannot reach the server: ") + firstLine(PQerrorMessage(conn_));
        // A failed connection still has to be finished, and a constructor that throws gets no
        // destructor call. The message belongs to the connection, so it is copied before this.
        PQfinish(conn_);
        conn_ = nullptr;
        throw TableError(table_, QString(), reason);
    }
    const char* encoding = PQparameterStatus(conn_, "server_encoding");
    if (!encoding || QByteArray(encoding) != "UTF8") {
        const QString reason = QStringLiteral("the server's database is in %1, not UTF8: it cannot hold every text")
                                   .arg(QString::fromUtf8(encoding ? encoding : "an unknown encoding"));
        PQfinish(conn_);
        conn_ = nullptr;
        throw TableError(table_, QString(), reason);
    }
}

Connection::~Connection() { PQfinish(conn_); }

// Takes over result, frees it and always throws. Without a result the connection's own message is
// used.
void Connection::fail(PGresult* result, const QString& doing, std::source_location where) const
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = firstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    if (message.startsWith(QLatin1String("ERROR:")))
        message = message.mid(6).trimmed();
    const bool lost = PQstatus(conn_) != CONNECTION_OK;
    // The server ends a session at its idle-in-transaction timeout without
    // libpq being told why: the likely causes are named.
    if (lost)
        message = QStringLiteral("the connection to the server was lost (the network, the server's "
                                 "idle-in-transaction timeout or its administrator may have ended it): ") +
                  message;
    // reason equals message only when reasonFor did not reword it. Then the statement is added, so
    // a missing relation shows the SQL that named it, while a reworded error shows the plain words
    // alone.
    QString reason = reasonFor(state, message);
    // A lost connection is no fault of the statement: it is not named.
    if (reason == message && !lost && !doing.isEmpty())
        reason += QStringLiteral(" (") + doing + u')';
    PQclear(result);
    throw TableError(table_, QString(), reason, where);
}

Result Connection::check(PGresult* result, const QString& doing)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result, doing);
    return Result(result);
}

// PQexec accepts several commands parted by semicolons, which Transaction uses to send BEGIN with
// a first command; the last result is the one returned.
Result Connection::exec(const QString& sql) { return check(PQexec(conn_, sql.toUtf8().constData()), sql); }

void Connection::prepare(const std::string& sql)
{
    if (names_.count(sql))
        return;
    // The size of the cache is the next free number: s0, then s1. The name is stored only after
    // the server accepted the text, so a failed one uses up no number.
    const std::string name = nameFor(names_.size());
    check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), QString::fromStdString(sql));
    names_.emplace(sql, name);
}

namespace {

// Parameters in libpq's form: QString text, integers, double, bool,
// QByteArray (bytea, sent as binary), anything invalid NULL.
struct Parameters {
    explicit Parameters(const QVector<QVariant>& parameters)
    {
        // values points at the bytes in held, so a Parameters object must outlive the libpq call
        // that reads it.
        held.reserve(parameters.size());
        for (const QVariant& value : parameters) {
            int format = 0;
            switch (value.typeId()) {
            case QMetaType::QString:
                held.push_back(value.toString().toUtf8());
                break;
            case QMetaType::Bool:
                held.push_back(value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
                break;
            case QMetaType::Double:
                // Seventeen significant digits bring a double back unchanged: 0.1 goes out as
                // 0.10000000000000001.
                held.push_back(QByteArray::number(value.toDouble(), 'g', 17));
                break;
            case QMetaType::QByteArray:
                held.push_back(value.toByteArray());
                format = 1;
                break;
            default:
                held.push_back(value.isValid() ? value.toString().toUtf8() : QByteArray());
                break;
            }
            // A null pointer means NULL to libpq. A valid QVariant holding a null QString still
            // has bytes to point at and arrives as empty text.
            const bool null = !value.isValid();
            values.push_back(null ? nullptr : held.back().constData());
            lengths.push_back(int(held.back().size()));
            formats.push_back(format);
        }
    }
    int count() const { return int(values.size()); }

    std::vector<QByteArray> held;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

}  // namespace

// Reads the result of the sync, which follows those of the statements; libpq refuses to leave
// pipeline mode while results are waiting. The callers must already have read each statement's
// results up to the closing null.
void Connection::leavePipeline()
{
    if (PGresult* sync = PQgetResult(conn_))
        PQclear(sync);
    PQexitPipelineMode(conn_);
}

void Connection::failStatement(PGresult* failed, const std::string& sql, bool guarded)
{
    // Back to before the statement: the transaction goes on.
    if (guarded)
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT one_statement; RELEASE SAVEPOINT one_statement"));
    fail(failed, QString::fromStdString(sql));
}

Result Connection::run(const std::string& sql, const QVector<QVariant>& parameters, bool guarded)
{
    const Parameters p(parameters);
    const int count = p.count();
    const auto& values = p.values;
    const auto& lengths = p.lengths;
    const auto& formats = p.formats;
    // A savepoint needs a transaction around it, so guarded has no effect at depth 0. A text
    // already prepared that needs no savepoint then takes the plain call, itself one round trip.
    const bool guard = guarded && depth_ > 0;
    const auto known = names_.find(sql);
    if (known != names_.end() && !guard)
        return check(
            PQexecPrepared(conn_, known->second.c_str(), count, values.data(), lengths.data(), formats.data(), 0),
            QString::fromStdString(sql));

    // One pipeline, one round trip: the statement's preparation the first
    // time it runs, and a savepoint around a guarded one.
    const bool fresh = known == names_.end();
    const std::string name = fresh ? nameFor(names_.size()) : known->second;
    if (!PQenterPipelineMode(conn_))
        fail(nullptr);
    enum class Step { Savepoint, Prepare, Statement, Release };
    // Keeps the order of sending, because results come back in that order without naming their
    // step. A guarded first run has four: savepoint, prepare, statement, release.
    std::vector<Step> steps;
    if (guard) {
        PQsendQueryParams(conn_, "SAVEPOINT one_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
        steps.push_back(Step::Savepoint);
    }
    if (fresh) {
        PQsendPrepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
        steps.push_back(Step::Prepare);
    }
    PQsendQueryPrepared(conn_, name.c_str(), count, values.data(), lengths.data(), formats.data(), 0);
    steps.push_back(Step::Statement);
    if (guard) {
        PQsendQueryParams(conn_, "RELEASE SAVEPOINT one_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
        steps.push_back(Step::Release);
    }
    PQpipelineSync(conn_);
    Result statement;
    PGresult* failed = nullptr;
    bool prepared = false;
    for (const Step step : steps) {
        // A null ends each step's results. The first fatal error is kept for the report; after it
        // the server answers the remaining steps as aborted, and those results are freed.
        while (PGresult* result = PQgetResult(conn_)) {
            const ExecStatusType status = PQresultStatus(result);
            const bool ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
            if (status == PGRES_FATAL_ERROR && !failed)
                failed = result;
            else if (step == Step::Statement && ok)
                statement = Result(result);
            else {
                prepared = prepared || (step == Step::Prepare && ok);
                PQclear(result);
            }
        }
    }
    // Comes before failStatement, whose PQexec is not allowed in pipeline mode. The name must also
    // be stored before anything throws, or the next run would prepare the same name again and be
    // refused.
    leavePipeline();
    // A prepared statement outlives a failure of its first run.
    if (prepared)
        names_.emplace(sql, name);
    if (failed)
        failStatement(failed, sql, guard);
    if (PQstatus(conn_) != CONNECTION_OK)
        fail(nullptr);
    return statement;
}

// Returns one Result per statement, in order. A failing statement does not throw: the caller looks
// at failed and can hand the result to raise. No savepoint is set, so inside a transaction a
// failure leaves that transaction aborted until it is rolled back.
std::vector<Result> Connection::runAll(const std::vector<Statement>& statements)
{
    if (!PQenterPipelineMode(conn_))
        fail(nullptr);
    // Each statement's name, and whether it is prepared in this batch (a
    // text given twice is prepared once).
    std::vector<std::string> names;
    std::vector<bool> prepareHere;
    size_t preparing = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        const std::string& sql = statements[i].sql;
        const auto known = names_.find(sql);
        const auto earlier = std::find_if(statements.begin(), statements.begin() + i,
                                          [&](const Statement& other) { return other.sql == sql; });
        const bool fresh = known == names_.end() && earlier == statements.begin() + i;
        // With two names cached, the new texts A, B, A get s2, s3 and s2 again: a repeat takes the
        // name from its first place in the batch.
        names.push_back(known != names_.end() ? known->second
                        : fresh               ? nameFor(names_.size() + preparing++)
                                              : names[earlier - statements.begin()]);
        prepareHere.push_back(fresh);
        if (fresh)
            PQsendPrepare(conn_, names[i].c_str(), sql.c_str(), 0, nullptr);
        const Parameters p(statements[i].parameters);
        PQsendQueryPrepared(conn_, names[i].c_str(), p.count(), p.values.data(), p.lengths.data(), p.formats.data(), 0);
    }
    PQpipelineSync(conn_);
    // A result each: a failure's, and after it the pipeline's abort.
    auto next = [this] {
        Result first(PQgetResult(conn_));
        while (PGresult* more = PQgetResult(conn_))
            PQclear(more);
        return first;
    };
    std::vector<Result> results;
    for (size_t i = 0; i < statements.size(); ++i) {
        // Preparations succeed up to the first failure only, so the names
        // kept stay numbered without a gap.
        // A preparation that fails gives the statement's error.
        Result prepared = prepareHere[i] ? next() : Result();
        if (prepareHere[i] && !prepared.failed())
            names_.emplace(statements[i].sql, names[i]);
        // Read even when the preparation failed: the statement then has only an abort to give, but
        // leaving it unread would shift all later results by one.
        Result statement = next();
        results.push_back(prepareHere[i] && prepared.failed() ? std::move(prepared) : std::move(statement));
    }
    leavePipeline();
    if (PQstatus(conn_) != CONNECTION_OK)
        fail(nullptr);
    return results;
}

void Connection::raise(Result&& result, const std::string& sql)
{
    // Ownership moves to fail, which frees the pointer; clearing it in result prevents a second
    // free.
    PGresult* failed = result.result_;
    result.result_ = nullptr;
    fail(failed, QString::fromStdString(sql));
}

Result Connection::describe(const std::string& sql)
{
    // One round trip: the unnamed statement prepared and described, under a
    // savepoint inside a transaction.
    const bool guard = depth_ > 0;
    if (!PQenterPipelineMode(conn_))
        fail(nullptr);
    if (guard)
        PQsendQueryParams(conn_, "SAVEPOINT one_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendPrepare(conn_, "", sql.c_str(), 0, nullptr);
    PQsendDescribePrepared(conn_, "");
    if (guard)
        PQsendQueryParams(conn_, "RELEASE SAVEPOINT one_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(conn_);
    Result described;
    PGresult* failed = nullptr;
    // The description follows the preparation, so it is step 2 behind a savepoint and step 1
    // without one.
    for (int step = 0, steps = guard ? 4 : 2; step < steps; ++step) {
        while (PGresult* result = PQgetResult(conn_)) {
            if (PQresultStatus(result) == PGRES_FATAL_ERROR && !failed)
                failed = result;
            else if (step == (guard ? 2 : 1) && PQresultStatus(result) == PGRES_COMMAND_OK)
                described = Result(result);
            else
                PQclear(result);
        }
    }
    leavePipeline();
    if (failed)
        failStatement(failed, sql, guard);
    if (PQstatus(conn_) != CONNECTION_OK)
        fail(nullptr);
    return described;
}

QString Connection::explain(const std::string& sql)
{
    prepare(sql);
    int parameters = 0;
    // The highest parameter number counts, not the number of dollar signs: "a = $2 OR b = $1 OR c
    // = $2" gives 2, and the call ends in ('1', '1'). EXPLAIN without ANALYZE plans the statement
    // and does not run it.
    for (size_t at = sql.find('$'); at != std::string::npos; at = sql.find('$', at + 1))
        parameters = std::max(parameters, std::atoi(sql.c_str() + at + 1));
    QStringList values;
    for (int i = 0; i < parameters; ++i)
        values.append(QStringLiteral("'1'"));
    const QString call = QString::fromStdString(names_[sql]) +
                         (values.isEmpty() ? QString() : u'(' + values.join(QStringLiteral(", ")) + u')');
    const Result result = exec(QStringLiteral("EXPLAIN EXECUTE ") + call);
    QStringList lines;
    for (int row = 0; row < result.rows(); ++row)
        lines.append(result.text(row, 0).trimmed());
    return lines.join(QStringLiteral("; "));
}

Statement tryLockStatement(qint64 key, bool exclusive)
{
    return Statement{exclusive ? "SELECT pg_try_advisory_lock($1)" : "SELECT pg_try_advisory_lock_shared($1)",
                     {QVariant(key)}};
}

// The try form answers at once instead of waiting, so false means another session holds a
// conflicting lock. The lock belongs to the session, not the transaction: a rollback keeps it, and
// it lasts until unlock or the end of the connection.
bool Connection::tryLock(qint64 key, bool exclusive)
{
    const Statement lock = tryLockStatement(key, exclusive);
    const Result result = run(lock.sql, lock.parameters);
    return result.rows() == 1 && result.logical(0, 0);
}

// Makes one 64-bit number from both names: the first eight bytes of a SHA-1, highest first. The
// zero byte keeps "ab" with "c" apart from "a" with "bc". Upper case makes Client and CLIENT share
// a lock, while the schema's letter case counts. Copies of the program that are to exclude each
// other must compute it alike.
qint64 lockKey(const QString& schema, const QString& name)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(schema.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(name.toUpper().toUtf8());
    const QByteArray digest = hash.result();
    qint64 key = 0;
    for (int i = 0; i < 8; ++i)
        key = (key << 8) | static_cast<unsigned char>(digest[i]);
    return key;
}

void Connection::unlock(qint64 key, bool exclusive)
{
    // The mode must be the one the lock was taken in, and a lock taken twice needs two releases.
    run(exclusive ? "SELECT pg_advisory_unlock($1)" : "SELECT pg_advisory_unlock_shared($1)", {QVariant(key)});
}

// ---------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection& connection, const QString& first)
    : connection_(connection), outermost_(connection.depth_ == 0)
{
    // Only the outermost object opens a real transaction; an inner one is a savepoint. Inner
    // savepoints share one name and PostgreSQL takes the newest, so Transaction objects must end
    // in the reverse order of their start, as nested scopes do.
    if (outermost_) {
        try {
            connection_.exec(first.isEmpty() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN; ") + first);
        } catch (const TableError&) {
            // Begun, then failed at what was to run first.
            PQclear(PQexec(connection_.conn_, "ROLLBACK"));
            // No destructor runs after this throw, so the rollback is done here; depth_ has not
            // been raised yet.
            throw;
        }
    } else
        connection_.exec(QStringLiteral("SAVEPOINT unit_of_work"));
    ++connection_.depth_;
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    --connection_.depth_;
    // A failure here cannot be reported; a lost connection rolls back.
    PQclear(PQexec(connection_.conn_,
                   outermost_ ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT unit_of_work; RELEASE SAVEPOINT unit_of_work"));
}

void Transaction::commit()
{
    const Result result =
        connection_.exec(outermost_ ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT unit_of_work"));
    // Reached only when the command went through: if exec throws, the destructor still rolls back.
    // It stands before the check below because a transaction answered with ROLLBACK is already
    // over.
    open_ = false;
    --connection_.depth_;
    // A transaction that failed inside answers COMMIT with ROLLBACK.
    if (outermost_ && result.status() == "ROLLBACK")
        throw TableError(connection_.table_, QString(), QStringLiteral("the transaction failed and was undone"));
}

// ---------------------------------------------------------------------------

QString literal(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

bool holdThisTurn()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    // However many calls a turn sees, one end is queued. turn keeps its number until the event
    // loop runs that queued call, so a caller that got true can tell by the number whether what it
    // kept is still from this turn.
    if (!turnEndPosted) {
        turnEndPosted = true;
        QMetaObject::invokeMethod(
            application,
            [] {
                turnEndPosted = false;
                ++turns;
            },
            Qt::QueuedConnection);
    }
    return true;
}

quint64 turn() { return turns; }

}  // namespace velmora::pg_sql
