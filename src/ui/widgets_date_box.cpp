/*
 * Keeps a date box's text, its last accepted date and its refused state in step, and links the box
 * to a calendar that can be replaced at run time. Typing changes only the text; takeText() turns
 * it into date_ or a refusal on Enter, on leaving and before the calendar opens. The installed
 * calendar lives in one shared notice object, whose signal enables or disables the buttons.
 */
#include "widgets_date_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "date_text.h"
#include "widgets_pictures.h"

namespace velmora {

namespace {

// Tells the calendar buttons when a calendar comes or goes.
class PickerNotice : public QObject {
    Q_OBJECT
public:
    static PickerNotice& instance()
    {
        static PickerNotice notice;
        return notice;
    }
    CalendarPicker picker;
Q_SIGNALS:
    void changed(bool installed);
};

constexpr int dateChars = 10;

}  // namespace

void setCalendarPicker(CalendarPicker picker)
{
    PickerNotice& notice = PickerNotice::instance();
    // Stored before the signal goes out, so a slot that calls calendarPicker() gets the new one.
    notice.picker = std::move(picker);
    Q_EMIT notice.changed(bool(notice.picker));
}

const CalendarPicker& calendarPicker() { return PickerNotice::instance().picker; }

DateBox::DateBox(QWidget* parent) : TextBox(parent)
{
    setMaxChars(dateChars);
    // Only the characters are limited here; whether they form a date is left to parseDateText().
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), this));
}

QDate DateBox::date() const
{
    const auto typed = parseDateText(text());
    // The live text comes first, so a date typed over a refused one counts even before takeText()
    // clears refused_.
    return typed ? *typed : refused_ ? QDate() : date_;
}

void DateBox::setDate(const QDate& date)
{
    date_ = date.isValid() ? date : QDate();
    refused_ = false;
    setText(dateText(date_));
}

void DateBox::setCalendarButton(CalendarButton* button) { button_ = button; }

void DateBox::pickFromCalendar()
{
    const CalendarPicker& picker = calendarPicker();
    if (!picker || isReadOnly() || !isEnabled())
        return;
    // The box may still have the focus, with typing not yet read into date_. After a refusal date_
    // is still the last accepted date, and the calendar opens with that.
    takeText();
    const auto picked = picker(date_, window());
    if (picked)
        setDate(*picked);
    setFocus(Qt::OtherFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is not tested, so Enter on the number pad counts as plain too.
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (event->key() == Qt::Key_F7 && plain) {
        // As the button does, by way of the button: the box loses the focus first.
        if (button_ && button_->isVisible()) {
            // With a visible but disabled button F7 does nothing, yet the key is still consumed.
            if (button_->isEnabled()) {
                button_->setFocus(Qt::OtherFocusReason);
                button_->click();
            }
        } else {
            pickFromCalendar();
        }
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain)
        takeText();
    TextBox::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (leaving)
        takeText();
    // The text is read before the base class handles the event, and left() comes last, so its
    // receivers find refused() already settled.
    TextBox::focusOutEvent(event);
    if (leaving)
        Q_EMIT left();
}

// Replaces the whole text; date_ and refused_ follow only when takeText() next runs.
void DateBox::typeStartDate() { setText(startDateText()); }

void DateBox::takeText()
{
    const QString typed = text();
    const auto read = parseDateText(typed);
    // Set before entryRefused goes out, so that receivers see refused() as true. date_ is left
    // alone on a refusal.
    refused_ = !read;
    if (!read) {
        Q_EMIT entryRefused(typed);
        return;
    }
    date_ = *read;
    const QString shown = dateText(date_);
    if (typed != shown)
        setText(shown);
}

QString dateRefusalText(const QString& typed) { return QStringLiteral("%1 is not a date").arg(typed.trimmed()); }

CalendarButton::CalendarButton(DateBox* box, QWidget* parent)
    : PictureButton(calendarPicture(), QStringLiteral("Calendar"), parent), box_(box)
{
    box->setCalendarButton(this);
    // Reached by F7 in the box and by the mouse; Tab goes from box to box.
    setFocusPolicy(Qt::ClickFocus);
    // The signal reports only later changes, so the present state is read once here.
    setEnabled(bool(calendarPicker()));
    connect(&PickerNotice::instance(), &PickerNotice::changed, this, &QWidget::setEnabled);
    connect(this, &QAbstractButton::clicked, box, &DateBox::pickFromCalendar);
}

DateField::DateField(QWidget* parent)
    : QWidget(parent), box_(new DateBox(this)), button_(new CalendarButton(box_, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(box_);
    row->addWidget(button_);
    row->addStretch();
    setFocusProxy(box_);
}

}  // namespace velmora

#include "widgets_date_box.moc"
