#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

struct FieldDef;

// A field's value as a list shows it: texts without their padding, dates in
// the register's date order, numbers with the field's decimals.
QString cellText(const FieldDef& field, const QVariant& value);

}  // namespace velmora
