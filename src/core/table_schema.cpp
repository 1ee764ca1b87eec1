/*
 * Keeps a table's definition inside its SQLite database and builds the SQL that creates it. A new
 * definition goes through checkDefinition(), which validates it, expands the tag keys and builds
 * the schema once in memory; the key list it returns is what writeSchema() needs, one entry per
 * tag in the same order. readSchema() reads the definition back from _table, _fields and _tags,
 * with the key list in step again. Names beginning with '_' are free for this use because a valid
 * name begins with a letter.
 */
#include "table_schema.h"

#include "table_keys.h"
#include "table_values.h"

namespace velmora::table_schema {

using table_keys::quoted;
using table_sql::Connection;
using table_sql::Query;
using table_sql::Transaction;

// position is left out, so SQLite numbers the rows as they come; calls must follow field order,
// because readSchema() sorts by position.
void recordField(Connection& db, const FieldDef& field)
{
    Query(db, "INSERT INTO _fields (name, type, width, decimals) VALUES (?1, ?2, ?3, ?4)")
        .bind(field.name)
        .bind(QString(QChar::fromLatin1(typeCode(field.type))))
        .bind(field.width)
        .bind(field.decimals)
        .run();
}

// sql is the expanded form of tag.expression; both are kept, so readSchema() can give back the key
// as written beside its SQL. Order counts as for recordField().
void recordTag(Connection& db, const TagDef& tag, const QString& sql)
{
    Query(db, "INSERT INTO _tags (name, expression, sql, descending) VALUES (?1, ?2, ?3, ?4)")
        .bind(tag.name)
        .bind(tag.expression)
        .bind(sql)
        .bind(tag.descending)
        .run();
}

// These letters are stored in _fields, so changing one makes existing tables that use it fail in
// readSchema().
char typeCode(FieldType type)
{
    switch (type) {
    case FieldType::Character:
        return 'C';
    case FieldType::Numeric:
        return 'N';
    case FieldType::Date:
        return 'D';
    case FieldType::Logical:
        return 'L';
    case FieldType::Memo:
        return 'M';
    case FieldType::Picture:
        return 'P';
    }
    return '?';
}

// Reverses typeCode() by trying each listed type; a new type has to be added here as well. *type
// is left alone when nothing matches.
bool typeFromCode(const QString& code, FieldType* type)
{
    for (FieldType t : {FieldType::Character, FieldType::Numeric, FieldType::Date, FieldType::Logical, FieldType::Memo,
                        FieldType::Picture}) {
        if (code == QChar::fromLatin1(typeCode(t))) {
            *type = t;
            return true;
        }
    }
    return false;
}

// Columns refuse NULL and start from a default instead: a character field of width 3 gets three
// spaces, not an empty text. Numerics without decimals become INTEGER, others REAL.
QString columnSql(const FieldDef& field)
{
    const QString name = quoted(field.name);
    switch (field.type) {
    case FieldType::Character:
        return name + QStringLiteral(" TEXT NOT NULL DEFAULT '%1'").arg(QString(field.width, u' '));
    case FieldType::Numeric:
        return name + (field.decimals == 0 ? QStringLiteral(" INTEGER NOT NULL DEFAULT 0")
                                           : QStringLiteral(" REAL NOT NULL DEFAULT 0.0"));
    case FieldType::Date:
        return name + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    case FieldType::Logical:
        return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    case FieldType::Memo:
        return name + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    case FieldType::Picture:
        return name + QStringLiteral(" BLOB NOT NULL DEFAULT x''");
    }
    return name;
}

// _recno, as an INTEGER PRIMARY KEY, is SQLite's own row id.
QString createTableSql(const QString& table, const QVector<FieldDef>& fields)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (_recno INTEGER PRIMARY KEY").arg(quoted(table));
    for (const FieldDef& field : fields)
        sql += QStringLiteral(", ") + columnSql(field);
    return sql + QStringLiteral(", _deleted INTEGER NOT NULL DEFAULT 0)");
}

// Tables and indexes share one set of names in SQLite, so the prefix lets a tag be called the same
// as its table.
QString indexName(const QString& tag) { return quoted(QStringLiteral("tag_") + tag); }

// Indexes live records alone; SQLite uses such an index just for queries whose condition implies
// _deleted = 0. The inner parentheses keep the expression whole in front of DESC.
QString createIndexSql(const QString& table, const QString& tag, const QString& expression, bool descending)
{
    // Filled in by one arg() call, so a %1 inside a literal of the expression is not replaced.
    return QStringLiteral("CREATE INDEX %1 ON %2 ((%3)%4) WHERE _deleted = 0")
        .arg(indexName(tag), quoted(table), expression, descending ? QStringLiteral(" DESC") : QString());
}

// Decimals need room for the point and a digit before it: width 5 allows up to 3 decimals, and
// width 2 allows none. Date, logical, memo and picture fields pass with whatever width they have.
void checkField(const QString& table, const FieldDef& field)
{
    if (!table_keys::isValidName(field.name))
        throw TableError(table, field.name, QStringLiteral("not a valid field name"));
    const bool widthOk = field.type == FieldType::Character ? field.width >= 1 && field.width <= 254
                         : field.type == FieldType::Numeric
                             ? field.width >= 1 && field.width <= table_values::maxNumericWidth &&
                                   field.decimals >= 0 && (field.decimals == 0 || field.decimals <= field.width - 2)
                             : true;
    if (!widthOk)
        throw TableError(table, field.name,
                         QStringLiteral("width %1,%2 not allowed").arg(field.width).arg(field.decimals));
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

StoredSchema readSchema(Connection& db)
{
    const TableError notATable(db.table(), QString(), QStringLiteral("not a table"));
    {
        Query q(db,
                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('_table', '_fields', '_tags')");
        if (!q.next() || q.integer(0) != 3)
            throw notATable;
    }
    StoredSchema stored;
    TableDef& def = stored.def;
    {
        Query q(db, "SELECT name FROM _table");
        if (!q.next())
            throw notATable;
        def.name = q.text(0);
    }
    {
        // The name kept in _table must also be that of a real table; this comparison minds letter
        // case.
        Query q(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
        q.bind(def.name);
        if (!table_keys::isValidName(def.name) || !q.next() || q.integer(0) != 1)
            throw notATable;
    }
    // From here on the connection carries the name stored in the database, not the one it was
    // opened with.
    db.setTable(def.name);
    {
        Query q(db, "SELECT name, type, width, decimals FROM _fields ORDER BY position");
        while (q.next()) {
            FieldDef field{q.text(0), FieldType::Character, static_cast<int>(q.integer(2)),
                           static_cast<int>(q.integer(3))};
            if (!typeFromCode(q.text(1), &field.type) || !table_keys::isValidName(field.name))
                throw TableError(def.name, field.name, QStringLiteral("not a table (unknown field type)"));
            def.fields.append(field);
        }
    }
    {
        Query q(db, "SELECT name, expression, sql, descending FROM _tags ORDER BY position");
        while (q.next()) {
            // Appended together, so tagSql[i] belongs to tags[i].
            def.tags.append(TagDef{q.text(0), q.text(1), q.integer(3) != 0});
            stored.tagSql.append(q.text(2));
        }
    }
    return stored;
}

// tagSql must hold an entry for each tag. Everything runs in one transaction whose commit comes
// last, so an error on the way skips it.
void writeSchema(Connection& db, const TableDef& def, const QVector<QString>& tagSql)
{
    Transaction transaction(db);
    db.exec(QStringLiteral("CREATE TABLE _table (name TEXT NOT NULL)"));
    db.exec(QStringLiteral("CREATE TABLE _fields (position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                           "type TEXT NOT NULL, width INTEGER NOT NULL, decimals INTEGER NOT NULL)"));
    db.exec(QStringLiteral("CREATE TABLE _tags (position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                           "expression TEXT NOT NULL, sql TEXT NOT NULL, descending INTEGER NOT NULL)"));
    db.exec(createTableSql(def.name, def.fields));
    Query(db, "INSERT INTO _table (name) VALUES (?1)").bind(def.name).run();
    for (const FieldDef& field : def.fields)
        recordField(db, field);
    for (int i = 0; i < def.tags.size(); ++i) {
        const TagDef& tag = def.tags[i];
        // Creating the index is where SQLite finds an unknown field in the key; the error is
        // thrown again with the tag's name in it.
        try {
            db.exec(createIndexSql(def.name, tag.name, tagSql[i], tag.descending));
        } catch (const TableError& error) {
            throw TableError(def.name, tag.name, error.reason());
        }
        recordTag(db, tag, tagSql[i]);
    }
    transaction.commit();
}

// Returns the expanded tag keys for writeSchema(), or throws TableError at the first fault.
QVector<QString> checkDefinition(const TableDef& def)
{
    if (!table_keys::isValidName(def.name))
        throw TableError(def.name, QString(), QStringLiteral("not a valid table name"));
    if (def.fields.isEmpty())
        throw TableError(def.name, QString(), QStringLiteral("no fields"));
    for (int i = 0; i < def.fields.size(); ++i) {
        checkField(def.name, def.fields[i]);
        // Each name is compared with the earlier ones, letter case ignored as SQLite does for
        // columns.
        for (int j = 0; j < i; ++j) {
            if (sameName(def.fields[i].name, def.fields[j].name))
                throw TableError(def.name, def.fields[i].name, QStringLiteral("field defined twice"));
        }
    }
    QVector<QString> tagSql;
    for (int i = 0; i < def.tags.size(); ++i) {
        const TagDef& tag = def.tags[i];
        if (!table_keys::isValidName(tag.name))
            throw TableError(def.name, tag.name, QStringLiteral("not a valid tag name"));
        for (int j = 0; j < i; ++j) {
            if (sameName(tag.name, def.tags[j].name))
                throw TableError(def.name, tag.name, QStringLiteral("tag defined twice"));
        }
        tagSql.append(table_keys::expandKeyExpression(def.name, tag.name, tag.expression));
    }
    // Building it in memory first finds every fault (an unknown field in a
    // key) before the file is touched.
    Connection trial(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, def.name);
    writeSchema(trial, def, tagSql);
    return tagSql;
}

}  // namespace velmora::table_schema
