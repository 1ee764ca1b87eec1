/*
 * Keeps tables on a PostgreSQL server as real tables beside three catalogue tables, _tables,
 * _fields and _tags, in the same schema. Writing makes the catalogue, the table and its indexes in
 * one transaction and records fields and tags by position; reading rebuilds the structure from
 * those rows. SQL tables and columns have lower-case names while the catalogue keeps names as
 * created, so dropping and reading first resolve a name through _tables and use the spelling found
 * there as the key to the other rows. Values go in through toServer and come out through
 * fieldValue.
 */
#include "pg_table_schema.h"

#include "pg_sql.h"
#include "table_keys.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora::pg_table_schema {

using pg_sql::Connection;
using pg_sql::Result;
using table_keys::quoted;

namespace {

std::string catalogueSql(const QString& schema, const char* text)
{
    // arg() puts the quoted schema in place of each %1 in the text; the $1, $2 markers are left
    // for the server, which gets those values as parameters.
    return QString::fromLatin1(text).arg(quoted(schema)).toStdString();
}

// Why a text cannot go to the server, or empty.
QString unstorable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() == 0)
            return QStringLiteral("a NUL character");
        // A high surrogate followed by a low one is a single valid character, so both halves are
        // stepped over. The bounds test keeps a high surrogate at the very end from reading past
        // the text; it falls through to the check below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Reached only by a surrogate without its partner, which has no UTF-8 form.
        if (c.isSurrogate())
            return QStringLiteral("a broken character (not valid UTF-8)");
    }
    return QString();
}

}  // namespace

QString qualified(const QString& schema, const QString& table)
{
    return quoted(schema) + u'.' + quoted(table.toLower());
}

QString column(const QString& field) { return quoted(field.toLower()); }

// The outer parentheses are needed because an index takes an expression only in parentheses. An
// ordered query has to use this same form, collation included, or the server cannot match it to
// the index.
QString keySql(const QString& expression) { return QStringLiteral("((%1)::text COLLATE \"C\")").arg(expression); }

namespace {

// Whether the schema has a catalogue; then the name a table was created
// with, found in any letter case.
pg_sql::Statement catalogueCheck(const QString& schema)
{
    // to_regclass gives NULL for a relation that does not exist instead of failing, so this check
    // can run inside a transaction without ending it.
    return {"SELECT to_regclass($1) IS NOT NULL", {quoted(schema) + QStringLiteral("._tables")}};
}

pg_sql::Statement tableEntry(const QString& schema, const QString& table)
{
    return {catalogueSql(schema, "SELECT name FROM %1._tables WHERE upper(name) = upper($1)"), {table}};
}

}  // namespace

QString findTable(Connection& db, const QString& schema, const QString& table)
{
    // Inside a transaction the entry is read only once the catalogue is
    // known to be there: its failed read would end the transaction.
    if (db.transactionDepth() > 0) {
        const pg_sql::Statement check = catalogueCheck(schema);
        if (!db.run(check.sql, check.parameters).logical(0, 0))
            return QString();
        const pg_sql::Statement entry = tableEntry(schema, table);
        const Result found = db.run(entry.sql, entry.parameters);
        return found.rows() > 0 ? found.text(0, 0) : QString();
    }
    // Otherwise both in one round trip: without a catalogue the entry's read
    // fails, and that means no such table.
    const std::vector<pg_sql::Statement> statements{catalogueCheck(schema), tableEntry(schema, table)};
    std::vector<Result> results = db.runAll(statements);
    // The check itself has no excuse for failing, so its error is raised first. Only then may its
    // answer decide whether a failed entry read means a missing catalogue or a real error.
    if (results[0].failed())
        db.raise(std::move(results[0]), statements[0].sql);
    if (!results[0].logical(0, 0))
        return QString();
    if (results[1].failed())
        db.raise(std::move(results[1]), statements[1].sql);
    return results[1].rows() > 0 ? results[1].text(0, 0) : QString();
}

QVector<QString> checkDefinition(const TableDef& def) { return table_schema::checkDefinition(def); }

