/*
 * Implements the table error and the in-memory record. A Record pairs a field list, which it may
 * share with other records, with its own values in the same order; lookups by name go through
 * fieldIndex(). The typed getters pass requireField(), which throws TableError for an unknown
 * field or a wrong type, while value() and set() check the name alone.
 */
#include "table.h"

namespace velmora {

namespace {

// Gives "CUST.NAME: reason" with a field, "CUST: reason" without one, and the bare reason when
// both names are empty.
std::string errorText(const QString& table, const QString& field, const QString& reason)
{
    QString text = table;
    if (!field.isEmpty())
        text += u'.' + field;
    return (text.isEmpty() ? reason : text + QStringLiteral(": ") + reason).toStdString();
}

const char* typeName(FieldType type)
{
    switch (type) {
    case FieldType::Character:
        return "character";
    case FieldType::Numeric:
        return "numeric";
    case FieldType::Date:
        return "date";
    case FieldType::Logical:
        return "logical";
    case FieldType::Memo:
        return "memo";
    case FieldType::Picture:
        return "picture";
    }
    return "";
}

}  // namespace

// The base class is built first, so errorText() reads the strings before the members move them
// away.
TableError::TableError(QString table, QString field, QString reason, std::source_location where)
    : std::runtime_error(errorText(table, field, reason)), table_(std::move(table)), field_(std::move(field)),
      reason_(std::move(reason)), line_(static_cast<int>(where.line()))
{
}

Record::Record(std::shared_ptr<const QVector<FieldDef>> fields, QVector<QVariant> values, qint64 recno, QString table)
    : fields_(std::move(fields)), values_(std::move(values)), recno_(recno), table_(std::move(table))
{
}

const QVector<FieldDef>& Record::fields() const
{
    // A Record without a field list still needs something to return a reference to.
    static const QVector<FieldDef> none;
    return fields_ ? *fields_ : none;
}

int Record::fieldIndex(const QString& name) const
{
    if (!fields_)
        return -1;
    for (int i = 0; i < fields_->size(); ++i) {
        if (fields_->at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Record::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(table_, name, QStringLiteral("unknown field"));
    // QVector::value() gives an invalid QVariant when there are fewer values than fields.
    return values_.value(i);
}

int Record::requireField(const QString& name, FieldType type) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(table_, name, QStringLiteral("unknown field"));
    // A memo passes as character, which lets text() read both; no other type stands in for
    // another.
    if (fields_->at(i).type != type && !(type == FieldType::Character && fields_->at(i).type == FieldType::Memo))
        throw TableError(table_, name, QStringLiteral("not a %1 field").arg(QLatin1String(typeName(type))));
    return i;
}

QString Record::text(const QString& name) const
{
    return values_.value(requireField(name, FieldType::Character)).toString();
}
double Record::number(const QString& name) const
{
    return values_.value(requireField(name, FieldType::Numeric)).toDouble();
}
QDate Record::date(const QString& name) const { return values_.value(requireField(name, FieldType::Date)).toDate(); }
bool Record::logical(const QString& name) const
{
    return values_.value(requireField(name, FieldType::Logical)).toBool();
}
QByteArray Record::bytes(const QString& name) const
{
    return values_.value(requireField(name, FieldType::Picture)).toByteArray();
}

void Record::set(const QString& name, const QVariant& value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(table_, name, QStringLiteral("unknown field"));
    // The value is stored as given; its type is not compared with the field's.
    values_[i] = value;
}

QString dtos(const QDate& date)
{
    // Eight blanks are also what dtos() gives for an empty date in a key expression, so texts
    // built here and in SQL agree.
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

}  // namespace velmora
