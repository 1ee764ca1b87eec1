/*
 * Gives the date fields a picker that always passes their current date, even an empty one, so
 * quitting CALENDAR gives that same date back.
 */
#include "install_calendar.h"

#include "calendar_screen.h"
#include "widgets_date_box.h"

namespace velmora {

void installCalendar()
{
    setCalendarPicker(
        [](const QDate& current, QWidget* parent) -> std::optional<QDate> { return pickDate(current, parent); });
}

}  // namespace velmora
