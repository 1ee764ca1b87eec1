#pragma once

#include <QDate>
#include <QPushButton>
#include <QVector>

#include <memory>
#include <optional>

#include "widgets_screen.h"

class QLabel;
class QLineEdit;

namespace velmora {

class CloseButton;
class Table;

// One of the 35 day buttons of the calendar. Besides its click it reports a
// right click, the focus arriving by keyboard, and Home, Page Down and
// Page Up pressed without Shift, Ctrl or Alt.
class DayButton : public QPushButton {
    Q_OBJECT
public:
    DayButton(int number, QWidget* parent = nullptr);

    int number() const { return number_; }
    // The day shown, 0 while hidden.
    int day() const { return day_; }
    QColor numberColour() const { return colour_; }

    void showDay(int day, const QColor& colour);
    void hideDay();

Q_SIGNALS:
    void rightClicked(int number);
    void reachedByKeyboard(int number);
    void navigationKey(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int number_;
    int day_ = 0;
    QColor colour_;
};

// The calendar: a month of day buttons with the register's days off in
// colour, moving by month and year; a right click marks or unmarks a
// holiday at once. It gives back a date:
// - called with a date: shows it; quitting gives it back;
// - called with the empty date (a null QDate): shows today; quitting gives
//   the empty date back;
// - called without a date (nullopt): shows today; quitting gives today.
// "Ok" gives the selected day, a double click on a day that day.
class CALENDAR : public Screen {
    Q_OBJECT
public:
    explicit CALENDAR(std::optional<QDate> passed = std::nullopt, QWidget* parent = nullptr);
    ~CALENDAR() override;

    QDate selectedDate() const { return selected_; }
    // What the screen gives back: the chosen day once chosen, else the date
    // for quitting.
    QDate chosenDate() const { return chosen_; }

    DayButton* dayButton(int number) const { return days_.at(number - 1); }
    // The button showing the given day of the month shown.
    DayButton* buttonForDay(int day) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* todayButton() const { return today_; }
    QPushButton* nextMonthButton() const { return nextMonth_; }
    QPushButton* prevMonthButton() const { return prevMonth_; }
    QPushButton* nextYearButton() const { return nextYear_; }
    QPushButton* prevYearButton() const { return prevYear_; }
    CloseButton* quitButton() const { return quit_; }
    QLineEdit* dayBox() const { return dayBox_; }
    QLineEdit* monthBox() const { return monthBox_; }
    QLineEdit* yearBox() const { return yearBox_; }
    QLineEdit* todayBox() const { return todayBox_; }

private:
    void buildControls();
    void select(const QDate& date);
    void redraw();
    QDate dayOf(int buttonNumber) const;
    void dayClicked(int number);
    void dayRightClicked(int number);
    void dayReached(int number);
    void navigationKey(int key);
    void choose(const QDate& date);

    QDate todayDate_;
    QDate selected_;
    QDate chosen_;
    std::unique_ptr<Table> holidays_;
    bool drawing_ = false;

    QVector<DayButton*> days_;
    QPushButton* ok_ = nullptr;
    QPushButton* today_ = nullptr;
    QPushButton* nextMonth_ = nullptr;
    QPushButton* prevMonth_ = nullptr;
    QPushButton* nextYear_ = nullptr;
    QPushButton* prevYear_ = nullptr;
    CloseButton* quit_ = nullptr;
    QLineEdit* dayBox_ = nullptr;
    QLineEdit* monthBox_ = nullptr;
    QLineEdit* yearBox_ = nullptr;
    QLineEdit* todayBox_ = nullptr;
    QLabel* note_ = nullptr;
};

// Shows CALENDAR over parent and returns the date it gives back.
QDate pickDate(std::optional<QDate> passed, QWidget* parent = nullptr);

}  // namespace velmora
