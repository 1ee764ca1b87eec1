#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace velmora {

// The seven weekdays in the order the register details show and store them.
inline constexpr int kWeekdays = 7;
// "SUN", "MON", ... "SAT": the names the non-working-days text is made of.
const QStringList& weekdayCodes();
// "Sun", "Mon", ... "Sat": the captions of the day toggles.
const QStringList& weekdayCaptions();

using WorkingWeek = std::array<bool, kWeekdays>;  // Sunday first; true = working day

// A day is a working day when its three-letter name does not occur in the
// non-working-days text.
WorkingWeek workingWeek(const QString& nonWorkingDays);

// The non-working-days text of a week: each non-working day's name and a
// comma, Sunday first ("SUN,SAT,"); "NONE" when every day is worked, since
// an empty text would read back as Saturday and Sunday off.
QString nonWorkingDaysText(const WorkingWeek& week);

int workingDayCount(const WorkingWeek& week);

}  // namespace velmora
