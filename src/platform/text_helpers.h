#pragma once

#include <QString>

namespace velmora {

// The text without its trailing blanks (fixed-width fields are stored
// padded; most rules compare them without the padding).
QString trimRight(const QString& text);

}  // namespace velmora