QString columnSql(const FieldDef& field)
{
    const QString name = column(field.name);
    switch (field.type) {
    case FieldType::Character:
        // The default is a full width of spaces: a field of width 3 gets three of them, so a row
        // inserted without this column still holds a padded value.
        return name + QStringLiteral(" text COLLATE \"C\" NOT NULL DEFAULT '%1'").arg(QString(field.width, u' '));
    case FieldType::Numeric:
        // Without decimals the column holds whole numbers only; one decimal or more makes it
        // floating point.
        return name + (field.decimals == 0 ? QStringLiteral(" bigint NOT NULL DEFAULT 0")
                                           : QStringLiteral(" double precision NOT NULL DEFAULT 0"));
    case FieldType::Date:
        // Empty text stands for no date, since the column cannot be NULL. The pattern tests the
        // form of four, two and two digits, not whether the day exists in the calendar.
        return name + QStringLiteral(" text COLLATE \"C\" NOT NULL DEFAULT '' CHECK (%1 = '' OR %1 ~ "
                                     "'^[0-9]{4}-[0-9]{2}-[0-9]{2}$')")
                          .arg(name);
    case FieldType::Logical:
        return name + QStringLiteral(" smallint NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(name);
    case FieldType::Memo:
        return name + QStringLiteral(" text COLLATE \"C\" NOT NULL DEFAULT ''");
    case FieldType::Picture:
        return name + QStringLiteral(" bytea NOT NULL DEFAULT ''::bytea");
    }
    return name;
}

QString indexName(const QString& table, const QString& tag)
{
    // Indexes share one namespace per schema, so the table's name is part of the index name: a tag
    // CITY on both Orders and Clients gives tag_CITY_orders and tag_CITY_clients.
    return quoted(QStringLiteral("tag_%1_%2").arg(tag, table.toLower()));
}

QString createIndexSql(const QString& schema, const QString& table, const QString& tag, const QString& sql,
                       bool descending)
{
    // Equal keys are ordered by _recno, which stays ascending even when the key is descending. The
    // index covers only rows not marked deleted, so a query must also ask for NOT _deleted to use
    // it. All values go into one arg() call, so a percent marker inside the key expression is not
    // taken for a placeholder.
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3%4, _recno) WHERE NOT _deleted")
        .arg(indexName(table, tag), qualified(schema, table), keySql(sql),
             descending ? QStringLiteral(" DESC") : QString());
}

void recordField(Connection& db, const QString& schema, const QString& table, const FieldDef& field)
{
    // An aggregate without GROUP BY returns a row even when nothing matches, so the first field of
    // a table gets position 1 through coalesce, and a table with three fields gets 4 next. The
    // table's name must be spelt as in _tables, because tbl is compared exactly.
    db.run(catalogueSql(schema, "INSERT INTO %1._fields (tbl, position, name, type, width, decimals) "
                                "SELECT $1, coalesce(max(position), 0) + 1, $2, $3, $4, $5 FROM %1._fields "
                                "WHERE tbl = $1"),
           {table, field.name, QString(QChar::fromLatin1(table_schema::typeCode(field.type))), qint64(field.width),
            qint64(field.decimals)});
}

void recordTag(Connection& db, const QString& schema, const QString& table, const TagDef& tag, const QString& sql)
{
    // Both forms are kept: the expression as the tag defines it and the plain SQL its index was
    // built from. Positions are given out as for fields.
    db.run(catalogueSql(schema, "INSERT INTO %1._tags (tbl, position, name, expression, sql, descending) "
                                "SELECT $1, coalesce(max(position), 0) + 1, $2, $3, $4, $5 FROM %1._tags "
                                "WHERE tbl = $1"),
           {table, tag.name, tag.expression, sql, tag.descending});
}

