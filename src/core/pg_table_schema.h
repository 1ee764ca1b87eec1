#pragma once

// How a table's structure and values are kept on the server (see
// pg_table_engine.h): the SQL names, the catalogue tables of the schema,
// the columns and tags' indexes, and values to and from the server.

#include <QString>
#include <QVariant>
#include <QVector>

#include "table.h"

namespace velmora::pg_sql {
class Connection;
class Result;
struct Statement;
}  // namespace velmora::pg_sql

namespace velmora::pg_table_schema {

// "schema"."table" (the table's name in lower case).
QString qualified(const QString& schema, const QString& table);
// The column of a field: its name in lower case, quoted.
QString column(const QString& field);
// A key expression (plain SQL) as the text the tags' indexes hold and every
// ordered query names, in byte order.
QString keySql(const QString& expression);

// The name a table of the schema was created with, letter case ignored;
// empty when there is none. One round trip; inside a transaction, only on a
// schema that has its catalogue (a missing one would undo the transaction).
QString findTable(pg_sql::Connection& db, const QString& schema, const QString& table);
// Checks a definition as the SQLite engine does (the same names, and key
// expressions that both engines read alike); gives each tag's plain SQL.
QVector<QString> checkDefinition(const TableDef& def);
// Drops the table (found in any letter case) and its catalogue rows, when
// it is there, as part of the caller's transaction.
void dropTable(pg_sql::Connection& db, const QString& schema, const QString& table);
// Makes the schema and its catalogue when missing and the table (replacing
// one of the same name), in one transaction; schemaKey serialises makers.
void writeTable(pg_sql::Connection& db, const QString& schema, qint64 schemaKey, const TableDef& def,
                const QVector<QString>& tagSql);
// A table's structure as its catalogue keeps it.
struct Structure {
    QString name;  // as created; empty when the register has no such table
    QVector<FieldDef> fields;
    QVector<TagDef> tags;
    QVector<QString> tagSql;  // each tag's plain SQL
};
// The structure of a table of the schema, found by name in any letter case,
// in one round trip; first, when given, runs ahead of it in the same round
// trip and its result goes to *firstResult (its failure is raised).
Structure readTable(pg_sql::Connection& db, const QString& schema, const QString& table,
                    const pg_sql::Statement* first = nullptr, pg_sql::Result* firstResult = nullptr);

// Makes (or makes again) in schema the functions of SQLite that key
// expressions may call: soundex() and iif(). Connections of the register
// find them through their search_path.
QString keyFunctionsSql(const QString& schema);

QString columnSql(const FieldDef& field);
QString indexName(const QString& table, const QString& tag);
QString createIndexSql(const QString& schema, const QString& table, const QString& tag, const QString& sql,
                       bool descending);
void recordField(pg_sql::Connection& db, const QString& schema, const QString& table, const FieldDef& field);
void recordTag(pg_sql::Connection& db, const QString& schema, const QString& table, const TagDef& tag,
               const QString& sql);
// Sets the record numbers' sequence to follow the highest one there is, as
// part of the caller's transaction (undone with it); it takes the table's
// ACCESS EXCLUSIVE lock until then.
void followHighestRecno(pg_sql::Connection& db, const QString& schema, const QString& table);

// A value as a parameter for the server, after the storage rules: refuses
// (TableError naming table, field and record; recno 0 for a new one) text
// that the server cannot store, a NUL character or broken UTF-16.
QVariant toServer(const QString& table, const FieldDef& field, const QVariant& value, qint64 recno);
// A field's value from a column of a row.
QVariant fieldValue(const FieldDef& field, const pg_sql::Result& result, int row, int column);

}  // namespace velmora::pg_table_schema
