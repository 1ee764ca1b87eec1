// Table-to-table copies inside SQLite, and throwaway tables.

#include <QFileInfo>

#include <optional>

#include "sqlite_table_engine.h"
#include "table_keys.h"
#include "table_row_copy.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora {

using table_keys::quoted;
using table_sql::Connection;
using table_sql::Query;
using table_sql::Transaction;

namespace {

const QString sourceSchema = QStringLiteral("copy_source");

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// A table opened exclusively keeps SQLite's lock on its file from one
// statement to the next (and, after a write, its journal file too). Its
// presence lock keeps other processes away all the same, so the file lock
// may go for a while: set to normal locking, SQLite lets go of both when the
// connection next ends a transaction, and the table's next statement after
// exclusive locking is back takes the lock again.
void releaseFileLock(Connection& db)
{
    db.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    Query(db, "SELECT count(*) FROM _table").run();
}

void keepFileLock(Connection& db)
{
    sqlite3_exec(db.handle(), "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
}

// The source of a copy, when opened exclusively, gives up its file lock
// while the copy reads it (after a write, that lock keeps every reader out).
class FileLockLent {
public:
    FileLockLent(Connection& db, bool exclusive) : db_(db), exclusive_(exclusive)
    {
        if (exclusive_)
            releaseFileLock(db_);
    }
    ~FileLockLent()
    {
        if (exclusive_)
            keepFileLock(db_);
    }
    FileLockLent(const FileLockLent&) = delete;
    FileLockLent& operator=(const FileLockLent&) = delete;

private:
    Connection& db_;
    bool exclusive_;
};

// The source's file attached to the copying connection; detached when this
// goes, which must be after the copy's transaction has ended (SQLite
// refuses to detach inside one).
class AttachedSource {
public:
    explicit AttachedSource(Connection& db) : db_(db) {}
    ~AttachedSource()
    {
        // Nothing was written through the attachment, so a failure here
        // loses nothing; the next attach would report it.
        if (attached_)
            sqlite3_exec(db_.handle(), "DETACH DATABASE copy_source", nullptr, nullptr, nullptr);
    }
    AttachedSource(const AttachedSource&) = delete;
    AttachedSource& operator=(const AttachedSource&) = delete;

    void attach(const QString& path)
    {
        Query(db_, "ATTACH DATABASE ?1 AS copy_source").bind(path).run();
        attached_ = true;
        // An attached file takes the connection's locking mode; the source
        // is only read and must not stay locked once the copy is done.
        db_.exec(QStringLiteral("PRAGMA copy_source.locking_mode = NORMAL"));
    }

private:
    Connection& db_;
    bool attached_ = false;
};

// The question a copy asks once per record it examines, as the SQL
// function keep_going() of the copying connection: 1 to go on, 0 from the
// first false answer on (the query then takes no more records).
class KeepGoingFunction {
public:
    KeepGoingFunction(Connection& db, const KeepGoing& keepGoing) : db_(db), keepGoing_(keepGoing)
    {
        const int rc = sqlite3_create_function_v2(db_.handle(), "keep_going", 0, SQLITE_UTF8, this, &call, nullptr,
                                                  nullptr, nullptr);
        if (rc != SQLITE_OK)
            db_.fail(rc, QStringLiteral("keep_going"));
    }
    ~KeepGoingFunction()
    {
        sqlite3_create_function_v2(db_.handle(), "keep_going", 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    }
    KeepGoingFunction(const KeepGoingFunction&) = delete;
    KeepGoingFunction& operator=(const KeepGoingFunction&) = delete;

private:
    static void call(sqlite3_context* context, int, sqlite3_value**)
    {
        auto* self = static_cast<KeepGoingFunction*>(sqlite3_user_data(context));
        if (!self->stopped_ && self->keepGoing_ && !self->keepGoing_())
            self->stopped_ = true;
        sqlite3_result_int(context, self->stopped_ ? 0 : 1);
    }

    Connection& db_;
    const KeepGoing& keepGoing_;
    bool stopped_ = false;
};

}  // namespace

std::pair<QString, QString> SqliteTableEngine::copyColumns(const SqliteTableEngine& source) const
{
    QString into;
    QString from;
    for (const FieldDef& field : *fields_) {
        const int index = source.fieldIndex(field.name);
        if (index < 0)
            continue;  // the column's default is the blank value
        const FieldDef& theirs = source.fields_->at(index);
        into += quoted(field.name) + QStringLiteral(", ");
        from += quoted(theirs.name) + QStringLiteral(", ");
    }
    return {into, from};
}

std::string SqliteTableEngine::copySql(const SqliteTableEngine& source, const RecordSelection& selection,
                                       QVariantList* parameters) const
{
    const auto [into, from] = copyColumns(source);
    QString where = QStringLiteral(" WHERE _deleted = 0");
    QString order = QStringLiteral(" ORDER BY _recno ASC");
    if (!selection.tag.isEmpty()) {
        const Tag& tag = source.tags_.at(source.orderIndex(selection.tag) - 1);
        const QString key = u'(' + tag.sql + u')';
        order = QStringLiteral(" ORDER BY %1 %2, _recno ASC")
                    .arg(key, tag.def.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        if (!selection.keyPrefix.isEmpty()) {
            parameters->append(selection.keyPrefix);  // ?1
            where += QStringLiteral(" AND ") + table_keys::keyPrefixCondition(key);
        }
    } else if (!selection.keyPrefix.isEmpty()) {
        throw TableError(source.name_, QString(), QStringLiteral("a key prefix needs a tag"));
    }
    if (!selection.field.isEmpty()) {
        const int index = source.fieldIndex(selection.field);
        if (index < 0)
            throw TableError(source.name_, selection.field, QStringLiteral("unknown field"));
        const FieldDef& field = source.fields_->at(index);
        QStringList marks;
        for (const QVariant& value : selection.values) {
            parameters->append(table_values::toStored(source.name_, field, value));
            marks.append(QStringLiteral("?%1").arg(parameters->size()));
        }
        where += QStringLiteral(" AND %1 %2IN (%3)")
                     .arg(quoted(field.name), selection.except ? QStringLiteral("NOT ") : QString(),
                          marks.join(QStringLiteral(", ")));
    }
    if (!selection.recnos.isEmpty()) {
        // One parameter however many records: a JSON array of the numbers.
        QString numbers;
        numbers.reserve(selection.recnos.size() * 8);
        for (qint64 recno : selection.recnos)
            numbers += (numbers.isEmpty() ? u'[' : u',') + QString::number(recno);
        parameters->append(numbers + u']');
        where += QStringLiteral(" AND _recno IN (SELECT value FROM json_each(?%1))").arg(parameters->size());
    }
    // The target is named with its schema: the source may be a table of the
    // same name in another folder.
    return QStringLiteral("INSERT INTO main.%1 (%2_deleted) SELECT %3 0 FROM %4.%5%6%7")
        .arg(quoted(name_), into, from, sourceSchema, quoted(source.name_), where, order)
        .toStdString();
}

void SqliteTableEngine::checkCopy(const SqliteTableEngine& source) const
{
    table_row_copy::checkCopy(*this, source);
    if (sameFile(path_, source.path_))
        throw TableError(name_, QString(), QStringLiteral("cannot copy a table into itself"));
}

void SqliteTableEngine::keepAttached(const SqliteTableEngine& source)
{
    if (keptSource_ == source.path_)
        return;
    dropKeptSource();
    Query(*db_, "ATTACH DATABASE ?1 AS copy_source").bind(source.path_).run();
    // The source is only read and must not stay locked between refills.
    db_->exec(QStringLiteral("PRAGMA copy_source.locking_mode = NORMAL"));
    keptSource_ = source.path_;
}

qint64 SqliteTableEngine::refillFrom(TableEngine& source, const RecordSelection& selection)
{
    if (auto* file = dynamic_cast<SqliteTableEngine*>(&source))
        return refillFromFile(*file, selection);
    return table_row_copy::refillFrom(*this, source, selection);
}

namespace {

// Whether two selections differ in their key prefix at most (and not in
// whether they have one).
bool sameButForPrefix(const RecordSelection& a, const RecordSelection& b)
{
    return a.tag == b.tag && a.keyPrefix.isEmpty() == b.keyPrefix.isEmpty() && a.field == b.field &&
           a.values == b.values && a.except == b.except && a.recnos == b.recnos;
}

}  // namespace

qint64 SqliteTableEngine::refillFromFile(SqliteTableEngine& source, const RecordSelection& selection)
{
    requireExclusive();
    const bool planned = refillPlan_ && refillPlan_->sourcePath == source.path_ && keptSource_ == source.path_ &&
                         refillPlan_->sourceFields == source.fields_ && refillPlan_->fields == fields_ &&
                         sameButForPrefix(refillPlan_->selection, selection);
    if (planned) {
        // The source attached is another file, as checked when it was
        // attached; the rest is checked again.
        table_row_copy::checkCopy(*this, source);
        if (!selection.keyPrefix.isEmpty())
            refillPlan_->parameters[0] = selection.keyPrefix;
    } else {
        checkCopy(source);
        refillPlan_.reset();
        RefillPlan plan{source.path_, source.fields_, fields_, selection, {}, {}};
        plan.sql = copySql(source, selection, &plan.parameters);
        refillPlan_ = std::move(plan);
    }
    const std::string& sql = refillPlan_->sql;
    const QVariantList& parameters = refillPlan_->parameters;
    FileLockLent lent(*source.db_, source.mode_ == OpenMode::Exclusive);
    keepAttached(source);
    qint64 copied = 0;
    {
        // Deferred, so that only this table is locked for writing; the
        // source is read under a shared lock that ends with the transaction.
        Transaction transaction(*db_, Transaction::Begin::Deferred);
        Query(*db_, "DELETE FROM main." + quoted(name_).toStdString()).run();
        Query q(*db_, sql);
        for (const QVariant& parameter : parameters)
            q.bind(parameter);
        q.run();
        copied = sqlite3_changes64(db_->handle());
        transaction.commit();
    }
    goTop();
    return copied;
}

void SqliteTableEngine::dropKeptSource()
{
    // A source kept attached by a refill gives way to a copy's own.
    if (!keptSource_.isEmpty()) {
        db_->exec(QStringLiteral("DETACH DATABASE copy_source"));
        keptSource_.clear();
    }
}

QString SqliteTableEngine::orderBySql(const QString& tag) const
{
    const int order = orderIndex(tag);
    if (order == 0)
        return QStringLiteral(" ORDER BY _recno ASC");
    const Tag& t = tags_.at(order - 1);
    return QStringLiteral(" ORDER BY (%1) %2, _recno ASC")
        .arg(t.sql, t.def.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

QString SqliteTableEngine::filterColumn(const FieldDef& field) const { return quoted(field.name); }

QString SqliteTableEngine::filterParameter(QVariantList* parameters, const FieldDef& field, const QVariant& value) const
{
    parameters->append(table_values::toStored(name_, field, value));
    return QStringLiteral("?%1").arg(parameters->size());
}

qint64 SqliteTableEngine::appendSelected(TableEngine& source, const QString& tag, const RecordFilter& filter,
                                         const KeepGoing& keepGoing)
{
    if (auto* file = dynamic_cast<SqliteTableEngine*>(&source))
        return appendSelectedFromFile(*file, tag, filter, keepGoing);
    return table_row_copy::appendSelected(*this, source, tag, filter, keepGoing);
}

qint64 SqliteTableEngine::appendSelectedFromFile(SqliteTableEngine& source, const QString& tag,
                                                 const RecordFilter& filter, const KeepGoing& keepGoing)
{
    checkCopy(source);
    dropKeptSource();
    const auto [into, from] = copyColumns(source);
    QVariantList parameters;
    const QString where = source.filterSql(filter, &parameters);
    // One statement: SQLite goes through the source in the tag's order and
    // writes each record taken. keep_going() is the first test of each
    // live record it comes to, so it is asked once per record examined.
    const std::string sql =
        (QStringLiteral("INSERT INTO main.%1 (%2_deleted) SELECT %3 0 FROM %4.%5 WHERE _deleted = 0 AND keep_going() "
                        "AND (%6)")
             .arg(quoted(name_), into, from, sourceSchema, quoted(source.name_), where) +
         source.orderBySql(tag))
            .toStdString();

    return copyIn(source, sql, parameters, &keepGoing);
}

qint64 SqliteTableEngine::appendFrom(TableEngine& source, const RecordSelection& selection)
{
    if (auto* file = dynamic_cast<SqliteTableEngine*>(&source))
        return appendFromFile(*file, selection);
    return table_row_copy::appendFrom(*this, source, selection);
}

qint64 SqliteTableEngine::appendFromFile(SqliteTableEngine& source, const RecordSelection& selection)
{
    checkCopy(source);
    dropKeptSource();
    QVariantList parameters;
    const std::string sql = copySql(source, selection, &parameters);
    return copyIn(source, sql, parameters, nullptr);
}

qint64 SqliteTableEngine::copyIn(SqliteTableEngine& source, const std::string& sql, const QVariantList& parameters,
                                 const KeepGoing* keepGoing)
{
    FileLockLent lent(*source.db_, source.mode_ == OpenMode::Exclusive);
    AttachedSource attached(*db_);
    qint64 copied = 0;
    {
        Transaction transaction(*db_);
        // Attached once the transaction holds this table's write lock, so the
        // source is only read: BEGIN IMMEDIATE would lock it for writing too.
        attached.attach(source.path_);
        // Into an empty table the tags are built once, after the copy: that
        // is quicker than keeping them up to date record by record.
        const bool intoEmpty = !Query(*db_, "SELECT 1 FROM main." + quoted(name_).toStdString() + " LIMIT 1").next();
        if (intoEmpty) {
            for (const Tag& tag : tags_)
                db_->exec(QStringLiteral("DROP INDEX %1").arg(table_schema::indexName(tag.def.name)));
        }
        {
            std::optional<KeepGoingFunction> asked;
            if (keepGoing)
                asked.emplace(*db_, *keepGoing);
            Query q(*db_, sql);
            for (const QVariant& parameter : parameters)
                q.bind(parameter);
            q.run();
            copied = sqlite3_changes64(db_->handle());
        }
        if (intoEmpty) {
            for (const Tag& tag : tags_)
                db_->exec(table_schema::createIndexSql(name_, tag.def.name, tag.sql, tag.def.descending));
        }
        transaction.commit();
    }
    if (copied > 0) {
        recno_ = sqlite3_last_insert_rowid(db_->handle());
        held_.reset();
        keyKnown_ = false;
        eof_ = false;
        bof_ = false;
    }
    return copied;
}

void SqliteTableEngine::makeDisposable()
{
    requireExclusive();
    if (db_->transactionDepth() > 0)
        throw TableError(name_, QString(), QStringLiteral("cannot change how writes are kept inside a transaction"));
    // With the file lock released SQLite also drops the journal file it
    // kept, which it would otherwise go on using whatever the journal mode.
    releaseFileLock(*db_);
    keepWritesLoosely();
    keepFileLock(*db_);
}

void SqliteTableEngine::keepWritesLoosely()
{
    db_->exec(QStringLiteral("PRAGMA synchronous = OFF"));
    db_->exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
}

}  // namespace velmora
