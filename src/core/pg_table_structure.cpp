// The whole-table operations of the engine on a server: packing, tags and
// fields.

#include "pg_sql.h"
#include "pg_table_engine.h"
#include "pg_table_schema.h"
#include "table_keys.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora {

using namespace pg_table_schema;
using pg_sql::Transaction;

// Structure changes run in one transaction, and the engine reads the
// structure again afterwards, also when the change failed.
template <typename Work>
void PgTableEngine::structureChange(Work&& work)
{
    requireExclusive();
    settle();
    wrote();
    // The position is noted before the work, because the reload afterwards replaces the state it
    // belongs to.
    const qint64 recno = recno_;
    const bool atEnd = eof_;
    auto reload = [this] { loadStructure(pg_table_schema::readTable(*db_, where_.schema(), name_)); };
    try {
        // Lives only inside the try block, so it has ended before the handler reloads; reading
        // within a failed transaction would itself fail.
        Transaction transaction(*db_);
        work();
        transaction.commit();
    } catch (...) {
        wrote();
        reload();
        // At the end of the table there is no record to return to.
        if (!atEnd)
            goRecord(recno);
        throw;
    }
    wrote();
    reload();
    if (!atEnd)
        goRecord(recno);
}

void PgTableEngine::pack()
{
    structureChange([&] {
        const QString t = table();
        // Deleting first leaves no gaps: if records 2, 5 and 9 remain, they become -1, -2 and -3,
        // then 1, 2 and 3, and the next append gets 4.
        db_->exec(QStringLiteral("DELETE FROM %1 WHERE _deleted").arg(t));
        // Renumbered 1 to n in record order, through negative numbers so
        // that no two records ever share one.
        db_->exec(QStringLiteral("UPDATE %1 SET _recno = -n.position FROM (SELECT _recno AS old, row_number() OVER "
                                 "(ORDER BY _recno) AS position FROM %1) AS n WHERE _recno = n.old; "
                                 "UPDATE %1 SET _recno = -_recno")
                      .arg(t));
        followHighestRecno(*db_, where_.schema(), name_);
    });
    // The number restored by structureChange may now belong to another record, so the position is
    // set anew.
    goTop();
}

void PgTableEngine::rebuildTags()
{
    // Also rebuilds the primary key's index, not only those of the tags.
    structureChange([&] { db_->exec(QStringLiteral("REINDEX TABLE %1").arg(table())); });
}

void PgTableEngine::removeAllTags()
{
    structureChange([&] {
        // tags_ still holds the old list here, as it is reloaded only after the commit.
        for (const Tag& tag : tags_)
            db_->exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                          .arg(table_keys::quoted(where_.schema()), indexName(name_, tag.def.name)));
        db_->run(QStringLiteral("DELETE FROM %1._tags WHERE tbl = $1")
                     .arg(table_keys::quoted(where_.schema()))
                     .toStdString(),
                 {name_});
    });
}

void PgTableEngine::addTag(const TagDef& tag)
{
    requireExclusive();
    if (!table_keys::isValidName(tag.name))
        throw TableError(name_, tag.name, QStringLiteral("not a valid tag name"));
    // Expanded before the transaction, so an expression that is refused changes nothing and needs
    // no reload.
    const QString sql = table_keys::expandKeyExpression(name_, tag.name, tag.expression);
    structureChange([&] {
        // A tag of the same name is replaced.
        const QString schema = table_keys::quoted(where_.schema());
        db_->exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(schema, indexName(name_, tag.name)));
        db_->run(
            QStringLiteral("DELETE FROM %1._tags WHERE tbl = $1 AND upper(name) = upper($2)").arg(schema).toStdString(),
            {name_, tag.name});
        try {
            db_->exec(createIndexSql(where_.schema(), name_, tag.name, sql, tag.descending));
        } catch (const TableError& error) {
            throw TableError(name_, tag.name, error.reason());
        }
        // The old row is gone by now, so a replaced tag moves to the end: replacing the second of
        // three gives it position 4.
        recordTag(*db_, where_.schema(), name_, tag, sql);
    });
}

void PgTableEngine::addField(const FieldDef& field, const QVariant& valueForExistingRows)
{
    requireExclusive();
    table_schema::checkField(name_, field);
    if (fieldIndex(field.name) >= 0)
        throw TableError(name_, field.name, QStringLiteral("field exists already"));
    // Converted before the table is touched, so a value that cannot be stored leaves it unchanged.
    // Record number 0 makes the error speak of a new record.
    const QVariant stored = toServer(name_, field, valueForExistingRows, 0);
    structureChange([&] {
        // Existing rows first get the column's default, which satisfies NOT NULL; the UPDATE then
        // gives the value to all rows, those marked deleted included.
        db_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table(), columnSql(field)));
        db_->run(QStringLiteral("UPDATE %1 SET %2 = $1").arg(table(), column(field.name)).toStdString(), {stored});
        recordField(*db_, where_.schema(), name_, field);
    });
}

void PgTableEngine::zap()
{
    requireExclusive();
    // Fields and tags stay as they are, so this needs no structureChange and no reload.
    inTransaction([&] {
        db_->exec(QStringLiteral("DELETE FROM %1").arg(table()));
        // Numbered from 1 again, as an emptied SQLite table is.
        followHighestRecno(*db_, where_.schema(), name_);
    });
    // Reached only when the transaction succeeded; after a failure the engine's state is not
    // emptied.
    setEmpty();
}

}  // namespace velmora
