// Sums and counts worked out inside SQLite.

#include "sqlite_table_engine.h"
#include "table_keys.h"

namespace velmora {

using table_sql::Query;

QVector<QVariantList> Table::summarise(const Summary& summary) const { return engine_->summarise(summary); }

QVector<QVariantList> SqliteTableEngine::summarise(const Summary& summary)
{
    const auto expand = [&](const QString& expression) {
        return u'(' + table_keys::expandKeyExpression(name_, QString(), expression) + u')';
    };
    QStringList columns;
    QStringList groupedBy;
    for (const QString& group : summary.groups) {
        columns << expand(group);
        groupedBy << QString::number(columns.size());
    }
    for (const QString& aggregate : summary.aggregates)
        columns << expand(aggregate);
    if (columns.isEmpty())
        throw TableError(name_, QString(), QStringLiteral("a summary needs a group or an aggregate"));

    // One pass through the table: the tags are partial indexes over live
    // records that SQLite would otherwise walk for "_deleted = 0", reading
    // the table in key order, many times slower than in its own.
    QString sql = QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE _deleted = 0")
                      .arg(columns.join(QStringLiteral(", ")), table_keys::quoted(name_));
    if (!summary.condition.isEmpty())
        sql += QStringLiteral(" AND ") + expand(summary.condition);
    if (!groupedBy.isEmpty()) {
        const QString positions = groupedBy.join(QStringLiteral(", "));
        sql += QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(positions);
    }

    Query q(*db_, sql.toStdString());
    for (const QVariant& parameter : summary.parameters)
        q.bind(parameter);
    QVector<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row.append(q.value(c));
        result.append(row);
    }
    return result;
}

}  // namespace velmora