void followHighestRecno(Connection& db, const QString& schema, const QString& table)
{
    // Restarted by ALTER TABLE, which is undone with its transaction; setval
    // is not, and a pack or zap undone after it would leave the sequence
    // below records kept, whose numbers the next appends would repeat.
    const QString t = qualified(schema, table);
    // Counts records marked deleted too, as they still occupy their numbers. With 7 as the highest
    // number the next is 8; an empty table starts at 1.
    const qint64 next = db.exec(QStringLiteral("SELECT coalesce(max(_recno), 0) + 1 FROM %1").arg(t)).integer(0, 0);
    db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN _recno RESTART WITH %2").arg(t).arg(next));
}

void dropTable(Connection& db, const QString& schema, const QString& table)
{
    // The rows below are matched by exact name, so the spelling stored at creation is needed, not
    // the caller's.
    const QString existing = findTable(db, schema, table);
    if (existing.isEmpty())
        return;
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualified(schema, existing)));
    // Each entry completes the statement with a catalogue table and its name column, such as
    // DELETE FROM the schema's _fields WHERE tbl = $1.
    for (const char* catalogue : {"_tables WHERE name", "_fields WHERE tbl", "_tags WHERE tbl"})
        db.run(catalogueSql(schema, "DELETE FROM %1.") + catalogue + " = $1", {existing});
}

void writeTable(Connection& db, const QString& schema, qint64 schemaKey, const TableDef& def,
                const QVector<QString>& tagSql)
{
    const QString s = quoted(schema);
    // The advisory lock lasts until the transaction ends. Without it two makers could both find
    // the schema or a catalogue table missing, and one would fail in spite of IF NOT EXISTS.
    pg_sql::Transaction transaction(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(schemaKey));
    db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1; "
                           "CREATE TABLE IF NOT EXISTS %1._tables (name text COLLATE \"C\" PRIMARY KEY); "
                           "CREATE TABLE IF NOT EXISTS %1._fields (tbl text COLLATE \"C\" NOT NULL, position int "
                           "NOT NULL, name text NOT NULL, type text NOT NULL, width int NOT NULL, decimals int NOT "
                           "NULL, PRIMARY KEY (tbl, position)); "
                           "CREATE TABLE IF NOT EXISTS %1._tags (tbl text COLLATE \"C\" NOT NULL, position int NOT "
                           "NULL, name text NOT NULL, expression text NOT NULL, sql text NOT NULL, descending boolean "
                           "NOT NULL, PRIMARY KEY (tbl, position))")
                .arg(s));
    // Must come before the indexes, whose key expressions may call these functions.
    db.exec(keyFunctionsSql(schema));
    // The old table goes in the same transaction that makes the new one, so a failure further down
    // brings it back.
    dropTable(db, schema, def.name);
    // BY DEFAULT, not ALWAYS: an ALWAYS identity column refuses an UPDATE to a chosen number, and
    // pack() renumbers records that way.
    QString create = QStringLiteral("CREATE TABLE %1 (_recno bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                         .arg(qualified(schema, def.name));
    for (const FieldDef& field : def.fields)
        create += QStringLiteral(", ") + columnSql(field);
    db.exec(create + QStringLiteral(", _deleted boolean NOT NULL DEFAULT false)"));
    db.run(catalogueSql(schema, "INSERT INTO %1._tables (name) VALUES ($1)"), {def.name});
    for (const FieldDef& field : def.fields)
        recordField(db, schema, def.name, field);
    // tagSql runs parallel to def.tags, one SQL text for each tag in the same order, as
    // checkDefinition returns it.
    for (int i = 0; i < def.tags.size(); ++i) {
        const TagDef& tag = def.tags[i];
        try {
            db.exec(createIndexSql(schema, def.name, tag.name, tagSql[i], tag.descending));
        } catch (const TableError& error) {
            // Names the table and tag at fault while keeping the server's reason.
            throw TableError(def.name, tag.name, error.reason());
        }
        recordTag(db, schema, def.name, tag, tagSql[i]);
    }
    transaction.commit();
}

