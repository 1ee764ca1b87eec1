#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace velmora {

// Bold captions above a screen's controls: a screen's heading, or the
// product name in large type.
enum class HeadingSize { Heading, Product };

QLabel* makeHeading(const QString& text, const QString& objectName, HeadingSize size, QWidget* parent);

}  // namespace velmora
