#include "pg_table_engine.h"

#include <algorithm>
#include <exception>
#include <future>
#include <unordered_map>

#include "pg_sql.h"
#include "pg_table_schema.h"
#include "table_keys.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora {

using pg_sql::Result;
using pg_sql::Transaction;
using table_keys::quoted;
using table_schema::sameName;

namespace {

// A walk fetches this many records ahead at first, twice as many each time
// it goes on in the same direction, up to the most.
constexpr int firstBatch = 8;
constexpr int mostBatch = 512;

// Writes this process made to each table (by its lock key), through any of
// its connections: a record read before the count moved may be out of date.
std::unordered_map<qint64, quint64>& tableWrites()
{
    static std::unordered_map<qint64, quint64> writes;
    return writes;
}

// The statement with its limit written in. A limit given as a parameter
// has the server plan the statement at every run (a generic plan cannot
// know it); written in, each of the few batch sizes is one statement,
// prepared and planned once.
std::string limited(const std::string& sql, qint64 limit) { return sql + " LIMIT " + std::to_string(limit); }

// The name a table or container is kept under: a container as <NAME>.DBC,
// which no table's name can be.
const QString kContainerSuffix = QStringLiteral(".DBC");

QString storedName(const QString& name, TableKind kind)
{
    return kind == TableKind::Container ? name + kContainerSuffix : name;
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening

PgTableEngine::PgTableEngine(std::unique_ptr<pg_sql::Connection> connection, TableLocation where, OpenMode mode)
    : CursorTableEngine(mode), db_(std::move(connection)), where_(std::move(where))
{
    name_ = db_->table();
}

PgTableEngine::~PgTableEngine()
{
    // Given back one by one (they stack); closing the connection would too.
    if (locked_) {
        try {
            db_->unlock(lockKey_, mode_ == OpenMode::Exclusive);
        } catch (const TableError&) {
        }
    }
}

std::unique_ptr<pg_sql::Connection> PgTableEngine::connect(const TableLocation& where, const QString& table,
                                                           bool readOnly)
{
    if (where.kind() != TableLocation::Kind::Server)
        throw TableError(table, QString(), QStringLiteral("not a server location: %1").arg(where.toString()));
    if (where.schema().isEmpty())
        throw TableError(table, QString(), QStringLiteral("no schema given for the register"));
    // Functions in key expressions are the schema's own (soundex, iif).
    return std::make_unique<pg_sql::Connection>(where.connection(), table, quoted(where.schema()), readOnly);
}

void PgTableEngine::takeLock(const QString& label, bool taken)
{
    if (!taken)
        throw TableError(label, QString(),
                         mode_ == OpenMode::Exclusive ? QStringLiteral("in use by another user")
                                                      : QStringLiteral("held exclusively elsewhere"));
    locked_ = true;
}

struct PgTableEngine::Reached {
    std::unique_ptr<pg_sql::Connection> db;
    QString name;  // as asked for, stored form
    qint64 lockKey = 0;
    bool locked = false;
    pg_table_schema::Structure structure;
};

PgTableEngine::Reached PgTableEngine::reach(const TableLocation& where, const QString& name, OpenMode mode)
{
    Reached reached;
    reached.db = connect(where, name, mode == OpenMode::ReadOnly);
    reached.name = name;
    // The lock and the structure in one round trip: the structure read is
    // only used once the lock is had.
    reached.lockKey = pg_sql::lockKey(where.schema(), name);
    const pg_sql::Statement lock = pg_sql::tryLockStatement(reached.lockKey, mode == OpenMode::Exclusive);
    Result locked;
    reached.structure = pg_table_schema::readTable(*reached.db, where.schema(), name, &lock, &locked);
    reached.locked = locked.rows() == 1 && locked.logical(0, 0);
    return reached;
}

std::unique_ptr<PgTableEngine> PgTableEngine::takeUp(Reached reached, const TableLocation& where, OpenMode mode)
{
    std::unique_ptr<PgTableEngine> engine(new PgTableEngine(std::move(reached.db), where, mode));
    engine->lockKey_ = reached.lockKey;
    engine->takeLock(reached.name, reached.locked);
    if (reached.structure.name.isEmpty())
        throw TableError(reached.name, QString(), QStringLiteral("table not found"));
    engine->loadStructure(std::move(reached.structure));
    return engine;
}

std::unique_ptr<PgTableEngine> PgTableEngine::open(const TableLocation& where, const QString& given, OpenMode mode,
                                                   TableKind kind)
{
    return takeUp(reach(where, storedName(given, kind), mode), where, mode);
}

std::vector<std::unique_ptr<PgTableEngine>> PgTableEngine::openAll(const TableLocation& where, const QStringList& names,
                                                                   OpenMode mode)
{
    std::vector<std::future<Reached>> reaching;
    reaching.reserve(size_t(names.size()));
    for (const QString& name : names)
        reaching.push_back(std::async(std::launch::async, [&where, name, mode] { return reach(where, name, mode); }));
    // Each taken up in turn, so that a lock had is given back when another
    // table fails.
    std::vector<std::unique_ptr<PgTableEngine>> engines;
    std::exception_ptr failure;
    for (std::future<Reached>& table : reaching) {
        try {
            engines.push_back(takeUp(table.get(), where, mode));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return engines;
}

bool PgTableEngine::exists(const TableLocation& where, const QString& given, TableKind kind)
{
    const QString name = storedName(given, kind);
    auto db = connect(where, name);
    return !pg_table_schema::findTable(*db, where.schema(), name).isEmpty();
}

std::unique_ptr<PgTableEngine> PgTableEngine::create(const TableLocation& where, const QString& name,
                                                     const TableDef& def, TableKind kind)
{
    const QVector<QString> tagSql = pg_table_schema::checkDefinition(def);
    TableDef stored = def;
    stored.name = storedName(name, kind);
    std::unique_ptr<PgTableEngine> engine(new PgTableEngine(connect(where, stored.name), where, OpenMode::Exclusive));
    engine->lockKey_ = pg_sql::lockKey(where.schema(), stored.name);
    engine->takeLock(stored.name, engine->db_->tryLock(engine->lockKey_, true));
    pg_table_schema::writeTable(*engine->db_, where.schema(), pg_sql::lockKey(where.schema(), QString()), stored,
                                tagSql);
    engine->wrote();
    engine->loadStructure(pg_table_schema::readTable(*engine->db_, where.schema(), stored.name));
    return engine;
}

void PgTableEngine::loadStructure(pg_table_schema::Structure structure)
{
    name_ = structure.name;
    shownName_ = name_.endsWith(kContainerSuffix) ? name_.chopped(kContainerSuffix.size()) : name_;
    db_->setTable(name_);
    fields_ = std::make_shared<const QVector<FieldDef>>(std::move(structure.fields));
    tags_.clear();
    for (int i = 0; i < structure.tags.size(); ++i)
        tags_.append(Tag{structure.tags[i], structure.tagSql[i]});
    buildStatements();
    // Where the cursor stands is read on first use: a table opened and only
    // read in bulk, or moved at once, costs no read of its first record.
    leaveFirstUnread();
}

QString PgTableEngine::table() const { return pg_table_schema::qualified(where_.schema(), name_); }

// ---------------------------------------------------------------------------
// Statements

void PgTableEngine::buildStatements()
{
    QString columns = QStringLiteral("_recno");
    QString names;
    for (const FieldDef& field : *fields_) {
        columns += QStringLiteral(", ") + pg_table_schema::column(field.name);
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + pg_table_schema::column(field.name);
    }
    columns_ = columns.toStdString();
    insertHead_ = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table(), names).toStdString();
    countAllSql_ = QStringLiteral("SELECT count(*) FROM %1").arg(table()).toStdString();
    countLiveSql_ = QStringLiteral("SELECT count(*) FROM %1 WHERE NOT _deleted").arg(table()).toStdString();
    summaryTypes_.clear();
    deleteSql_ =
        QStringLiteral("UPDATE %1 SET _deleted = true WHERE _recno = $1 AND NOT _deleted").arg(table()).toStdString();

    const QString current = order_ < static_cast<int>(orders_.size()) ? orders_[order_].tag : QString();
    orders_.clear();
    orders_.push_back(orderSql(nullptr));
    for (const Tag& tag : tags_)
        orders_.push_back(orderSql(&tag));
    order_ = 0;
    for (int i = 0; i < static_cast<int>(orders_.size()); ++i) {
        if (sameName(orders_[i].tag, current))
            order_ = i;
    }
    walk_.clear();
}

PgTableEngine::OrderSql PgTableEngine::orderSql(const Tag* tag) const
{
    const QString t = table();
    const QString columns = QString::fromStdString(columns_);
    OrderSql o;
    auto sql = [](const QString& text) { return text.toStdString(); };
    if (!tag) {
        const QString row = QStringLiteral("SELECT %1, '' FROM %2 WHERE NOT _deleted").arg(columns, t);
        o.first = sql(row + QStringLiteral(" ORDER BY _recno ASC"));
        o.last = sql(row + QStringLiteral(" ORDER BY _recno DESC"));
        o.atRecno = sql(row + QStringLiteral(" AND _recno = $1"));
        o.keyOf = sql(QStringLiteral("SELECT '' FROM %1 WHERE _recno = $1").arg(t));
        o.next = sql(row + QStringLiteral(" AND _recno > $1 ORDER BY _recno ASC"));
        o.prev = sql(row + QStringLiteral(" AND _recno < $1 ORDER BY _recno DESC"));
        o.rows =
            sql(QStringLiteral("SELECT %1 FROM %2 WHERE NOT _deleted ORDER BY _recno ASC LIMIT $1").arg(columns, t));
        return o;
    }
    // Forward is the tag's direction; equal keys always go by record number.
    const QString key = pg_table_schema::keySql(tag->sql);
    const bool down = tag->def.descending;
    const QString forward = down ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString backward = down ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString after = down ? QStringLiteral("<") : QStringLiteral(">");
    const QString before = down ? QStringLiteral(">") : QStringLiteral("<");
    const QString inOrder = QStringLiteral(" ORDER BY %1 %2, _recno ASC").arg(key, forward);
    const QString inReverse = QStringLiteral(" ORDER BY %1 %2, _recno DESC").arg(key, backward);
    const QString row = QStringLiteral("SELECT %1, %2 FROM %3 WHERE NOT _deleted").arg(columns, key, t);
    // The records after (key k, recno r): a range of the index from k on,
    // less the few of key k up to r.
    auto beyond = [&](const QString& op, const QString& k, const QString& r, const QString& recnoOp) {
        return QStringLiteral(" AND %1 %2= %3 AND (%1 %2 %3 OR _recno %4 %5)").arg(key, op, k, recnoOp, r);
    };
    // From the key the record of recno $1 has now (deleted or not).
    const QString ofRow = QStringLiteral("SELECT %1, %2 FROM %3, (SELECT %2 AS k FROM %3 WHERE _recno = $1) AS p "
                                         "WHERE NOT _deleted")
                              .arg(columns, key, t);
    o.tag = tag->def.name;
    o.keyed = true;
    o.first = sql(row + inOrder);
    o.last = sql(row + inReverse);
    o.seek = sql(row + QStringLiteral(" AND %1 >= $1 AND %1 < $1 || chr(1114111)").arg(key) + inOrder +
                 QStringLiteral(" LIMIT 1"));
    o.atRecno = sql(row + QStringLiteral(" AND _recno = $1"));
    o.keyOf = sql(QStringLiteral("SELECT %1 FROM %2 WHERE _recno = $1").arg(key, t));
    o.next = sql(row + beyond(after, QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral(">")) + inOrder);
    o.prev = sql(row + beyond(before, QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("<")) + inReverse);
    o.nextOf = sql(ofRow + beyond(after, QStringLiteral("p.k"), QStringLiteral("$1"), QStringLiteral(">")) + inOrder);
    o.prevOf = sql(ofRow + beyond(before, QStringLiteral("p.k"), QStringLiteral("$1"), QStringLiteral("<")) + inReverse);
    const QString rowsHead = QStringLiteral("SELECT %1 FROM %2 WHERE NOT _deleted").arg(columns, t);
    o.rows = sql(rowsHead + inOrder + QStringLiteral(" LIMIT $1"));
    o.rowsPrefix = sql(rowsHead + QStringLiteral(" AND %1 >= $1 AND %1 < $1 || chr(1114111)").arg(key) + inOrder +
                       QStringLiteral(" LIMIT $2"));
    return o;
}

QStringList PgTableEngine::queryPlan(const QString& tag)
{
    const OrderSql& o = orders_[orderIndex(tag)];
    const std::pair<const char*, std::string> queries[] = {
        {"first", limited(o.first, 1)},
        {"last", limited(o.last, 1)},
        {"next", limited(o.next, 1)},
        {"prev", limited(o.prev, 1)},
        {"seek", o.seek},
        {"rows", o.rows},
        {"rowsPrefix", o.rowsPrefix},
    };
    // As the server would run them where a sequential scan is dearest: a
    // small table is read whole, whatever its tags.
    QStringList plans;
    Transaction transaction(*db_, QStringLiteral("SET LOCAL enable_seqscan = off"));
    for (const auto& [label, sql] : queries) {
        if (!sql.empty())
            plans.append(QString::fromLatin1(label) + QStringLiteral(": ") + db_->explain(sql));
    }
    return plans;
}

// ---------------------------------------------------------------------------
// Reads kept

PgTableEngine::Stamp PgTableEngine::stamp() const
{
    return Stamp{tableWrites()[lockKey_], pg_sql::turn(), pg_sql::holdThisTurn()};
}

bool PgTableEngine::fresh(const Stamp& when) const
{
    if (when.writes != tableWrites()[lockKey_])
        return false;
    // Nobody else writes a table held exclusively, nor one this process
    // holds the write lock of.
    if (mode_ == OpenMode::Exclusive || db_->transactionDepth() > 0)
        return true;
    return when.holdable && when.turn == pg_sql::turn();
}

void PgTableEngine::wrote()
{
    ++tableWrites()[lockKey_];
    kept_.reset();
    held_.reset();
    walk_.clear();
}

// ---------------------------------------------------------------------------
// Cursor

Record PgTableEngine::readRecord(const Result& result, int row, int firstColumn) const
{
    QVector<QVariant> values;
    values.reserve(fields_->size());
    for (int i = 0; i < fields_->size(); ++i)
        values.append(pg_table_schema::fieldValue(fields_->at(i), result, row, firstColumn + i));
    return Record(fields_, std::move(values), result.integer(row, 0), name_);
}

PgTableEngine::Row PgTableEngine::readRow(const Result& result, int row) const
{
    return Row{result.integer(row, 0), result.text(row, int(fields_->size()) + 1), readRecord(result, row, 1)};
}

void PgTableEngine::take(Row row, const Stamp& when)
{
    dropUnread();
    recno_ = row.recno;
    key_ = std::move(row.key);
    keyKnown_ = true;
    eof_ = false;
    held_ = std::move(row.record);
    heldStamp_ = when;
}

// Takes the first row of result (a read of one record, or the first of a
// batch); false when it has none.
bool PgTableEngine::takeFirst(const Result& result)
{
    walk_.clear();
    if (result.rows() == 0)
        return false;
    take(readRow(result, 0), stamp());
    return true;
}

void PgTableEngine::forgetPosition()
{
    held_.reset();
    walk_.clear();
    key_.clear();
}

bool PgTableEngine::ensureKey()
{
    if (keyKnown_)
        return true;
    const Result result = db_->run(currentOrder().keyOf, {recno_});
    if (result.rows() == 0)
        return false;
    key_ = result.text(0, 0);
    keyKnown_ = true;
    return true;
}

bool PgTableEngine::fetchEnd(bool first)
{
    nextBatch_ = firstBatch;
    return takeFirst(db_->run(limited(first ? currentOrder().first : currentOrder().last, 1), {}));
}

// Moves to the record after (or before) the position (key, recno); the
// position need not be a live record any more. The records a walk fetched
// ahead serve while they hold; else the next batch is fetched from the
// position, from its key when known, else from its record's key now.
bool PgTableEngine::step(bool forward)
{
    if (!walk_.empty() && walkForward_ == forward && fresh(walkStamp_)) {
        Row row = std::move(walk_.front());
        walk_.pop_front();
        take(std::move(row), walkStamp_);
        return true;
    }
    // A walk going on in its direction within one turn of the event loop
    // fetches ever larger batches ahead; a step after a turn or a change of
    // direction (a screen moving one row a key press) reads its one record.
    const bool goingOn = walkForward_ == forward && fresh(walkStamp_);
    walk_.clear();
    const OrderSql& o = currentOrder();
    const qint64 limit = goingOn ? std::max(nextBatch_, firstBatch) : 1;
    Result result;
    if (!o.keyed)
        result = db_->run(limited(forward ? o.next : o.prev, limit), {recno_});
    else if (keyKnown_)
        result = db_->run(limited(forward ? o.next : o.prev, limit), {key_, recno_});
    else
        result = db_->run(limited(forward ? o.nextOf : o.prevOf, limit), {recno_});
    if (result.rows() == 0)
        return false;
    const Stamp when = stamp();
    take(readRow(result, 0), when);
    for (int i = 1; i < result.rows(); ++i)
        walk_.push_back(readRow(result, i));
    walkForward_ = forward;
    walkStamp_ = when;
    // A batch that came back full is followed by a larger one.
    if (!goingOn)
        nextBatch_ = firstBatch;
    else if (result.rows() == limit)
        nextBatch_ = std::min(nextBatch_ * 2, mostBatch);
    return true;
}

void PgTableEngine::leaveOrder()
{
    walk_.clear();
    nextBatch_ = firstBatch;  // a walk in the new order starts small
}

QString PgTableEngine::order() const { return currentOrder().tag; }

bool PgTableEngine::seek(const QString& key)
{
    const OrderSql& o = currentOrder();
    if (!o.keyed)
        throw TableError(name_, QString(), QStringLiteral("seek needs an order: no tag is set"));
    bof_ = false;
    nextBatch_ = firstBatch;
    if (takeFirst(db_->run(o.seek, {key})))
        return true;
    setEnd();
    return false;
}

QString PgTableEngine::currentKey()
{
    settle();
    if (eof_ || !ensureKey())
        return QString();
    return key_;
}

bool PgTableEngine::goRecord(qint64 recno)
{
    bof_ = false;
    nextBatch_ = firstBatch;
    // Back on the record the cursor stands on (a screen goes to the record
    // it shows before each use of it): its read serves while it holds.
    if (held_ && !eof_ && recno == recno_ && fresh(heldStamp_)) {
        walk_.clear();
        return true;
    }
    if (takeFirst(db_->run(currentOrder().atRecno, {recno})))
        return true;
    setEnd();
    return false;
}

qint64 PgTableEngine::recordCount() { return db_->run(countAllSql_, {}).integer(0, 0); }

qint64 PgTableEngine::liveCount() { return db_->run(countLiveSql_, {}).integer(0, 0); }

Record PgTableEngine::record()
{
    settle();
    while (!eof_) {
        if (held_ && fresh(heldStamp_))
            return *held_;
        const Result result = db_->run(currentOrder().atRecno, {recno_});
        if (result.rows() > 0) {
            // Read again where it stands: the walk ahead is kept.
            Row row = readRow(result, 0);
            key_ = std::move(row.key);
            keyKnown_ = true;
            held_ = std::move(row.record);
            heldStamp_ = stamp();
            return *held_;
        }
        // Deleted by another process since the cursor came here: move on.
        if (!step(true))
            setEnd();
    }
    return blankRecord();
}

QVariant PgTableEngine::value(const QString& field)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw TableError(name_, field, QStringLiteral("unknown field"));
    return record().values().at(index);
}

QVector<Record> PgTableEngine::readRecords(const Result& result, const QVector<FieldDef>& fields) const
{
    auto layout = std::make_shared<const QVector<FieldDef>>(fields);
    const bool whole = &fields == fields_.get();
    QVector<Record> records;
    records.reserve(result.rows());
    for (int row = 0; row < result.rows(); ++row) {
        QVector<QVariant> values;
        values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            values.append(pg_table_schema::fieldValue(fields.at(i), result, row, i + 1));
        records.append(Record(whole ? fields_ : layout, std::move(values), result.integer(row, 0), name_));
    }
    return records;
}

QVector<Record> PgTableEngine::rows(const QString& tag, const QString& keyPrefix, int limit)
{
    const OrderSql& o = orders_[orderIndex(tag)];
    if (!keyPrefix.isEmpty() && !o.keyed)
        throw TableError(name_, QString(), QStringLiteral("a key prefix needs a tag"));
    const QVariant most = limit < 0 ? QVariant() : QVariant(qint64(limit));
    return keptRows(keyPrefix.isEmpty() ? o.rows : o.rowsPrefix,
                    keyPrefix.isEmpty() ? QVector<QVariant>{most} : QVector<QVariant>{keyPrefix, most}, *fields_);
}

QVector<Record> PgTableEngine::rowsWithFields(const QStringList& names, const QString& tag, const QString& keyPrefix,
                                              int limit)
{
    const OrderSql& o = orders_[orderIndex(tag)];
    if (!keyPrefix.isEmpty() && !o.keyed)
        throw TableError(name_, QString(), QStringLiteral("a key prefix needs a tag"));
    QVector<FieldDef> chosen;
    QString columns = QStringLiteral("_recno");
    for (const QString& name : names) {
        const int index = fieldIndex(name);
        if (index < 0)
            throw TableError(name_, name, QStringLiteral("unknown field"));
        chosen.append(fields_->at(index));
        columns += QStringLiteral(", ") + pg_table_schema::column(fields_->at(index).name);
    }
    // The order's bulk read with only these columns.
    std::string sql = keyPrefix.isEmpty() ? o.rows : o.rowsPrefix;
    sql.replace(0, sql.find(" FROM "), "SELECT " + columns.toStdString());
    const QVariant most = limit < 0 ? QVariant() : QVariant(qint64(limit));
    return keptRows(sql, keyPrefix.isEmpty() ? QVector<QVariant>{most} : QVector<QVariant>{keyPrefix, most}, chosen);
}

QVector<Record> PgTableEngine::keptRows(const std::string& sql, const QVector<QVariant>& parameters,
                                        const QVector<FieldDef>& fields)
{
    if (kept_ && kept_->sql == sql && kept_->parameters == parameters && fresh(kept_->stamp))
        return kept_->records;
    const Stamp when = stamp();
    QVector<Record> records = readRecords(db_->run(sql, parameters), fields);
    // A few rows are kept (a vehicle's events, say); a whole list is not.
    if (records.size() <= mostBatch)
        kept_ = KeptRows{sql, parameters, records, when};
    else
        kept_.reset();
    return records;
}

// ---------------------------------------------------------------------------
// Writes

QVector<QVariant> PgTableEngine::storedValues(const Record& values, const QVector<int>& map, qint64 recno) const
{
    QVector<QVariant> stored;
    stored.reserve(fields_->size());
    for (int i = 0; i < fields_->size(); ++i) {
        const QVariant value = map[i] >= 0 ? values.values().value(map[i]) : QVariant();
        stored.append(pg_table_schema::toServer(name_, fields_->at(i), value, recno));
    }
    return stored;
}

void PgTableEngine::insertRows(const QVector<QVector<QVariant>>& rows)
{
    requireWritable();
    const int width = int(fields_->size());
    // Several rows a statement, within the server's limit on parameters.
    const int perStatement = std::max(1, std::min(100, 30000 / std::max(width, 1)));
    wrote();
    qint64 last = 0;
    for (int from = 0; from < rows.size(); from += perStatement) {
        const int count = std::min(perStatement, int(rows.size()) - from);
        std::string sql = insertHead_;
        QVector<QVariant> parameters;
        parameters.reserve(count * width);
        for (int r = 0; r < count; ++r) {
            sql += r ? ", (" : "(";
            for (int c = 0; c < width; ++c) {
                sql += (c ? ", $" : "$") + std::to_string(r * width + c + 1);
                parameters.append(rows[from + r][c]);
            }
            sql += ")";
        }
        sql += " RETURNING _recno";
        const Result result = db_->run(sql, parameters, true);
        last = result.integer(result.rows() - 1, 0);
    }
    dropUnread();
    recno_ = last;
    keyKnown_ = false;
    eof_ = false;
    bof_ = false;
}

void PgTableEngine::replace(const Record& values)
{
    requireWritable();
    requireCurrent();
    QString assignments;
    QVector<QVariant> stored;
    for (int i = 0; i < fields_->size(); ++i) {
        const FieldDef& field = fields_->at(i);
        const int from = values.fieldIndex(field.name);
        if (from < 0)
            continue;
        stored.append(pg_table_schema::toServer(name_, field, values.values().value(from), recno_));
        assignments +=
            QStringLiteral("%1%2 = $%3")
                .arg(assignments.isEmpty() ? QString() : QStringLiteral(", "), pg_table_schema::column(field.name))
                .arg(stored.size());
    }
    if (stored.isEmpty())
        return;
    const std::string sql = QStringLiteral("UPDATE %1 SET %2 WHERE _recno = $%3 AND NOT _deleted")
                                .arg(table(), assignments)
                                .arg(stored.size() + 1)
                                .toStdString();
    stored.append(recno_);
    wrote();
    if (db_->run(sql, stored, true).affected() == 0)
        throw TableError(name_, QString(), QStringLiteral("the record was deleted by another user"));
    keyKnown_ = false;  // the key may have changed
}

void PgTableEngine::append(const Record& values) { insertRows({storedValues(values, fieldMap(values), 0)}); }

void PgTableEngine::appendMany(const QVector<Record>& records)
{
    QVector<QVector<QVariant>> stored;
    stored.reserve(records.size());
    // Records read from one table share their fields: matched by name once.
    const QVector<FieldDef>* layout = nullptr;
    QVector<int> map;
    for (const Record& record : records) {
        if (&record.fields() != layout) {
            layout = &record.fields();
            map = fieldMap(record);
        }
        stored.append(storedValues(record, map, 0));
    }
    if (stored.isEmpty())
        return;
    inTransaction([&] { insertRows(stored); });
}

void PgTableEngine::deleteRecord()
{
    requireWritable();
    requireCurrent();
    wrote();
    // A record already deleted by another user stays deleted: nothing to do.
    db_->run(deleteSql_, {recno_}, true);
}

void PgTableEngine::inTransaction(const std::function<void()>& work)
{
    requireWritable();
    // What was read before may change before the lock is had; what is read
    // inside may be undone.
    wrote();
    try {
        Transaction transaction(*db_, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table()));
        work();
        transaction.commit();
    } catch (...) {
        wrote();
        throw;
    }
}

}  // namespace velmora
