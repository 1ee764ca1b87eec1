#pragma once

// How a table's structure is written into its file: the SQL table, the
// engine's own tables (_table, _fields, _tags) and the tags' indexes.

#include <QString>
#include <QVector>

#include "table.h"
#include "table_sql.h"

namespace velmora::table_schema {

// The letter a field type is kept under in _fields; false when unknown.
char typeCode(FieldType type);
bool typeFromCode(const QString& code, FieldType* type);

bool sameName(const QString& a, const QString& b);  // letter case ignored

// The column of a field, with its blank value as default.
QString columnSql(const FieldDef& field);
QString createTableSql(const QString& table, const QVector<FieldDef>& fields);
QString indexName(const QString& tag);
QString createIndexSql(const QString& table, const QString& tag, const QString& expression, bool descending);

// Refuses (TableError) a field name or width that cannot be.
void checkField(const QString& table, const FieldDef& field);
// Checks a whole definition by building it in memory; gives each tag's
// expression as plain SQL.
QVector<QString> checkDefinition(const TableDef& def);
// A table file's structure as the engine's tables hold it, each tag's
// expression as plain SQL beside it.
struct StoredSchema {
    TableDef def;
    QVector<QString> tagSql;
};
// Reads it from db, whose table label becomes the table's own name;
// TableError "not a table" when the file holds no table of the engine.
StoredSchema readSchema(table_sql::Connection& db);
// Writes def into an empty connection, in one transaction.
void writeSchema(table_sql::Connection& db, const TableDef& def, const QVector<QString>& tagSql);
// Records a field or a tag in the engine's tables.
void recordField(table_sql::Connection& db, const FieldDef& field);
void recordTag(table_sql::Connection& db, const TagDef& tag, const QString& sql);

}  // namespace velmora::table_schema
