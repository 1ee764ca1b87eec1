/*
 * Makes bold labels sized in proportion to the label's own font.
 */
#include "widgets_heading.h"

#include <QLabel>

namespace velmora {

QLabel* makeHeading(const QString& text, const QString& objectName, HeadingSize size, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    // From 10 points, a heading becomes 15 and the product name 30.
    font.setPointSizeF(font.pointSizeF() * (size == HeadingSize::Product ? 3.0 : 1.5));
    label->setFont(font);
    return label;
}

}  // namespace velmora
