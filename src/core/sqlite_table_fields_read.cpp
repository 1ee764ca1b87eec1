// Bulk reads of some fields of a table only.

#include "sqlite_table_engine.h"
#include "table_keys.h"

namespace velmora {

using table_keys::quoted;
using table_sql::Query;

namespace {

// The fields named, as the table defines them, and their columns, each
// after ", ".
std::pair<std::shared_ptr<const QVector<FieldDef>>, QString> chosenFields(const TableEngine& table,
                                                                          const QStringList& fields)
{
    auto chosen = std::make_shared<QVector<FieldDef>>();
    QString columns;
    // Names are looked up in the order given, and a name given twice yields its column twice, so
    // position i in the list and in the column text stay in step.
    for (const QString& name : fields) {
        const int index = table.fieldIndex(name);
        if (index < 0)
            throw TableError(table.name(), name, QStringLiteral("unknown field"));
        chosen->append(table.fields().at(index));
        columns += QStringLiteral(", ") + quoted(table.fields().at(index).name);
    }
    // The text starts with a comma because it is put straight after _recno; with no fields asked
    // for it is empty and the SELECT still holds.
    return {chosen, columns};
}

}  // namespace

// Runs a query whose first result column must be _recno, followed by the chosen fields in the same
// order. Parameters are bound by position, so their order must match the numbered marks in the
// SQL.
QVector<Record> SqliteTableEngine::readFields(const std::shared_ptr<const QVector<FieldDef>>& chosen,
                                              const std::string& sql, const QVariantList& parameters)
{
    Query q(*db_, sql);
    for (const QVariant& parameter : parameters)
        q.bind(parameter);
    QVector<Record> result;
    while (q.next()) {
        QVector<QVariant> values;
        values.reserve(chosen->size());
        // Column 0 is the record number, so field i is read from column i + 1: with two fields,
        // columns 1 and 2.
        for (int i = 0; i < chosen->size(); ++i)
            values.append(q.fieldValue(chosen->at(i), i + 1));
        result.append(Record(chosen, std::move(values), q.integer(0), name_));
    }
    return result;
}

QVector<Record> SqliteTableEngine::rowsWithFields(const QStringList& fields, const QString& tag,
                                                  const QString& keyPrefix, int limit)
{
    const auto [chosen, columns] = chosenFields(*this, fields);

    // Zero means record order; tags count from 1, hence the order - 1 below.
    const int order = orderIndex(tag);
    QString where = QStringLiteral(" WHERE _deleted = 0");
    QString inOrder = QStringLiteral(" ORDER BY _recno ASC");
    if (order > 0) {
        const Tag& t = tags_.at(order - 1);
        const QString key = u'(' + t.sql + u')';
        // Records with equal keys come in record order, also under a descending tag, so a limit
        // cuts the list at a definite place.
        inOrder = QStringLiteral(" ORDER BY %1 %2, _recno ASC")
                      .arg(key, t.def.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        if (!keyPrefix.isEmpty())
            where += QStringLiteral(" AND ") + table_keys::keyPrefixCondition(key);
    } else if (!keyPrefix.isEmpty()) {
        throw TableError(name_, QString(), QStringLiteral("a key prefix needs a tag"));
    }
    // The key prefix, when there is one, takes ?1 and moves the limit to ?2; the parameters below
    // are appended in that same order.
    const QString limitMark = keyPrefix.isEmpty() ? QStringLiteral("?1") : QStringLiteral("?2");
    const std::string sql = (QStringLiteral("SELECT _recno%1 FROM %2").arg(columns, quoted(name_)) + where + inOrder +
                             QStringLiteral(" LIMIT ") + limitMark)
                                .toStdString();
    QVariantList parameters;
    if (!keyPrefix.isEmpty())
        parameters.append(keyPrefix);
    // SQLite takes a negative LIMIT as no limit, while 0 returns no records.
    parameters.append(static_cast<qint64>(limit < 0 ? -1 : limit));
    return readFields(chosen, sql, parameters);
}

QVector<Record> SqliteTableEngine::rowsSelected(const QStringList& fields, const RecordFilter& filter)
{
    const auto [chosen, columns] = chosenFields(*this, fields);
    QVariantList parameters;
    // The condition goes into the SQL in parentheses, so an OR within it cannot bring deleted
    // records back in.
    const QString where = filterSql(filter, &parameters);
    // NOT INDEXED: the tags are partial indexes over "_deleted = 0", which
    // SQLite would walk, reading the table in key order, many times slower
    // than one pass through it in its own order.
    const std::string sql =
        QStringLiteral("SELECT _recno%1 FROM %2 NOT INDEXED WHERE _deleted = 0 AND (%3) ORDER BY _recno ASC")
            .arg(columns, quoted(name_), where)
            .toStdString();
    return readFields(chosen, sql, parameters);
}

}  // namespace velmora
