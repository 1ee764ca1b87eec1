#pragma once

#include "widgets_text_box.h"

namespace velmora {

// A box for a number with an entry pattern: '9' for each digit, a '.'
// before the decimals ("999999999999" twelve-digit whole numbers,
// "99999.99" five digits and two decimals). Only digits, and a point where
// the pattern has decimals, can be typed; no more digits than the pattern
// holds. Numbers are not negative. Selects its content on entry. A pattern
// with commas ("999,999,999", "9,999,999.99") is the display pattern: the
// number shows its thousands grouped while the box is not being edited,
// and plain digits while it is.
class NumberBox : public TextBox {
    Q_OBJECT
public:
    explicit NumberBox(const QString& pattern, QWidget* parent = nullptr);

    int digits() const { return digits_; }
    int decimals() const { return decimals_; }

    // The number shown; an empty box is 0.
    double value() const;
    // Shows the number with the pattern's decimals.
    void setValue(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The number as the box shows it now.
    QString shownText(double value, bool editing) const;

    bool grouped_ = false;
    int digits_ = 0;
    int decimals_ = 0;
};

}  // namespace velmora
