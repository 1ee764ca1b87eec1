/*
 * Keeps a cursor over one SQLite table file, moving in record order or by a tag's key, and writes
 * through the same connection. Loading the structure builds the SQL texts for each order; cursor
 * moves then run those texts and leave recno_, key_ and the end flags as the position. A read may
 * be kept standing on the connection, or the record held with the file's version, so that repeated
 * reads cost little. Deleting only sets a flag, which the cursor's moves filter on. Writes run in
 * the caller's transaction if there is one, else in their own.
 */
#include "sqlite_table_engine.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "table_files.h"
#include "table_keys.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora {

using namespace table_schema;
using table_keys::quoted;
using table_sql::Connection;
using table_sql::Query;
using table_sql::Transaction;

namespace {

// Only Exclusive mode asks for an exclusive lock; Shared and ReadOnly both take the shared kind. A
// lock that cannot be had becomes a TableError carrying the reason, so callers never get a null
// lock.
std::unique_ptr<PresenceLock> takeLock(const QString& path, const QString& table, OpenMode mode, bool create)
{
    QString reason;
    auto lock = PresenceLock::take(
        path, mode == OpenMode::Exclusive ? PresenceLock::Kind::Exclusive : PresenceLock::Kind::Shared, create,
        &reason);
    if (!lock)
        throw TableError(table, QString(), reason);
    return lock;
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening

SqliteTableEngine::SqliteTableEngine(std::unique_ptr<PresenceLock> lock, std::unique_ptr<Connection> db, QString path,
                                     OpenMode mode)
    : CursorTableEngine(mode), lock_(std::move(lock)), db_(std::move(db)), path_(std::move(path)),
      location_(TableLocation::folder(QFileInfo(path_).path()))
{
    // The connection's label serves as the name until loadStructure puts the name stored in the
    // file in its place.
    name_ = db_->table();
}

SqliteTableEngine::~SqliteTableEngine() = default;

std::unique_ptr<SqliteTableEngine> SqliteTableEngine::create(const QString& path, const TableDef& def,
                                                             Durability durability)
{
    // The definition is checked before anything is touched, so one that is refused by an exception
    // leaves an existing file as it was.
    const QVector<QString> tagSql = checkDefinition(def);
    const QString actual = findFileIgnoringCase(path);
    auto lock = takeLock(actual, def.name, OpenMode::Exclusive, true);
    // Nobody else has the file open: it is emptied in place, so the lock
    // stays on the file that other processes will open.
    if (::ftruncate(lock->descriptor(), 0) != 0)
        throw TableError(def.name, QString(), QString::fromLocal8Bit(std::strerror(errno)));
    // A journal left from the old contents would be taken by SQLite as an unfinished transaction
    // and rolled back into the emptied file, so it goes before the connection opens.
    QFile::remove(actual + QStringLiteral("-journal"));
    auto db = std::make_unique<Connection>(actual, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, def.name);
    std::unique_ptr<SqliteTableEngine> engine(
        new SqliteTableEngine(std::move(lock), std::move(db), actual, OpenMode::Exclusive));
    engine->configure();
    // Nothing has been written yet, so no journal file is kept open either.
    if (durability == Durability::Disposable)
        engine->keepWritesLoosely();
    // The schema is written before loadStructure, which reads it back from the file, so a new
    // table and an opened one get their members by the same path.
    writeSchema(*engine->db_, def, tagSql);
    engine->loadStructure();
    return engine;
}

std::unique_ptr<SqliteTableEngine> SqliteTableEngine::open(const QString& path, OpenMode mode)
{
    const QString actual = findFileIgnoringCase(path);
    // The file's base name stands in for the table name in errors until the schema has been read.
    const QString label = QFileInfo(actual).completeBaseName();
    auto lock = takeLock(actual, label, mode, false);
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    auto db = std::make_unique<Connection>(actual, flags, label);
    if (mode == OpenMode::Shared)
        db->setSharedIn(QFileInfo(actual).absolutePath());
    std::unique_ptr<SqliteTableEngine> engine(new SqliteTableEngine(std::move(lock), std::move(db), actual, mode));
    engine->loadStructure();
    engine->configure();
    return engine;
}

void SqliteTableEngine::configure()
{
    // DELETE journal and full syncs are safe on shared network folders.
    db_->exec(QStringLiteral("PRAGMA synchronous = FULL"));
    if (mode_ != OpenMode::ReadOnly)
        db_->exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Nobody else may have the file open, so SQLite need not take and drop
    // its locks (and check the file again) around every statement.
    if (mode_ == OpenMode::Exclusive)
        db_->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
}

void SqliteTableEngine::loadStructure()
{
    // Everything that depends on the structure is replaced together. fields_ gets a new vector
    // instead of a change in place, so a holder of the old pointer still sees the old layout. The
    // statements must be built before goTop, which reads through them.
    StoredSchema stored = readSchema(*db_);
    name_ = stored.def.name;
    fields_ = std::make_shared<QVector<FieldDef>>(std::move(stored.def.fields));
    tags_.clear();
    for (int i = 0; i < stored.def.tags.size(); ++i)
        tags_.append(Tag{stored.def.tags.at(i), stored.tagSql.at(i)});
    buildStatements();
    goTop();
}

// ---------------------------------------------------------------------------
// Statements

void SqliteTableEngine::buildStatements()
{
    db_->clearStatements();
    const QString table = quoted(name_);
    QString columns = QStringLiteral("_recno");
    QString names;
    QString parameters;
    // For fields A and B this gives the columns _recno, "A", "B", the names "A", "B" and the
    // parameters ?1, ?2. The names and parameters keep a trailing comma because _deleted and its 0
    // follow them in the INSERT.
    for (int i = 0; i < fields_->size(); ++i) {
        columns += QStringLiteral(", ") + quoted(fields_->at(i).name);
        names += quoted(fields_->at(i).name) + QStringLiteral(", ");
        parameters += QStringLiteral("?%1, ").arg(i + 1);
    }
    columns_ = columns.toStdString();
    fieldColumns_ = names.chopped(2);
    insert_ = (QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names +
               QStringLiteral("_deleted) VALUES (") + parameters + QStringLiteral("0)"))
                  .toStdString();
    countAllSql_ = QStringLiteral("SELECT count(*) FROM %1").arg(table).toStdString();
    countLiveSql_ = QStringLiteral("SELECT count(*) FROM %1 WHERE _deleted = 0").arg(table).toStdString();
    // The row stays in the table with its flag set, so countAllSql_ still counts it. The test on
    // _deleted makes a second deletion change no row.
    deleteSql_ =
        QStringLiteral("UPDATE %1 SET _deleted = 1 WHERE _recno = ?1 AND _deleted = 0").arg(table).toStdString();

    // The chosen order is remembered by tag name, since its index may shift when tags change. If
    // the tag is gone the loop finds no match and order_ stays 0, record order. The bounds test
    // covers the first call, when orders_ is empty.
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
}

SqliteTableEngine::OrderSql SqliteTableEngine::orderSql(const Tag* tag) const
{
    const QString table = quoted(name_);
    const QString columns = QString::fromStdString(columns_);
    OrderSql o;
    auto sql = [&](const QString& text) { return text.toStdString(); };
    // Record order selects an empty string where a tag selects its key, so take and takeStep find
    // their columns at the same places for both. nextSame, prevSame, seek and rowsPrefix stay
    // empty here, and callers test keyed before using them.
    if (!tag) {
        const QString head = QStringLiteral("SELECT _recno, '' FROM %1 WHERE _deleted = 0").arg(table);
        const QString row = QStringLiteral("SELECT %1, '' FROM %2 WHERE _deleted = 0").arg(columns, table);
        o.first = sql(row + QStringLiteral(" ORDER BY _recno ASC LIMIT 1"));
        o.last = sql(row + QStringLiteral(" ORDER BY _recno DESC LIMIT 1"));
        o.nextKey = sql(head + QStringLiteral(" AND _recno > ?1 ORDER BY _recno ASC"));
        o.prevKey = sql(head + QStringLiteral(" AND _recno < ?1 ORDER BY _recno DESC"));
        o.atRecno = sql(row + QStringLiteral(" AND _recno = ?1"));
        o.keyOf = sql(QStringLiteral("SELECT '' FROM %1 WHERE _recno = ?1").arg(table));
        o.current = sql(row + QStringLiteral(" AND _recno = ?1"));
        o.rows = sql(
            QStringLiteral("SELECT %1 FROM %2 WHERE _deleted = 0 ORDER BY _recno ASC LIMIT ?1").arg(columns, table));
        return o;
    }
    // Forward is the tag's direction; equal keys always go by record number.
    const QString key = u'(' + tag->sql + u')';
    // With descending keys 30, 20, 20, 10, a forward step from the first 20 finds the second
    // through nextSame, by its higher record number. From there nextKey asks for keys < 20 in DESC
    // order and comes to 10.
    const bool down = tag->def.descending;
    const QString forward = down ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString backward = down ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString after = down ? QStringLiteral("<") : QStringLiteral(">");
    const QString before = down ? QStringLiteral(">") : QStringLiteral("<");
    const QString inOrder = QStringLiteral(" ORDER BY %1 %2, _recno ASC").arg(key, forward);
    // Both the key and the record number are turned round, so walking back visits the records in
    // exactly the opposite order, equal keys included.
    const QString inReverse = QStringLiteral(" ORDER BY %1 %2, _recno DESC").arg(key, backward);
    const QString head = QStringLiteral("SELECT _recno, %1 FROM %2 WHERE _deleted = 0").arg(key, table);
    const QString row = QStringLiteral("SELECT %1, %2 FROM %3 WHERE _deleted = 0").arg(columns, key, table);
    const QString range = table_keys::keyPrefixCondition(key);
    o.tag = tag->def.name;
    o.keyed = true;
    o.first = sql(row + inOrder + QStringLiteral(" LIMIT 1"));
    o.last = sql(row + inReverse + QStringLiteral(" LIMIT 1"));
    o.nextSame = sql(head + QStringLiteral(" AND %1 = ?1 AND _recno > ?2 ORDER BY _recno ASC").arg(key));
    o.prevSame = sql(head + QStringLiteral(" AND %1 = ?1 AND _recno < ?2 ORDER BY _recno DESC").arg(key));
    o.nextKey = sql(head + QStringLiteral(" AND %1 %2 ?1").arg(key, after) + inOrder);
    o.prevKey = sql(head + QStringLiteral(" AND %1 %2 ?1").arg(key, before) + inReverse);
    o.seek = sql(row + QStringLiteral(" AND ") + range + inOrder + QStringLiteral(" LIMIT 1"));
    o.atRecno = sql(row + QStringLiteral(" AND _recno = ?1"));
    // There is no test on _deleted, unlike in atRecno: a cursor on a record that was since deleted
    // still needs its key to step on from there.
    o.keyOf = sql(QStringLiteral("SELECT %1 FROM %2 WHERE _recno = ?1").arg(key, table));
    o.current = sql(row + QStringLiteral(" AND _recno = ?1"));
    const QString rowsHead = QStringLiteral("SELECT %1 FROM %2 WHERE _deleted = 0").arg(columns, table);
    o.rows = sql(rowsHead + inOrder + QStringLiteral(" LIMIT ?1"));
    // The prefix condition takes ?1, so the limit moves to ?2 here while it is ?1 in rows; the
    // binds in rows() follow that order.
    o.rowsPrefix = sql(rowsHead + QStringLiteral(" AND ") + range + inOrder + QStringLiteral(" LIMIT ?2"));
    return o;
}

QStringList SqliteTableEngine::queryPlan(const QString& tag)
{
    const OrderSql& o = orders_[orderIndex(tag)];
    const std::pair<const char*, const std::string*> queries[] = {
        {"first", &o.first},       {"last", &o.last},       {"nextSame", &o.nextSame},
        {"prevSame", &o.prevSame}, {"nextKey", &o.nextKey}, {"prevKey", &o.prevKey},
        {"seek", &o.seek},         {"rows", &o.rows},       {"rowsPrefix", &o.rowsPrefix},
    };
    QStringList plans;
    for (const auto& [label, sql] : queries) {
        if (sql->empty())
            continue;
        // The text is explained without binding its parameters, as no data is read. Column 3 of
        // SQLite's answer is the readable detail of each step.
        Query q(*db_, "EXPLAIN QUERY PLAN " + *sql);
        QStringList steps;
        while (q.next())
            steps.append(q.text(3));
        plans.append(QString::fromLatin1(label) + QStringLiteral(": ") + steps.join(QStringLiteral("; ")));
    }
    return plans;
}

// ---------------------------------------------------------------------------
// Cursor

bool SqliteTableEngine::take(Query& query)
{
    // The read kept for the old position is given up even if the query then finds nothing. In that
    // case recno_, key_ and eof_ stay unchanged, and it is up to the caller to call setEnd, as
    // seek and goRecord do.
    letGo();
    if (!query.next())
        return false;
    const int n = int(fields_->size());
    recno_ = query.integer(0);
    // Column 0 is _recno and the fields fill 1 to n, so the key is at n + 1: with 3 fields, column
    // 4.
    key_ = query.value(n + 1);
    keyKnown_ = true;
    eof_ = false;
    held_.reset();
    // The read stands on the record until it is read or the cursor moves;
    // where it cannot stand the record is read at once. Inside a
    // transaction the record read may yet be undone.
    if (db_->transactionDepth() > 0)
        return true;
    // Autocommit is off while any explicit transaction is open, even one opened only for reading,
    // and then the read is not left standing.
    if (sqlite3_get_autocommit(db_->handle()) != 0 && query.keep()) {
        standing_ = true;
        return true;
    }
    held_ = readRecord(query);
    heldVersion_ = pagerVersion();
    return true;
}

bool SqliteTableEngine::takeStep(Query& query)
{
    // Walk rows hold only _recno and the key, so the key is column 1 and no record can be held
    // from them. letGo is not called here, because the query may itself be the kept walk that step
    // resumed.
    if (!query.next())
        return false;
    recno_ = query.integer(0);
    key_ = query.value(1);
    keyKnown_ = true;
    eof_ = false;
    held_.reset();
    return true;
}

void SqliteTableEngine::letGo()
{
    // One kept read on the connection serves both flags, so with neither set there is nothing of
    // this cursor's to release.
    if (!walking_ && !standing_)
        return;
    walking_ = false;
    standing_ = false;
    db_->releaseKept();
}

qint64 SqliteTableEngine::pagerVersion() const
{
    // What the file held when this connection last began to read it.
    unsigned int version = 0;
    sqlite3_file_control(db_->handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

qint64 SqliteTableEngine::dataVersion()
{
    // A read looks at the file again, and sees whether anyone wrote it.
    Query q(*db_, "SELECT 1 FROM _table");
    // The row is not used. Running the query is what makes SQLite check the file for changes;
    // pagerVersion alone would repeat the version already known.
    q.next();
    return pagerVersion();
}

void SqliteTableEngine::forgetPosition()
{
    letGo();
    held_.reset();
    key_ = QVariant();
}

bool SqliteTableEngine::ensureKey()
{
    // insertRow and replace clear keyKnown_, so the key is worked out by SQLite only when a step
    // or currentKey needs it. False means that no row with this number is left, not even a deleted
    // one.
    if (keyKnown_)
        return true;
    Query q(*db_, currentOrder().keyOf);
    q.bind(recno_);
    if (!q.next())
        return false;
    key_ = q.value(0);
    keyKnown_ = true;
    return true;
}

// Opens a walk from the position (key, recno) among the records of the
// same key (sameKey) or of the keys after it, and takes its first record.
// The walk is kept standing there for the next step, outside transactions.
bool SqliteTableEngine::openWalk(bool forward, bool sameKey)
{
    const OrderSql& o = currentOrder();
    Query q(*db_, sameKey ? (forward ? o.nextSame : o.prevSame) : (forward ? o.nextKey : o.prevKey));
    // The binds must match the statement: the record number alone in record order, key and number
    // among equal keys, the key alone for the keys beyond.
    if (!o.keyed)
        q.bind(recno_);
    else if (sameKey)
        q.bind(key_).bind(recno_);
    else
        q.bind(key_);
    if (!takeStep(q))
        return false;
    if (sqlite3_get_autocommit(db_->handle()) != 0 && q.keep()) {
        walking_ = true;
        walkForward_ = forward;
        walkSameKey_ = sameKey;
    }
    return true;
}

// Moves to the record after (or before) the position (key, recno); the
// position need not be a live record any more. A walk kept standing on the
// position goes on; nobody can have committed meanwhile, since it holds its
// read lock, and this process resets it before writing.
bool SqliteTableEngine::step(bool forward)
{
    const OrderSql& o = currentOrder();
    if (walking_ && walkForward_ == forward && db_->kept()) {
        // The flag is cleared first because resuming takes the kept read over; if it yields no
        // row, nothing is left standing. It is set again only when the walk could be kept once
        // more.
        walking_ = false;
        Query walk(*db_, Query::Resume{});
        if (takeStep(walk)) {
            walking_ = sqlite3_get_autocommit(db_->handle()) != 0 && walk.keep();
            return true;
        }
        // Only a walk among equal keys has somewhere to go when it runs out. With A#1, A#4 and
        // B#2, the walk ends after A#4, and openWalk then looks past key A and finds B#2. A failed
        // takeStep has left key_ at A for this.
        if (!o.keyed || !walkSameKey_)
            return false;
        return openWalk(forward, false);
    }
    // A kept walk in the other direction is no use, so it is released and a new one opened from
    // the current position.
    letGo();
    if (!o.keyed)
        return openWalk(forward, false);
    if (!ensureKey())
        return false;
    // Equal keys come first, and the keys beyond are tried only when none is left. The other way
    // round would jump over the remaining records of this key.
    return openWalk(forward, true) || openWalk(forward, false);
}

bool SqliteTableEngine::fetchEnd(bool first)
{
    Query q(*db_, first ? currentOrder().first : currentOrder().last);
    return take(q);
}

QString SqliteTableEngine::order() const { return currentOrder().tag; }

bool SqliteTableEngine::seek(const QString& key)
{
    const OrderSql& o = currentOrder();
    if (!o.keyed)
        throw TableError(name_, QString(), QStringLiteral("seek needs an order: no tag is set"));
    // Of several records matching the prefix, the first in tag order is taken, and among equal
    // keys the lowest record number. With no match the cursor goes to the end instead of staying
    // where it was.
    Query q(*db_, o.seek);
    q.bind(key);
    bof_ = false;
    if (take(q))
        return true;
    setEnd();
    return false;
}

QString SqliteTableEngine::currentKey()
{
    if (eof_ || !ensureKey())
        return QString();
    return key_.toString();
}

void SqliteTableEngine::skip(int count)
{
    // A single step needs no transaction of its own (and one would keep its
    // walk from standing).
    std::optional<table_sql::ReadTogether> together;
    // The optional lives until the function returns, so the read transaction spans all the steps
    // that the base class makes through step().
    if (count > 1 || count < -1)
        together.emplace(*db_);
    CursorTableEngine::skip(count);
}

bool SqliteTableEngine::goRecord(qint64 recno)
{
    // A deleted record counts as not found, and the cursor then goes to the end.
    Query q(*db_, currentOrder().atRecno);
    q.bind(recno);
    bof_ = false;
    if (take(q))
        return true;
    setEnd();
    return false;
}

qint64 SqliteTableEngine::recordCount()
{
    // Records flagged as deleted are counted too; liveCount leaves them out.
    Query q(*db_, countAllSql_);
    return q.next() ? q.integer(0) : 0;
}

qint64 SqliteTableEngine::liveCount()
{
    Query q(*db_, countLiveSql_);
    return q.next() ? q.integer(0) : 0;
}

Record SqliteTableEngine::readRecord(const Query& query) const
{
    QVector<QVariant> values;
    values.reserve(fields_->size());
    // Field i is at column i + 1, after _recno. Any query that begins with columns_ fits, whether
    // or not a key follows.
    for (int i = 0; i < fields_->size(); ++i)
        values.append(query.fieldValue(fields_->at(i), i + 1));
    return Record(fields_, std::move(values), query.integer(0), name_);
}

const Record* SqliteTableEngine::heldRecord()
{
    // The tests below run from cheap to dear: dataVersion comes last because it queries the file.
    // A record found out of date is dropped, so that record() and value() read it afresh.
    if (eof_ || !held_)
        return nullptr;
    // Held exclusively, or with a read standing since, nobody else can
    // have written the file.
    if (mode_ == OpenMode::Exclusive || (standing_ && db_->kept()) || dataVersion() == heldVersion_)
        return &*held_;
    held_.reset();
    return nullptr;
}

Record SqliteTableEngine::record()
{
    if (const Record* held = heldRecord())
        return *held;
    // The standing read already has the whole row, so no new query is needed. Keeping it again
    // lets heldRecord answer later calls without asking for the file's version.
    if (!eof_ && standing_ && db_->kept()) {
        Query q(*db_, Query::Resume{});
        held_ = readRecord(q);
        heldVersion_ = pagerVersion();
        standing_ = q.keep();
        return *held_;
    }
    standing_ = false;
    while (!eof_) {
        {
            // The inner block ends this query before step runs another. Inside a transaction the
            // record is returned but not held, since a rollback could make it wrong.
            Query q(*db_, currentOrder().current);
            q.bind(recno_);
            if (q.next()) {
                const int n = int(fields_->size());
                key_ = q.value(n + 1);
                keyKnown_ = true;
                Record read = readRecord(q);
                if (db_->transactionDepth() == 0) {
                    held_ = read;
                    heldVersion_ = pagerVersion();
                }
                return read;
            }
        }
        // Deleted by another process since the cursor came here: move on.
        if (!step(true))
            setEnd();
    }
    // Reached only at the end, either from the start or because no live record followed the
    // deleted ones.
    return blankRecord();
}

QVariant SqliteTableEngine::value(const QString& field)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw TableError(name_, field, QStringLiteral("unknown field"));
    if (const Record* held = heldRecord())
        return held->values().at(index);
    if (!eof_ && standing_ && db_->kept())
        return record().values().at(index);
    // With nothing held or standing, one column is read instead of the whole record. If the record
    // has been deleted meanwhile no row comes back, and record() below moves the cursor on and
    // gives the next one's value.
    if (!eof_) {
        const std::string sql = QStringLiteral("SELECT %1 FROM %2 WHERE _recno = ?1 AND _deleted = 0")
                                    .arg(quoted(fields_->at(index).name), quoted(name_))
                                    .toStdString();
        Query q(*db_, sql);
        q.bind(recno_);
        if (q.next())
            return table_values::fromStored(fields_->at(index), q.value(0));
    }
    return record().values().at(index);
}

QVector<Record> SqliteTableEngine::rows(const QString& tag, const QString& keyPrefix, int limit)
{
    const OrderSql& o = orders_[orderIndex(tag)];
    if (!keyPrefix.isEmpty() && !o.keyed)
        throw TableError(name_, QString(), QStringLiteral("a key prefix needs a tag"));
    Query q(*db_, keyPrefix.isEmpty() ? o.rows : o.rowsPrefix);
    if (!keyPrefix.isEmpty())
        q.bind(keyPrefix);
    // Any negative limit is passed as -1, which SQLite takes as no limit. The cursor is not moved
    // by this read.
    q.bind(static_cast<qint64>(limit < 0 ? -1 : limit));
    QVector<Record> result;
    while (q.next())
        result.append(readRecord(q));
    return result;
}

// ---------------------------------------------------------------------------
// Writes

// A single statement is atomic by itself inside a caller's transaction.
template <typename Work>
void SqliteTableEngine::writeOne(Work&& work)
{
    requireWritable();
    // Within a caller's transaction the commit is left to the caller. Otherwise a throw from work
    // skips the commit below, so a failed write is not made lasting.
    if (db_->transactionDepth() > 0) {
        work();
        return;
    }
    Transaction transaction(*db_, writeBegin());
    work();
    transaction.commit();
}

Transaction::Begin SqliteTableEngine::writeBegin() const
{
    // An immediate begin takes the write lock at once, while a deferred one waits for the first
    // statement that writes.
    return keptSource_.isEmpty() ? Transaction::Begin::Immediate : Transaction::Begin::Deferred;
}

QVector<QVariant> SqliteTableEngine::storedValues(const Record& values, const QVector<int>& map) const
{
    QVector<QVariant> stored;
    stored.reserve(fields_->size());
    for (int i = 0; i < fields_->size(); ++i) {
        // map[i] is the place of this table's field i in the given record, or negative when it has
        // none. With the map 1, -1 the first field takes the second value, and the second field
        // gets an empty QVariant.
        const QVariant value = map[i] >= 0 ? values.values().value(map[i]) : QVariant();
        stored.append(table_values::toStored(name_, fields_->at(i), value));
    }
    return stored;
}

void SqliteTableEngine::insertRow(const QVector<QVariant>& stored)
{
    Query q(*db_, insert_);
    // Values are bound in field order to ?1 and up, as buildStatements numbered them; _deleted is
    // a fixed 0 in the statement.
    for (const QVariant& value : stored)
        q.bind(value);
    q.run();
    // The new row becomes the current record. Its key comes from the tag's SQL expression, so it
    // is left unknown until ensureKey reads it.
    recno_ = sqlite3_last_insert_rowid(db_->handle());
    keyKnown_ = false;
    held_.reset();
    eof_ = false;
    bof_ = false;
}

void SqliteTableEngine::replace(const Record& values)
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
        // The size after the append is the parameter's number: if only A and C are given, the text
        // is "A" = ?1, "C" = ?2 and the record number becomes ?3. Fields missing from values keep
        // what they have.
        stored.append(table_values::toStored(name_, field, values.values().value(from)));
        assignments += QStringLiteral("%1%2 = ?%3")
                           .arg(assignments.isEmpty() ? QString() : QStringLiteral(", "), quoted(field.name))
                           .arg(stored.size());
    }
    // With no field in common there is nothing to set, and an UPDATE without assignments would not
    // be valid SQL.
    if (stored.isEmpty())
        return;
    const std::string sql = QStringLiteral("UPDATE %1 SET %2 WHERE _recno = ?%3 AND _deleted = 0")
                                .arg(quoted(name_), assignments)
                                .arg(stored.size() + 1)
                                .toStdString();
    held_.reset();
    writeOne([&] {
        Query q(*db_, sql);
        for (const QVariant& value : stored)
            q.bind(value);
        q.bind(recno_);
        q.run();
        // No changed row means that the record was deleted since the cursor came to it. Throwing
        // inside the work keeps writeOne from committing.
        if (sqlite3_changes(db_->handle()) == 0)
            throw TableError(name_, QString(), QStringLiteral("the record was deleted by another user"));
    });
    keyKnown_ = false;  // the key may have changed
}

void SqliteTableEngine::append(const Record& values)
{
    // Values are converted before any transaction begins, so one that cannot be stored fails
    // without taking the write lock.
    const QVector<QVariant> stored = storedValues(values, fieldMap(values));
    writeOne([&] { insertRow(stored); });
}

void SqliteTableEngine::appendMany(const QVector<Record>& records)
{
    QVector<QVector<QVariant>> stored;
    stored.reserve(records.size());
    // Records read from one table share their fields: matched by name once.
    const QVector<FieldDef>* layout = nullptr;
    QVector<int> map;
    for (const Record& record : records) {
        // Layouts are compared by address, not by content: a record with equal fields in another
        // vector just has its map made again.
        if (&record.fields() != layout) {
            layout = &record.fields();
            map = fieldMap(record);
        }
        stored.append(storedValues(record, map));
    }
    // One transaction covers all the rows, so they are added together or not at all, and the last
    // one becomes current.
    inTransaction([&] {
        for (const QVector<QVariant>& row : stored)
            insertRow(row);
    });
}

void SqliteTableEngine::deleteRecord()
{
    // The cursor stays on the record after the deletion. A later step still finds its key through
    // keyOf, while record() moves on to the next live one.
    requireCurrent();
    held_.reset();
    // A record already deleted by another user stays deleted: nothing to do.
    writeOne([&] { Query(*db_, deleteSql_).bind(recno_).run(); });
}

void SqliteTableEngine::zap()
{
    // The structure stays, so the kept statements stay valid.
    requireExclusive();
    const std::string sql = QStringLiteral("DELETE FROM %1").arg(quoted(name_)).toStdString();
    // The rows are really removed here, not flagged, so recordCount drops to 0 as well.
    writeOne([&] { Query(*db_, sql).run(); });
    setEmpty();
}

void SqliteTableEngine::inTransaction(const std::function<void()>& work)
{
    requireWritable();
    // Writes made by work see an open transaction and join it through writeOne, so they are
    // committed here in one go, or not if work throws.
    Transaction transaction(*db_, writeBegin());
    work();
    transaction.commit();
}

}  // namespace velmora
