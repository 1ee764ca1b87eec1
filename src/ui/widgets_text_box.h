#pragma once

#include <QLineEdit>

namespace velmora {

// The standard one-line entry box: yellow while focused, overwrite typing
// (Insert toggles it program-wide), F8 types the start date, one line of
// text whether typed, pasted or set (control characters are dropped, see
// one_line_text.h), and, as asked, upper-case entry and select-all on entry
// (by keyboard and by mouse).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Letters typed or pasted become upper case.
    void setUpperCase(bool on);
    bool upperCase() const { return upperCase_; }

    // The whole content is selected whenever the box is entered (on by default).
    void setSelectOnEntry(bool on) { selectOnEntry_ = on; }
    bool selectOnEntry() const { return selectOnEntry_; }

    // Takes at most n characters and is wide enough to show n characters.
    void setMaxChars(int n);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // F8: types the start date at the cursor; a date box puts it in place
    // of its content.
    virtual void typeStartDate();

private:
    bool upperCase_ = false;
    bool selectOnEntry_ = true;
    bool selectOnClick_ = false;
    int widthChars_ = 0;
};

}  // namespace velmora