Structure readTable(Connection& db, const QString& schema, const QString& table, const pg_sql::Statement* first,
                    Result* firstResult)
{
    // The fields and tags are found by the table's entry, so that all go
    // in one round trip; without a catalogue all but its check fail.
    const std::string ofTable = " WHERE tbl = (SELECT name FROM " + quoted(schema).toStdString() +
                                "._tables WHERE upper(name) = upper($1)) ORDER BY position";
    std::vector<pg_sql::Statement> statements;
    if (first)
        statements.push_back(*first);
    statements.push_back(catalogueCheck(schema));
    statements.push_back(tableEntry(schema, table));
    statements.push_back(
        {catalogueSql(schema, "SELECT name, type, width, decimals FROM %1._fields") + ofTable, {table}});
    statements.push_back(
        {catalogueSql(schema, "SELECT name, expression, sql, descending FROM %1._tags") + ofTable, {table}});
    std::vector<Result> results = db.runAll(statements);
    // Without first, the check, entry, fields and tags are results 0 to 3; with it they are 1 to
    // 4.
    const size_t skip = first ? 1 : 0;
    for (size_t i = 0; i < results.size(); ++i) {
        // A missing catalogue is no failure: the table is not there.
        if (i == skip + 1 && !results[skip].failed() && !results[skip].logical(0, 0))
            break;
        if (results[i].failed())
            db.raise(std::move(results[i]), statements[i].sql);
    }
    // Handed over even when the table turns out not to exist; firstResult must not be null when
    // first is given.
    if (first)
        *firstResult = std::move(results[0]);
    Structure structure;
    const Result& entry = results[skip + 1];
    if (!results[skip].logical(0, 0) || entry.rows() == 0)
        return structure;
    structure.name = entry.text(0, 0);
    const Result& f = results[skip + 2];
    for (int row = 0; row < f.rows(); ++row) {
        // Character only fills the place until typeFromCode sets the type from the stored code.
        FieldDef field{f.text(row, 0), FieldType::Character, int(f.integer(row, 2)), int(f.integer(row, 3))};
        if (!table_schema::typeFromCode(f.text(row, 1), &field.type) || !table_keys::isValidName(field.name))
            throw TableError(structure.name, field.name, QStringLiteral("not a table (unknown field type)"));
        structure.fields.append(field);
    }
    // A structure returned with a name therefore has at least one field.
    if (structure.fields.isEmpty())
        throw TableError(structure.name, QString(), QStringLiteral("not a table"));
    const Result& t = results[skip + 3];
    for (int row = 0; row < t.rows(); ++row) {
        // Column 3 is the direction; column 2, the SQL, goes to tagSql so that both lists keep the
        // same order.
        structure.tags.append(TagDef{t.text(row, 0), t.text(row, 1), t.logical(row, 3)});
        structure.tagSql.append(t.text(row, 2));
    }
    return structure;
}

QVariant toServer(const QString& table, const FieldDef& field, const QVariant& value, qint64 recno)
{
    // Looked at as given: padding to a width would turn a broken character
    // into another one.
    const QString why = value.typeId() == QMetaType::QString ? unstorable(value.toString()) : QString();
    if (!why.isEmpty()) {
        const QString record = recno > 0 ? QStringLiteral("record %1").arg(recno) : QStringLiteral("a new record");
        throw TableError(table, field.name,
                         QStringLiteral("%1: text with %2 cannot be stored on the server").arg(record, why));
    }
    return table_values::toStored(table, field, value);
}

QVariant fieldValue(const FieldDef& field, const Result& result, int row, int column)
{
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return QVariant(result.text(row, column));
    case FieldType::Numeric:
        // Whole-number and floating-point columns are both read through real(), so callers need
        // not look at the field's decimals.
        return QVariant(result.real(row, column));
    case FieldType::Date:
        // The raw bytes are tried first; text that gives no date there is left to the general
        // conversion.
        if (const std::optional<QDate> date =
                table_values::dateFromStoredText(result.raw(row, column), result.length(row, column)))
            return QVariant(*date);
        return table_values::fromStored(field, QVariant(result.text(row, column)));
    case FieldType::Logical:
        return QVariant(result.integer(row, column) != 0);
    case FieldType::Picture:
        return QVariant(result.bytes(row, column));
    }
    return QVariant();
}

}  // namespace velmora::pg_table_schema
