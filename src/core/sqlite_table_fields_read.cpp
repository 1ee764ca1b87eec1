// Bulk reads of some fields of a table only.

#include "sqlite_table_engine.h"
#include "table_keys.h"

namespace velmora {

using table_keys::quoted;
using table_sql::Query;

QVector<Record> SqliteTableEngine::rowsWithFields(const QStringList& fields, const QString& tag,
                                                  const QString& keyPrefix, int limit)
{
    auto chosen = std::make_shared<QVector<FieldDef>>();
    QString columns = QStringLiteral("_recno");
    for (const QString& name : fields) {
        const int index = fieldIndex(name);
        if (index < 0)
            throw TableError(name_, name, QStringLiteral("unknown field"));
        chosen->append(fields_->at(index));
        columns += QStringLiteral(", ") + quoted(fields_->at(index).name);
    }

    const int order = orderIndex(tag);
    QString where = QStringLiteral(" WHERE _deleted = 0");
    QString inOrder = QStringLiteral(" ORDER BY _recno ASC");
    if (order > 0) {
        const Tag& t = tags_.at(order - 1);
        const QString key = u'(' + t.sql + u')';
        inOrder = QStringLiteral(" ORDER BY %1 %2, _recno ASC")
                      .arg(key, t.def.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        if (!keyPrefix.isEmpty())
            where += QStringLiteral(" AND ") + table_keys::keyPrefixCondition(key);
    } else if (!keyPrefix.isEmpty()) {
        throw TableError(name_, QString(), QStringLiteral("a key prefix needs a tag"));
    }
    const QString limitMark = keyPrefix.isEmpty() ? QStringLiteral("?1") : QStringLiteral("?2");
    const std::string sql = (QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(name_)) + where + inOrder +
                             QStringLiteral(" LIMIT ") + limitMark)
                                .toStdString();

    Query q(*db_, sql);
    if (!keyPrefix.isEmpty())
        q.bind(keyPrefix);
    q.bind(static_cast<qint64>(limit < 0 ? -1 : limit));
    QVector<Record> result;
    std::shared_ptr<const QVector<FieldDef>> shared = chosen;
    while (q.next()) {
        QVector<QVariant> values;
        values.reserve(chosen->size());
        for (int i = 0; i < chosen->size(); ++i)
            values.append(q.fieldValue(chosen->at(i), i + 1));
        result.append(Record(shared, std::move(values), q.integer(0), name_));
    }
    return result;
}

}  // namespace velmora
