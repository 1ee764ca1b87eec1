// The whole-table operations of the engine: packing, tags and fields.

#include "sqlite_table_engine.h"
#include "table_keys.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora {

using namespace table_schema;
using table_keys::quoted;
using table_sql::Query;
using table_sql::Transaction;

// Structure changes run in one transaction with no statement kept, and the
// engine rereads the structure afterwards, also when the change failed.
template <typename Work>
void SqliteTableEngine::structureChange(Work&& work)
{
    requireExclusive();
    db_->clearStatements();
    try {
        Transaction transaction(*db_);
        work();
        transaction.commit();
    } catch (...) {
        const qint64 recno = recno_;
        loadStructure();
        goRecord(recno);
        throw;
    }
    const qint64 recno = recno_;
    const bool atEnd = eof_;
    loadStructure();
    if (!atEnd)
        goRecord(recno);
}

void SqliteTableEngine::pack()
{
    structureChange([&] {
        const QString table = quoted(name_);
        const QString& columns = fieldColumns_;
        db_->exec(createTableSql(QStringLiteral("_packing"), *fields_));
        // Inserted in record order into an empty table: numbered 1 to n.
        db_->exec(QStringLiteral("INSERT INTO _packing (%1) SELECT %1 FROM %2 WHERE _deleted = 0 ORDER BY _recno")
                      .arg(columns, table));
        db_->exec(QStringLiteral("DROP TABLE %1").arg(table));
        db_->exec(QStringLiteral("ALTER TABLE _packing RENAME TO %1").arg(table));
        for (const Tag& tag : tags_)
            db_->exec(createIndexSql(name_, tag.def.name, tag.sql, tag.def.descending));
    });
    // Give the freed pages back to the file system; atomic on its own, and
    // only possible outside a caller's transaction.
    if (db_->transactionDepth() == 0)
        db_->exec(QStringLiteral("VACUUM"));
    goTop();
}

void SqliteTableEngine::rebuildTags()
{
    structureChange([&] {
        for (const Tag& tag : tags_) {
            db_->exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(tag.def.name)));
            db_->exec(createIndexSql(name_, tag.def.name, tag.sql, tag.def.descending));
        }
    });
}

void SqliteTableEngine::removeAllTags()
{
    structureChange([&] {
        for (const Tag& tag : tags_)
            db_->exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(tag.def.name)));
        db_->exec(QStringLiteral("DELETE FROM _tags"));
    });
}

void SqliteTableEngine::addTag(const TagDef& tag)
{
    requireExclusive();
    if (!table_keys::isValidName(tag.name))
        throw TableError(name_, tag.name, QStringLiteral("not a valid tag name"));
    const QString sql = table_keys::expandKeyExpression(name_, tag.name, tag.expression);
    structureChange([&] {
        // A tag of the same name is replaced.
        db_->exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(tag.name)));
        Query(*db_, "DELETE FROM _tags WHERE name = ?1 COLLATE NOCASE").bind(tag.name).run();
        try {
            db_->exec(createIndexSql(name_, tag.name, sql, tag.descending));
        } catch (const TableError& error) {
            throw TableError(name_, tag.name, error.reason());
        }
        recordTag(*db_, tag, sql);
    });
}

void SqliteTableEngine::addField(const FieldDef& field, const QVariant& valueForExistingRows)
{
    requireExclusive();
    checkField(name_, field);
    if (fieldIndex(field.name) >= 0)
        throw TableError(name_, field.name, QStringLiteral("field exists already"));
    const QVariant stored = table_values::toStored(name_, field, valueForExistingRows);
    structureChange([&] {
        db_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(name_), columnSql(field)));
        Query(*db_, QStringLiteral("UPDATE %1 SET %2 = ?1").arg(quoted(name_), quoted(field.name)).toStdString())
            .bind(stored)
            .run();
        recordField(*db_, field);
    });
}

}  // namespace velmora
