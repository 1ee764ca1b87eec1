/*
 * Turns a pattern of 9s into a right-aligned number entry whose validator and rounding use the
 * same digit counts.
 */
#include "widgets_number_box.h"

#include <QRegularExpressionValidator>

#include <cmath>

namespace velmora {

NumberBox::NumberBox(const QString& pattern, QWidget* parent) : TextBox(parent)
{
    // "999.99" gives 3 digits and 2 decimals, so the expression becomes \d{0,3}(\.\d{0,2})? and
    // the length limit 6.
    const qsizetype point = pattern.indexOf(u'.');
    digits_ = static_cast<int>(pattern.left(point < 0 ? pattern.size() : point).count(u'9'));
    decimals_ = point < 0 ? 0 : static_cast<int>(pattern.mid(point + 1).count(u'9'));
    QString expression = QStringLiteral("\\d{0,%1}").arg(digits_);
    if (decimals_ > 0)
        expression += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals_);
    setValidator(new QRegularExpressionValidator(QRegularExpression(expression), this));
    setMaxChars(static_cast<int>(pattern.size()));
    setAlignment(Qt::AlignRight);
}

double NumberBox::value() const { return text().toDouble(); }

void NumberBox::setValue(double value)
{
    // llround takes halves away from zero: 2.5 shows as 3.
    if (decimals_ == 0)
        setText(QString::number(static_cast<qint64>(std::llround(value))));
    else
        setText(QString::number(value, 'f', decimals_));
}

}  // namespace velmora
