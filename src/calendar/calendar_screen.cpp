/*
 * Shows one month as a grid of day buttons and lets the user pick a date. Two dates are kept
 * apart: selected_, around which the grid is drawn, and chosen_, which the caller gets and which,
 * once the screen is built, changes only in choose(). Clicks, keys and the side buttons move
 * selected_ and lead to redraw(), which deals the days out to the buttons anew. A button's number
 * is therefore its fixed place in the grid, while day() is what it shows at present, 0 when
 * hidden.
 */
#include "calendar_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "calendar_month.h"
#include "date_functions.h"
#include "date_text.h"
#include "days_off.h"
#include "error_report.h"
#include "file_helpers.h"
#include "table.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString screenName = QStringLiteral("CALENDAR");
constexpr int dayButtonWidth = 34;
constexpr int dayButtonHeight = 28;

QLineEdit* readOnlyBox(int chars, QWidget* parent)
{
    auto* box = new TextBox(parent);
    box->setMaxChars(chars);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton* navigationButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(caption);
    return button;
}

}  // namespace

// Starts hidden until redraw() gives it a day. The object name, D1 to D35, follows the place in
// the grid and not the day shown.
DayButton::DayButton(int number, QWidget* parent) : QPushButton(parent), number_(number)
{
    setObjectName(QStringLiteral("D%1").arg(number));
    setFixedSize(dayButtonWidth, dayButtonHeight);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void DayButton::showDay(int day, const QColor& colour)
{
    day_ = day;
    colour_ = colour;
    setText(QStringLiteral("%1").arg(day, 2));
    QPalette shown = palette();
    shown.setColor(QPalette::ButtonText, colour);
    setPalette(shown);
    show();
}

void DayButton::hideDay()
{
    day_ = 0;
    hide();
}

// QPushButton does nothing with the right button, so the press is reported here; accepting it
// keeps it from going on to the parent widget.
void DayButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Q_EMIT rightClicked(number_);
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

// Only Tab and Shift+Tab report the day. A mouse click arrives through clicked instead, and
// redraw() sets the focus with OtherFocusReason, which must not count as a move by the user.
void DayButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeyboard)
        Q_EMIT reachedByKeyboard(number_);
}

// Home, Page Down and Page Up without Shift, Ctrl or Alt go to the screen as a signal; other keys,
// such as Space, keep their usual effect on a button.
void DayButton::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const int key = event->key();
    if (plain && (key == Qt::Key_Home || key == Qt::Key_PageDown || key == Qt::Key_PageUp)) {
        Q_EMIT navigationKey(key);
        return;
    }
    QPushButton::keyPressEvent(event);
}

CALENDAR::CALENDAR(std::optional<QDate> passed, QWidget* parent)
    : Screen(screenName, QStringLiteral("Calendar"), parent), todayDate_(ui().today())
{
    // There are three cases. With no date passed, both dates are today. With an invalid one the
    // grid opens at today but chosen_ is empty, so closing without a choice gives back no date. A
    // valid one is used for both.
    const bool withDate = passed && passed->isValid();
    selected_ = withDate ? *passed : todayDate_;
    if (!passed)
        chosen_ = todayDate_;
    else
        chosen_ = withDate ? *passed : QDate();
    buildControls();
    runReported(screenName, [this] {
        holidays_ = openHolidays();
        redraw();
    });
}

CALENDAR::~CALENDAR() = default;

