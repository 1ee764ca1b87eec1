#pragma once

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {

// The calendar through which date fields pick a date: called with the
// field's date (null when empty) and the window to open over; its answer
// goes into the field (a null date empties it), nothing leaves the field
// as it was. The calendar screen installs itself at start.
using CalendarPicker = std::function<std::optional<QDate>(const QDate& current, QWidget* parent)>;
void setCalendarPicker(CalendarPicker picker);
const CalendarPicker& calendarPicker();

class CalendarButton;

// A date field: shows and takes dates in the register's date order with a
// four-digit year (see date_text.h); blank is the empty date. On leaving
// the box for another control, or on Enter, the text is read: a date is shown again in full,
// text that is not a date is refused: the box keeps the text, so that the
// user sees what was typed, emits entryRefused and holds no date until a
// date is typed (showDateRefusals puts the refusal into words). F8 puts the start date in the box; F7 (without
// Shift, Ctrl or Alt) opens the calendar as the calendar button does.
class DateBox : public TextBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date typed; while the text is being typed and is not yet a date,
    // the last date taken; the empty date while a refused text stands.
    QDate date() const;
    void setDate(const QDate& date);
    // True while the text stands refused.
    bool refused() const { return refused_; }

    // The button beside the box that opens the calendar, if any.
    void setCalendarButton(CalendarButton* button);
    CalendarButton* calendarButton() const { return button_; }

    // Opens the calendar with the box's date and takes its answer; the
    // focus comes back to the box. Does nothing without a calendar or
    // while the box is read-only or disabled.
    void pickFromCalendar();

Q_SIGNALS:
    void entryRefused(const QString& text);
    // The focus went to another control (the calendar button included),
    // after the text was read; not sent while a window or menu in front
    // has the focus only for a while.
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void typeStartDate() override;

private:
    void takeText();

    QDate date_;
    bool refused_ = false;
    QPointer<CalendarButton> button_;
};

// What a refusal of typed text says: "31/02/2026 is not a date".
QString dateRefusalText(const QString& typed);

// Shows each refusal of the screen's date boxes in its message line (a
// QLabel or QLineEdit); once the box takes a date again the line shows what
// it showed before.
template <class Line>
void showDateRefusals(QWidget* screen, Line* line);

// The picture button beside a date box; disabled while no calendar is installed.
class CalendarButton : public PictureButton {
    Q_OBJECT
public:
    explicit CalendarButton(DateBox* box, QWidget* parent = nullptr);
    DateBox* box() const { return box_; }

private:
    DateBox* box_;
};

// A date box with its calendar button beside it, for forms.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);
    DateBox* box() const { return box_; }
    CalendarButton* button() const { return button_; }

private:
    DateBox* box_;
    CalendarButton* button_;
};

template <class Line>
void showDateRefusals(QWidget* screen, Line* line)
{
    for (DateBox* box : screen->findChildren<DateBox*>()) {
        auto shownBefore = std::make_shared<std::optional<QString>>();
        QObject::connect(box, &DateBox::entryRefused, line, [line, shownBefore](const QString& typed) {
            if (!*shownBefore)
                *shownBefore = line->text();
            line->setText(dateRefusalText(typed));
        });
        QObject::connect(box, &DateBox::left, line, [box, line, shownBefore] {
            if (*shownBefore && !box->refused()) {
                line->setText(**shownBefore);
                shownBefore->reset();
            }
        });
    }
}

}  // namespace velmora
