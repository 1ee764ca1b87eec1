#include "cell_text.h"

#include <QDate>

#include "date_text.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

QString cellText(const FieldDef& field, const QVariant& value)
{
    switch (field.type) {
    case FieldType::Character:
        return trimRight(value.toString());
    case FieldType::Memo:
        return value.toString();
    case FieldType::Date:
        return dateText(value.toDate());
    case FieldType::Numeric:
        return QString::number(value.toDouble(), 'f', field.decimals);
    case FieldType::Logical:
    case FieldType::Picture:
        break;
    }
    return QString();
}

QString firstLine(const QString& memo, int limit)
{
    qsizetype end = 0;
    while (end < memo.size() && memo.at(end) != u'\r' && memo.at(end) != u'\n')
        ++end;
    return memo.left(qMin<qsizetype>(end, limit));
}

}  // namespace velmora
