/*
 * Builds two kinds of read-only box: the message line is a plain QLineEdit that refuses the focus,
 * the display box a TextBox whose focus policy is left as it was.
 */
#include "widgets_display.h"

#include <QLineEdit>

#include "widgets_text_box.h"

namespace velmora {

QLineEdit* makeMessageLine(QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(QStringLiteral("message"));
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    line->setFrame(false);
    return line;
}

TextBox* makeDisplayBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new TextBox(parent);
    box->setObjectName(name);
    box->setText(text);
    box->setReadOnly(true);
    return box;
}

}  // namespace velmora
