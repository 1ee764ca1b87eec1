#pragma once

namespace velmora {

// Makes CALENDAR the calendar of every date field (F7 and the calendar
// button beside the field).
void installCalendar();

}  // namespace velmora