void CALENDAR::buildControls()
{
    auto* topRow = new QHBoxLayout;
    dayBox_ = readOnlyBox(2, this);
    monthBox_ = readOnlyBox(9, this);
    yearBox_ = readOnlyBox(4, this);
    topRow->addWidget(dayBox_);
    topRow->addWidget(monthBox_);
    topRow->addWidget(yearBox_);
    topRow->addStretch();

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const QStringList headings{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                               QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                               QStringLiteral("Sat")};
    for (int column = 0; column < headings.size(); ++column) {
        auto* heading = new QLabel(headings.at(column), this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, column);
    }
    for (int number = 1; number <= dayButtonCount; ++number) {
        auto* button = new DayButton(number, this);
        days_.append(button);
        // Row 0 holds the headings, so button 8 goes to row 1 + 7 / 7 = 2, column 0, and button 35
        // to row 5, column 6.
        grid->addWidget(button, 1 + (number - 1) / 7, (number - 1) % 7);
        connect(button, &QAbstractButton::clicked, this, [this, number] { dayClicked(number); });
        connect(button, &DayButton::rightClicked, this, &CALENDAR::dayRightClicked);
        connect(button, &DayButton::reachedByKeyboard, this, &CALENDAR::dayReached);
        connect(button, &DayButton::navigationKey, this, &CALENDAR::navigationKey);
    }
    // Rows keep their height while their buttons are hidden.
    for (int row = 1; row <= dayButtonCount / 7; ++row)
        grid->setRowMinimumHeight(row, dayButtonHeight);
    for (int column = 0; column < 7; ++column)
        grid->setColumnMinimumWidth(column, dayButtonWidth);

    today_ = navigationButton(QStringLiteral("Today"), this);
    todayBox_ = readOnlyBox(10, this);
    todayBox_->setText(dateText(todayDate_));
    nextMonth_ = navigationButton(QStringLiteral("Next Month"), this);
    prevMonth_ = navigationButton(QStringLiteral("Prev. Month"), this);
    nextYear_ = navigationButton(QStringLiteral("Next Year"), this);
    prevYear_ = navigationButton(QStringLiteral("Prev. Year"), this);
    note_ = new QLabel(QStringLiteral("Use right mouse button to toggle\n'days off'."), this);
    note_->setAlignment(Qt::AlignCenter);
    QPalette red = note_->palette();
    red.setColor(QPalette::WindowText, holidayColour);
    note_->setPalette(red);
    ok_ = makeButton(QStringLiteral("Ok"), u'O', this);
    ok_->setObjectName(QStringLiteral("Ok"));
    quit_ = new CloseButton(this);

    connect(today_, &QAbstractButton::clicked, this, [this] { select(todayDate_); });
    // Each step starts from selected_ as it is at the click, so a day cut short stays short: from
    // 31 January 2023, two presses give 28 February and then 28 March.
    connect(nextMonth_, &QAbstractButton::clicked, this, [this] { select(sameDayMonthsOn(selected_, 1)); });
    connect(prevMonth_, &QAbstractButton::clicked, this, [this] { select(sameDayMonthsOn(selected_, -1)); });
    connect(nextYear_, &QAbstractButton::clicked, this, [this] { select(sameDayYearsOn(selected_, 1)); });
    connect(prevYear_, &QAbstractButton::clicked, this, [this] { select(sameDayYearsOn(selected_, -1)); });
    connect(ok_, &QAbstractButton::clicked, this, [this] { choose(selected_); });

    auto* side = new QVBoxLayout;
    side->addWidget(today_);
    side->addWidget(todayBox_);
    side->addSpacing(6);
    side->addWidget(nextMonth_);
    side->addWidget(prevMonth_);
    side->addWidget(nextYear_);
    side->addWidget(prevYear_);
    side->addStretch();
    side->addWidget(note_);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(ok_);
    endRow->addWidget(quit_);
    side->addLayout(endRow);

    auto* left = new QVBoxLayout;
    left->addLayout(topRow);
    left->addLayout(grid);
    left->addStretch();
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left);
    whole->addSpacing(8);
    whole->addLayout(side);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // The day buttons first, in turn, then the others.
    QWidget* previous = days_.first();
    // previous is captured by reference, so each call links on from the widget of the call before.
    const auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 1; i < days_.size(); ++i)
        chain(days_.at(i));
    for (QWidget* next : {static_cast<QWidget*>(today_), static_cast<QWidget*>(nextMonth_),
                          static_cast<QWidget*>(prevMonth_), static_cast<QWidget*>(nextYear_),
                          static_cast<QWidget*>(prevYear_), static_cast<QWidget*>(ok_), static_cast<QWidget*>(quit_)})
        chain(next);
}

// Hidden buttons hold day 0, so they never match a day of the month.
DayButton* CALENDAR::buttonForDay(int day) const
{
    for (DayButton* button : days_) {
        if (button->day() == day)
            return button;
    }
    return nullptr;
}

