/*
 * Turns a field's value into list text according to the field's type; logical and picture fields
 * give an empty text.
 */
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
        // With two decimals, 12.5 shows as 12.50.
        return QString::number(value.toDouble(), 'f', field.decimals);
    case FieldType::Logical:
    case FieldType::Picture:
        break;
    }
    return QString();
}

}  // namespace velmora
