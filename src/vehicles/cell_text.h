#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

struct FieldDef;

// A field's value as a list shows it: texts without their padding, dates in
// the register's date order, numbers with the field's decimals.
QString cellText(const FieldDef& field, const QVariant& value);

// The first line of a memo, cut at limit characters.
QString firstLine(const QString& memo, int limit);

}  // namespace velmora
