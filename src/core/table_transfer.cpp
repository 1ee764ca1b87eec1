/*
 * Copies whole tables, with structure, deleted records and record numbers, between SQLite files
 * and a PostgreSQL schema. ServerSnapshot holds one read-only transaction, so that the files
 * written from it show the tables at the same moment. ServerReplacement works the other way: its
 * replacements, drops and move note gather in one server transaction and take effect together at
 * commit(). Both directions put _recno and _deleted before the fields, and hold a presence lock on
 * the file for as long as it is open. The functions for reading and clearing the move note use
 * connections of their own, apart from that transaction.
 */
#include "table_transfer.h"

#include <QFileInfo>
#include <QStringDecoder>

#include "pg_sql.h"
#include "pg_table_schema.h"
#include "presence_lock.h"
#include "table.h"
#include "table_keys.h"
#include "table_schema.h"
#include "table_sql.h"

namespace velmora::table_transfer {

namespace {

using table_keys::quoted;

const QString kContainerSuffix = QStringLiteral(".DBC");
// The table holding the note of an unfinished move, beside the catalogue.
const QString kMoveNote = QStringLiteral("_move_source");

// Rows read from the server per query: few when a row may be large.
int readBatch(const QVector<FieldDef>& fields)
{
    // One memo or picture field is enough to lower the batch for the whole table.
    for (const FieldDef& field : fields) {
        if (field.type == FieldType::Memo || field.type == FieldType::Picture)
            return 200;
    }
    return 5000;
}

// Rows written to the server per statement, at most; a batch cut short
// (by its size in bytes, or at the end) goes in parts of powers of two, so
// that a table prepares a few statements only.
constexpr int kMaxRows = 512;
// Counts the bytes of character, memo and picture values only, and is tested after a row is added,
// so a batch can pass it by one row.
constexpr qsizetype kMaxBatchBytes = 8 * 1024 * 1024;

// Order and letter case count: the same fields in another order are a different structure. The
// table's own name is not compared here; replaceWith() does that.
bool sameStructure(const pg_table_schema::Structure& kept, const TableDef& def)
{
    // With equal sizes settled first, one index serves both lists below.
    if (kept.fields.size() != def.fields.size() || kept.tags.size() != def.tags.size())
        return false;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& a = kept.fields[i];
        const FieldDef& b = def.fields[i];
        if (a.name != b.name || a.type != b.type || a.width != b.width || a.decimals != b.decimals)
            return false;
    }
    for (int i = 0; i < def.tags.size(); ++i) {
        const TagDef& a = kept.tags[i];
        const TagDef& b = def.tags[i];
        if (a.name != b.name || a.expression != b.expression || a.descending != b.descending)
            return false;
    }
    return true;
}

// The two leading columns put field i at column i + 2, which both copying directions rely on. The
// name function quotes a field in the manner of the database the list is meant for.
QString columnList(const QVector<FieldDef>& fields, QString (*name)(const QString&))
{
    QString columns = QStringLiteral("_recno, _deleted");
    for (const FieldDef& field : fields)
        columns += QStringLiteral(", ") + name(field.name);
    return columns;
}

QString sqliteColumn(const QString& field) { return quoted(field); }

void count(Counts* counts, bool deleted) { ++(deleted ? counts->deleted : counts->live); }

// Turns a lock that was not granted into a TableError with the lock's own reason. Callers declare
// the result before their connection, so that it is destroyed after it.
std::unique_ptr<PresenceLock> presence(const QString& path, const QString& table, PresenceLock::Kind kind, bool create)
{
    QString reason;
    auto lock = PresenceLock::take(path, kind, create, &reason);
    if (!lock)
        throw TableError(table, QString(), reason);
    return lock;
}

// A character or memo value of a file as text for the server; refused, as
// the engine refuses what the server cannot store, when it holds a NUL or
// bytes that are not UTF-8.
QString serverText(const QString& table, const FieldDef& field, const QByteArray& bytes, qint64 recno)
{
    // Stateless makes a character cut off at the end of the bytes an error too, instead of waiting
    // for the rest of it.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens when the result becomes a QString, so hasError() can be asked only after
    // this line.
    QString text = decode(bytes);
    if (decode.hasError())
        throw TableError(table, field.name,
                         QStringLiteral("record %1: text with a broken character (not valid UTF-8) cannot be stored "
                                        "on the server")
                             .arg(recno));
    // The NUL and broken UTF-16 checks are the engine's own.
    pg_table_schema::toServer(table, field, QVariant(text), recno);
    return text;
}

// One row of a file (the current one of q: _recno, _deleted, fields...)
// as parameters for the server.
void appendRow(const QString& table, const QVector<FieldDef>& fields, const table_sql::Query& q,
               QVector<QVariant>* parameters, qsizetype* bytes)
{
    const qint64 recno = q.integer(0);
    parameters->append(QVariant(recno));
    parameters->append(QVariant(q.integer(1) != 0));
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& field = fields[i];
        const int column = i + 2;
        switch (field.type) {
        case FieldType::Character:
        case FieldType::Memo: {
            // Read as raw bytes, because q.text() would quietly put replacement characters in
            // place of broken UTF-8 and the check could not see them.
            const QByteArray raw = q.blob(column);
            *bytes += raw.size();
            parameters->append(QVariant(serverText(table, field, raw, recno)));
            break;
        }
        case FieldType::Date:
            parameters->append(QVariant(q.text(column)));
            break;
        case FieldType::Numeric:
            // Passed on in its storage class: a whole number stays a 64-bit integer and does not
            // go through a double.
            parameters->append(q.value(column));
            break;
        case FieldType::Logical:
            parameters->append(QVariant(q.integer(column)));
            break;
        case FieldType::Picture: {
            QByteArray picture = q.blob(column);
            *bytes += picture.size();
            parameters->append(QVariant(std::move(picture)));
            break;
        }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Server to files

ServerSnapshot::ServerSnapshot(const TableLocation& where, const QStringList& names) : where_(where)
{
    const QString schema = where.schema();
    if (where.kind() != TableLocation::Kind::Server || schema.isEmpty())
        throw TableError(QString(), QString(), QStringLiteral("not a register on a server: %1").arg(where.toString()));
    db_ = std::make_unique<pg_sql::Connection>(where.connection(), QString(), QString(), true);
    // The tables' names first, then their locks before the snapshot: a
    // transaction takes its snapshot at its first query, which neither
    // SET TRANSACTION nor LOCK is.
    QStringList locked;
    // A name without a table is skipped without an error, so found_ can be shorter than names. It
    // keeps the spelling asked for, while the lock uses the server's.
    for (const QString& name : names) {
        const QString kept = pg_table_schema::findTable(*db_, schema, name);
        if (kept.isEmpty())
            continue;
        found_.append(name);
        locked.append(pg_table_schema::qualified(schema, kept));
    }
    // Locked only when a table was found: in a schema without these catalogues the LOCK would
    // fail.
    for (const char* catalogue : {"_tables", "_fields", "_tags"}) {
        if (!found_.isEmpty())
            locked.append(quoted(schema) + u'.' + QLatin1String(catalogue));
    }
    // ACCESS SHARE lets others go on reading and writing records, but holds off a DROP or a change
    // of structure until this transaction ends. The isolation level must be set before the
    // transaction's first query.
    QString first = QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    if (!locked.isEmpty())
        first += QStringLiteral("; LOCK TABLE %1 IN ACCESS SHARE MODE").arg(locked.join(QStringLiteral(", ")));
    transaction_ = std::make_unique<pg_sql::Transaction>(*db_, first);
}

ServerSnapshot::~ServerSnapshot() = default;

Counts ServerSnapshot::writeFile(const QString& name, const QString& path)
{
    db_->setTable(name);
    const pg_table_schema::Structure kept = pg_table_schema::readTable(*db_, where_.schema(), name);
    if (kept.name.isEmpty())
        throw TableError(name, QString(), QStringLiteral("table not found"));
    TableDef def{kept.name, kept.fields, kept.tags};
    // The file's table goes without the suffix: CLIENTS.DBC becomes CLIENTS. The records are still
    // read from the server under the full name.
    if (def.name.endsWith(kContainerSuffix, Qt::CaseInsensitive))
        def.name.chop(kContainerSuffix.size());
    // Checked before the file is made, so that a definition refused here leaves nothing on disk.
    const QVector<QString> tagSql = table_schema::checkDefinition(def);
    // The open below creates a missing file but would just as well open an existing one, and
    // writeSchema() needs an empty database.
    if (QFileInfo::exists(path))
        throw TableError(def.name, QString(), QStringLiteral("the file %1 is already there").arg(path));

    Counts counts;
    // The presence lock is taken before the file is opened and let go after
    // it is closed (see presence_lock.h).
    const auto lock = presence(path, def.name, PresenceLock::Kind::Exclusive, true);
    table_sql::Connection file(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, def.name);
    // Both settings come before the transaction, since SQLite does not change them inside one.
    file.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    file.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Structure and records share this transaction, so a failure halfway leaves no partly filled
    // table.
    table_sql::Transaction transaction(file);
    table_schema::writeSchema(file, def, tagSql);

    // Two fields give "?1, ?2, ?3, ?4": the two record columns, then the fields in the order of
    // columnList().
    QString marks = QStringLiteral("?1, ?2");
    for (int i = 0; i < def.fields.size(); ++i)
        marks += QStringLiteral(", ?%1").arg(i + 3);
    const std::string insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(def.name), columnList(def.fields, sqliteColumn), marks)
                                   .toStdString();
    // Pages by record number instead of by offset: each query goes on after the last number read.
    // The snapshot keeps the records still between queries, so none is missed or read twice.
    const std::string select =
        QStringLiteral("SELECT %1 FROM %2 WHERE _recno > $1 ORDER BY _recno LIMIT %3")
            .arg(columnList(def.fields, pg_table_schema::column), pg_table_schema::qualified(where_.schema(), name))
            .arg(readBatch(def.fields))
            .toStdString();
    // The first page takes the numbers above 0, so the copy counts on record numbers starting at 1
    // or higher.
    qint64 after = 0;
    for (;;) {
        const pg_sql::Result rows = db_->run(select, {QVariant(after)});
        for (int row = 0; row < rows.rows(); ++row) {
            // A new Query for each row starts again at parameter 1 and resets the statement at its
            // end; the prepared statement itself comes from the cache.
            table_sql::Query q(file, insert);
            after = rows.integer(row, 0);
            const bool deleted = rows.logical(row, 1);
            q.bind(QVariant(after)).bind(QVariant(qint64(deleted ? 1 : 0)));
            for (int i = 0; i < def.fields.size(); ++i) {
                const FieldDef& field = def.fields[i];
                const int column = i + 2;
                switch (field.type) {
                case FieldType::Character:
                case FieldType::Memo:
                case FieldType::Date:
                    q.bind(QVariant(rows.text(row, column)));
                    break;
                case FieldType::Numeric:
                    // Without decimals the value goes over as an integer, exact to 64 bits; with
                    // decimals as a double, so 12.50 is stored as 12.5.
                    q.bind(field.decimals == 0 ? QVariant(rows.integer(row, column))
                                               : QVariant(rows.real(row, column)));
                    break;
                case FieldType::Logical:
                    q.bind(QVariant(rows.integer(row, column)));
                    break;
                case FieldType::Picture:
                    q.bind(QVariant(rows.bytes(row, column)));
                    break;
                }
            }
            q.run();
            count(&counts, deleted);
        }
        // A page that is not full is the last: 12000 records at 5000 a page come as 5000, 5000 and
        // 2000. With exactly 10000, a third, empty page ends the loop.
        if (rows.rows() < readBatch(def.fields))
            break;
    }
    transaction.commit();
    return counts;
}

// ---------------------------------------------------------------------------
// Files to server

ServerReplacement::ServerReplacement(const TableLocation& where) : where_(where)
{
    if (where.kind() != TableLocation::Kind::Server || where.schema().isEmpty())
        throw TableError(QString(), QString(), QStringLiteral("not a register on a server: %1").arg(where.toString()));
    // Index expressions call the schema's own functions (soundex, iif).
    db_ = std::make_unique<pg_sql::Connection>(where.connection(), QString(), quoted(where.schema()));
    // Makers of the schema's tables are serialised on the schema's key.
    transaction_ = std::make_unique<pg_sql::Transaction>(
        *db_, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(pg_sql::lockKey(where.schema(), QString())));
}

ServerReplacement::~ServerReplacement() = default;

Counts ServerReplacement::replaceWith(const QString& path, const QString& name)
{
    const QString schema = where_.schema();
    db_->setTable(name);
    // Names the file in errors until readSchema() has found the table's own name. Only the last
    // suffix is cut: "a.b.dbf" gives "a.b".
    const QString label = QFileInfo(path).completeBaseName();
    const auto lock = presence(path, label, PresenceLock::Kind::Shared, false);
    table_sql::Connection file(path, SQLITE_OPEN_READONLY, label);
    // Holds one read transaction over the structure and the records, so that the fields read first
    // still fit the rows read later.
    table_sql::ReadTogether together(file);
    const table_schema::StoredSchema source = table_schema::readSchema(file);
    const QString table = source.def.name;
    // The server's own check of the definition comes before anything in the schema is touched.
    const QVector<QString> tagSql = pg_table_schema::checkDefinition(source.def);

    // The server's table takes the name asked for; reading the file goes on under the name it has
    // there.
    TableDef stored = source.def;
    stored.name = name;
    // Looked for first: a read of a catalogue that is not there would end
    // the transaction.
    const bool there = !pg_table_schema::findTable(*db_, schema, name).isEmpty();
    const pg_table_schema::Structure kept =
        there ? pg_table_schema::readTable(*db_, schema, name) : pg_table_schema::Structure();
    const qint64 schemaKey = pg_sql::lockKey(schema, QString());
    // The name must match to the letter as well; a table kept under another letter case is written
    // anew.
    if (!kept.name.isEmpty() && kept.name == name && sameStructure(kept, stored)) {
        // Deleted and written again inside the transaction: no TRUNCATE, no
        // new table, so an earlier snapshot still reads the old records.
        const QString t = pg_table_schema::qualified(schema, name);
        // This lock stops other writers but not plain reads, so it does not wait for a
        // ServerSnapshot, which holds ACCESS SHARE.
        db_->exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE; DELETE FROM %1").arg(t));
    } else {
        pg_table_schema::writeTable(*db_, schema, schemaKey, stored, tagSql);
    }

    const QString into = pg_table_schema::qualified(schema, name);
    const QString columns = columnList(source.def.fields, pg_table_schema::column);
    const int perRow = source.def.fields.size() + 2;
    // Limits a statement to about 30000 parameters, below PostgreSQL's 65535. With 10 fields a row
    // takes 12, 30000 / 12 is 2500, and kMaxRows wins with 512; with 98 fields a row takes 100 and
    // the limit is 300 rows. At least one row goes in any case.
    const int maxRows = std::max(1, std::min(kMaxRows, 30000 / perRow));
    // Numbers the parameters straight through the rows: two rows of three columns give ($1, $2,
    // $3), ($4, $5, $6). The text depends on the row count alone, so equal parts give the same
    // statement.
    auto insertSql = [&](int rows) {
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(into, columns);
        int mark = 0;
        for (int r = 0; r < rows; ++r) {
            sql += r == 0 ? QStringLiteral("(") : QStringLiteral(", (");
            for (int c = 0; c < perRow; ++c)
                sql += (c == 0 ? QString() : QStringLiteral(", ")) + QStringLiteral("$%1").arg(++mark);
            sql += u')';
        }
        return sql.toStdString();
    };
    // One flat list: the values of row r start at r * perRow, which is how flush() cuts out its
    // parts.
    QVector<QVariant> batch;
    int batchRows = 0;
    qsizetype batchBytes = 0;
    // Writes the batch's rows in parts of powers of two (one part when full).
    auto flush = [&] {
        // A rest of 300 rows with a limit of 512 goes as 256, 32, 8 and 4. An empty batch runs
        // nothing.
        int done = 0;
        while (done < batchRows) {
            int part = 1;
            while (part * 2 <= batchRows - done)
                part *= 2;
            // A full batch goes whole even when the limit is no power of two, such as 300 for a
            // wide table.
            if (batchRows - done == maxRows)
                part = maxRows;
            db_->run(insertSql(part), batch.mid(qsizetype(done) * perRow, qsizetype(part) * perRow));
            done += part;
        }
        batch.clear();
        batchRows = 0;
        batchBytes = 0;
    };

    Counts counts;
    const std::string select = QStringLiteral("SELECT %1 FROM %2 ORDER BY _recno")
                                   .arg(columnList(source.def.fields, sqliteColumn), quoted(table))
                                   .toStdString();
    table_sql::Query q(file, select);
    while (q.next()) {
        appendRow(table, source.def.fields, q, &batch, &batchBytes);
        count(&counts, q.integer(1) != 0);
        // Whichever limit is met first sends the batch, so a single huge record goes out at once
        // with the rows gathered before it.
        if (++batchRows == maxRows || batchBytes >= kMaxBatchBytes)
            flush();
    }
    // Sends the rows left over since the last full batch.
    flush();
    pg_table_schema::followHighestRecno(*db_, schema, name);
    return counts;
}

void ServerReplacement::drop(const QString& name)
{
    db_->setTable(name);
    pg_table_schema::dropTable(*db_, where_.schema(), name);
}

void ServerReplacement::noteMoveSource(const QString& source)
{
    // The note belongs to no single table, so errors from here name none.
    db_->setTable(QString());
    // The old note is deleted before the new one is inserted, so the table holds one row at most.
    // Others see it only after commit(), together with the tables of the same transaction.
    db_->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1; "
                             "CREATE TABLE IF NOT EXISTS %1.%2 (source text NOT NULL); DELETE FROM %1.%2")
                  .arg(quoted(where_.schema()), kMoveNote));
    db_->run(
        QStringLiteral("INSERT INTO %1.%2 (source) VALUES ($1)").arg(quoted(where_.schema()), kMoveNote).toStdString(),
        {QVariant(source)});
}

// Until this succeeds, no other connection sees the replaced tables, the drops or the note.
void ServerReplacement::commit() { transaction_->commit(); }

// Gives an empty string both when there is no note table and when it has no row.
QString moveSourceNote(const TableLocation& where)
{
    pg_sql::Connection db(where.connection(), QString(), QString(), true);
    const QString note = quoted(where.schema()) + u'.' + kMoveNote;
    // to_regclass() answers NULL for a table or schema that does not exist, where selecting from
    // it directly would raise an error.
    if (!db.run("SELECT to_regclass($1) IS NOT NULL", {QVariant(note)}).logical(0, 0))
        return QString();
    const pg_sql::Result found = db.exec(QStringLiteral("SELECT source FROM %1").arg(note));
    return found.rows() > 0 ? found.text(0, 0) : QString();
}

// Removes the whole note table, not just its row. IF EXISTS lets it be called again when the table
// is already gone.
void clearMoveNote(const TableLocation& where)
{
    pg_sql::Connection db(where.connection(), QString());
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(quoted(where.schema()), kMoveNote));
}

}  // namespace velmora::table_transfer