void CALENDAR::select(const QDate& date)
{
    // A step past the range of dates keeps the selection.
    if (!date.isValid())
        return;
    selected_ = date;
    runReported(screenName, [this] { redraw(); });
}

void CALENDAR::redraw()
{
    // Hiding the button with the focus passes the focus on as Tab does;
    // that is not the user moving.
    drawing_ = true;
    // Clears the flag on an exception too; left set, it would make dayReached ignore Tab from then
    // on.
    const auto drawn = qScopeGuard([this] { drawing_ = false; });
    // All buttons are emptied first, since the new month may start on another weekday or be
    // shorter and would leave old numbers standing.
    for (DayButton* button : days_)
        button->hideDay();
    // Enabled afresh at each drawing, so that a non-working day selected before does not keep the
    // button off; the loop disables it again where needed.
    ok_->setEnabled(true);

    const QDate first = FIRST_DAY(selected_);
    const QSet<int> holidays = holidays_ ? holidaysInMonth(*holidays_, first) : QSet<int>();
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(first.year(), first.month(), day);
        const bool nonWorking = isNonWorkingWeekday(date);
        const bool holiday = holidays.contains(day);
        // Buttons count from 1 and the list from 0: day 1 of a month starting on a Sunday is
        // button 1, index 0.
        days_.at(dayButtonNumber(first, day) - 1)
            ->showDay(day, dayNumberColour(nonWorking, date == todayDate_, holiday));
        if (date == selected_ && (nonWorking || holiday))
            ok_->setEnabled(false);
    }
    // Done after the loop, when the selected day has its button and that button is shown again.
    if (DayButton* button = buttonForDay(selected_.day()))
        button->setFocus(Qt::OtherFocusReason);

    dayBox_->setText(QString::number(selected_.day()));
    monthBox_->setText(QLocale(QLocale::English).monthName(selected_.month(), QLocale::LongFormat));
    yearBox_->setText(QString::number(selected_.year()));
}

// A hidden button gives an invalid date, which select() and dayRightClicked ignore.
QDate CALENDAR::dayOf(int buttonNumber) const
{
    const int day = dayButton(buttonNumber)->day();
    return day > 0 ? QDate(selected_.year(), selected_.month(), day) : QDate();
}

void CALENDAR::dayClicked(int number)
{
    const QDate day = dayOf(number);
    select(day);
    // The day is selected in either case; when DBLCLICK() is true it is also chosen and the screen
    // closes.
    if (day.isValid() && DBLCLICK())
        choose(day);
}

void CALENDAR::dayRightClicked(int number)
{
    const QDate day = dayOf(number);
    if (!day.isValid())
        return;
    // Set here and not through select(), so that the grid is drawn once, after TOGGLE, and picks
    // up the changed holidays.
    selected_ = day;
    runReported(screenName, [this] {
        if (holidays_)
            TOGGLE(*holidays_, selected_);
        redraw();
    });
}

// The test of drawing_ also keeps select() from starting a second redraw() inside the first.
void CALENDAR::dayReached(int number)
{
    // The top-left button takes the focus without taking the selection.
    if (number == 1 || drawing_)
        return;
    select(dayOf(number));
}

// DayButton sends just three keys, so the last case is Page Up. The focus leaves the day buttons
// before the click, so redraw() does not hide the button that has it; redraw() then hands it to
// the selected day.
void CALENDAR::navigationKey(int key)
{
    QPushButton* button = key == Qt::Key_Home ? today_ : key == Qt::Key_PageDown ? nextMonth_ : prevMonth_;
    button->setFocus(Qt::OtherFocusReason);
    button->click();
}

void CALENDAR::choose(const QDate& date)
{
    // Set before accept() ends exec(), because pickDate reads it right afterwards.
    chosen_ = date;
    accept();
}

QDate pickDate(std::optional<QDate> passed, QWidget* parent)
{
    CALENDAR calendar(passed, parent);
    // The result of exec() is not needed: a screen closed without a choice still holds the date
    // its constructor set.
    calendar.exec();
    return calendar.chosenDate();
}

}  // namespace velmora
