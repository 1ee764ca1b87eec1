#include "widgets_number_box.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include <cmath>

#include "text_helpers.h"

namespace velmora {

NumberBox::NumberBox(const QString& pattern, QWidget* parent) : TextBox(parent)
{
    grouped_ = pattern.contains(u',');
    digits_ = patternDigits(pattern);
    decimals_ = patternDecimals(pattern);
    QString expression = QStringLiteral("\\d{0,%1}").arg(digits_);
    if (decimals_ > 0)
        expression += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals_);
    setValidator(new QRegularExpressionValidator(QRegularExpression(expression), this));
    setMaxChars(static_cast<int>(pattern.size()));
    setAlignment(Qt::AlignRight);
}

double NumberBox::value() const { return QString(text()).remove(u',').toDouble(); }

void NumberBox::setValue(double value) { setText(shownText(value, hasFocus())); }

QString NumberBox::shownText(double value, bool editing) const
{
    // A number too large for the pattern (an aid may work one out) shows
    // plain, whole, so that the screen can refuse it.
    if (grouped_ && !editing && std::abs(value) < std::pow(10.0, digits_))
        return groupedNumber(value, decimals_);
    if (decimals_ == 0)
        return QString::number(static_cast<qint64>(std::llround(value)));
    return QString::number(value, 'f', decimals_);
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    // Back from a menu over the box, the box is as the menu found it.
    if (grouped_ && event->reason() != Qt::PopupFocusReason)
        setText(shownText(value(), true));
    TextBox::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    TextBox::focusOutEvent(event);
    // A menu or another window in front takes the focus only for a while.
    const bool forAWhile = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (grouped_ && !forAWhile)
        setText(shownText(value(), false));
}

}  // namespace velmora
