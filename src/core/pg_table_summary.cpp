// Sums and counts worked out inside the server, giving the rows the SQLite
// engine gives for the same Summary.

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "pg_sql.h"
#include "pg_table_engine.h"
#include "pg_table_schema.h"
#include "table_keys.h"

namespace velmora {

using pg_sql::Result;
using table_keys::pastQuoted;

namespace {

bool isWordStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool isWordPart(QChar c) { return isWordStart(c) || (c >= u'0' && c <= u'9'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Type object ids of the server's built-in types that need telling apart.
enum : unsigned {
    boolType = 16,
    byteaType = 17,
    nameType = 19,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    textType = 25,
    oidType = 26,
    float4Type = 700,
    float8Type = 701,
    bpcharType = 1042,
    varcharType = 1043,
    numericType = 1700,
};

bool isText(unsigned type)
{
    return type == textType || type == varcharType || type == bpcharType || type == nameType;
}

// A value of the result as SQLite gives it: whole numbers (truth values as
// 0 and 1, a sum of whole numbers) as qint64, others as double, texts,
// bytes, and NULL as an invalid QVariant.
QVariant summaryValue(const Result& result, int row, int column, unsigned type)
{
    if (result.isNull(row, column))
        return QVariant();
    switch (type) {
    case boolType:
        return QVariant(qint64(result.logical(row, column) ? 1 : 0));
    case int2Type:
    case int4Type:
    case int8Type:
    case oidType:
        return QVariant(result.integer(row, column));
    case float4Type:
    case float8Type:
        return QVariant(result.real(row, column));
    case numericType: {
        const char* text = result.raw(row, column);
        char* end = nullptr;
        errno = 0;
        const long long whole = std::strtoll(text, &end, 10);
        if (errno == 0 && end && *end == '\0')
            return QVariant(qint64(whole));
        return QVariant(result.real(row, column));
    }
    case byteaType:
        return QVariant(result.bytes(row, column));
    default:
        return QVariant(result.text(row, column));
    }
}

}  // namespace

// An expression of the summary (SQL that both engines read alike, naming
// fields and ?N parameters) as the server's: dtos() expanded as in keys,
// each field its quoted column (a field's name can be a word the server
// keeps, such as DEFAULT or USER), ?N as $N, a double parameter typed as
// one (the server would otherwise take the type of the column it meets,
// and a whole-number column would refuse a fraction).
QString PgTableEngine::summarySql(const QString& expression, const QVariantList& parameters) const
{
    const QString expanded = u'(' + table_keys::expandKeyExpression(name_, QString(), expression) + u')';
    QString out;
    int highest = 0;  // a bare ? is the parameter after the highest so far
    auto parameter = [&](int number) {
        highest = std::max(highest, number);
        QString text = u'$' + QString::number(number);
        if (number >= 1 && number <= parameters.size() && parameters[number - 1].typeId() == QMetaType::Double)
            text = u'(' + text + QStringLiteral("::float8)");
        return text;
    };
    qsizetype i = 0;
    while (i < expanded.size()) {
        const QChar c = expanded[i];
        if (c == u'\'') {
            const qsizetype end = pastQuoted(expanded, i);
            out += expanded.mid(i, end - i);
            i = end;
        } else if (c == u'"') {
            const qsizetype end = pastQuoted(expanded, i);
            const QString quotedName = expanded.mid(i, end - i);
            const int field = fieldIndex(quotedName.mid(1, quotedName.size() - 2).replace(QStringLiteral("\"\""),
                                                                                          QStringLiteral("\"")));
            out += field >= 0 ? pg_table_schema::column(fields_->at(field).name) : quotedName;
            i = end;
        } else if (c == u'?') {
            qsizetype end = i + 1;
            while (end < expanded.size() && isDigit(expanded[end]))
                ++end;
            out += parameter(end > i + 1 ? expanded.mid(i + 1, end - i - 1).toInt() : highest + 1);
            i = end;
        } else if (isDigit(c)) {
            // A number, with any exponent or fraction, is not a name.
            qsizetype end = i + 1;
            while (end < expanded.size() && (isWordPart(expanded[end]) || expanded[end] == u'.'))
                ++end;
            out += expanded.mid(i, end - i);
            i = end;
        } else if (isWordStart(c)) {
            qsizetype end = i + 1;
            while (end < expanded.size() && isWordPart(expanded[end]))
                ++end;
            const QString word = expanded.mid(i, end - i);
            qsizetype next = end;
            while (next < expanded.size() && expanded[next].isSpace())
                ++next;
            const bool call = next < expanded.size() && expanded[next] == u'(';
            const int field = call ? -1 : fieldIndex(word);
            out += field >= 0 ? pg_table_schema::column(fields_->at(field).name) : word;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QVector<QVariantList> PgTableEngine::summarise(const Summary& summary)
{
    QStringList columns;
    for (const QString& group : summary.groups)
        columns << summarySql(group, summary.parameters);
    for (const QString& aggregate : summary.aggregates)
        columns << summarySql(aggregate, summary.parameters);
    if (columns.isEmpty())
        throw TableError(name_, QString(), QStringLiteral("a summary needs a group or an aggregate"));

    QStringList named;
    QStringList positions;
    for (int c = 0; c < columns.size(); ++c) {
        named << QStringLiteral("%1 AS c%2").arg(columns[c]).arg(c + 1);
        if (c < summary.groups.size())
            positions << QString::number(c + 1);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE NOT _deleted").arg(named.join(QStringLiteral(", ")), table());
    if (!summary.condition.isEmpty())
        sql += QStringLiteral(" AND ") + summarySql(summary.condition, summary.parameters);
    if (!positions.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + positions.join(QStringLiteral(", "));

    // Groups come in order as on SQLite: texts by byte value, an empty
    // group (NULL) first. Which groups are texts the server tells once.
    std::string base = sql.toStdString();
    auto known = summaryTypes_.find(base);
    if (known == summaryTypes_.end()) {
        const Result described = db_->describe(base);
        std::vector<unsigned> types;
        for (int c = 0; c < described.columns(); ++c)
            types.push_back(described.type(c));
        known = summaryTypes_.emplace(base, std::move(types)).first;
    }
    const std::vector<unsigned>& types = known->second;
    if (!positions.isEmpty()) {
        QStringList order;
        for (int c = 0; c < int(positions.size()); ++c)
            order << QStringLiteral("c%1%2 NULLS FIRST")
                         .arg(c + 1)
                         .arg(isText(types[c]) ? QStringLiteral(" COLLATE \"C\"") : QString());
        sql = QStringLiteral("SELECT * FROM (%1) AS summary ORDER BY %2").arg(sql, order.join(QStringLiteral(", ")));
    }

    QVector<QVariant> parameters;
    for (const QVariant& value : summary.parameters)
        parameters.append(value.typeId() == QMetaType::Bool ? QVariant(qint64(value.toBool() ? 1 : 0)) : value);
    const Result result = db_->run(sql.toStdString(), parameters, true);
    QVector<QVariantList> rows;
    rows.reserve(result.rows());
    for (int row = 0; row < result.rows(); ++row) {
        QVariantList values;
        values.reserve(int(types.size()));
        for (int c = 0; c < int(types.size()); ++c)
            values.append(summaryValue(result, row, c, types[c]));
        rows.append(values);
    }
    return rows;
}

}  // namespace velmora
