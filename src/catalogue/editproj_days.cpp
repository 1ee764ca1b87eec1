/*
 * Converts between the stored text of days off and seven flags. Codes, captions and flags share
 * one index, with Sunday at 0, so their order must stay in step.
 */
#include "editproj_days.h"

#include <algorithm>

namespace velmora {

const QStringList& weekdayCodes()
{
    static const QStringList codes = {QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"),
                                      QStringLiteral("WED"), QStringLiteral("THU"), QStringLiteral("FRI"),
                                      QStringLiteral("SAT")};
    return codes;
}

const QStringList& weekdayCaptions()
{
    static const QStringList captions = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                         QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                         QStringLiteral("Sat")};
    return captions;
}

WorkingWeek workingWeek(const QString& nonWorkingDays)
{
    WorkingWeek week{};
    // The search is case-sensitive: "SUN,SAT," clears indexes 0 and 6, while "NONE" contains no
    // code and leaves seven working days.
    for (int day = 0; day < kWeekdays; ++day)
        week[day] = !nonWorkingDays.contains(weekdayCodes()[day]);
    return week;
}

QString nonWorkingDaysText(const WorkingWeek& week)
{
    QString text;
    for (int day = 0; day < kWeekdays; ++day) {
        // With only Wednesday off the text is "WED,"; the last comma is harmless because reading
        // looks only for the codes.
        if (!week[day])
            text += weekdayCodes()[day] + u',';
    }
    return text.isEmpty() ? QStringLiteral("NONE") : text;
}

int workingDayCount(const WorkingWeek& week) { return static_cast<int>(std::count(week.begin(), week.end(), true)); }

}  // namespace velmora
