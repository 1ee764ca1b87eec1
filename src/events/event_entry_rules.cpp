/*
 * Finds the first thing wrong with an event's values and names the field concerned. It touches no
 * widgets; the screen turns the field into the box that gets the focus.
 */
#include "event_entry_rules.h"

#include <QVector>

#include <cmath>

#include "event_entry_kinds.h"
#include "event_entry_store.h"
#include "text_helpers.h"

namespace velmora {

std::optional<EventEntryProblem> eventEntryProblem(const EventEntryKind& kind, const EventEntryValues& values)
{
    if (values.date.isNull())
        return EventEntryProblem{EventEntryField::Date, QStringLiteral("You must complete the 'Date'")};
    if (kind.hasRenewal() && values.renewal.isNull())
        return EventEntryProblem{EventEntryField::Renewal, kind.renewalMissingMessage()};
    // pattern only refers to its text, so it must be given a string that outlives the list, as the
    // pattern constants do.
    struct Number {
        EventEntryField field;
        double value;
        const QString& pattern;
        QString label;
        bool shown;
    };
    const QVector<Number> numbers{
        {EventEntryField::Mileage, double(values.mileage), eventMileagePattern, QStringLiteral("Mileage"), true},
        {EventEntryField::NextMileage, double(values.nextMileage), eventMileagePattern,
         QStringLiteral("Next Service at Mileage"), kind.hasNextMileage()},
        {EventEntryField::Cost, values.cost, eventCostPattern, QStringLiteral("Total Cost"), true},
    };
    // A pattern of nine digits sets the limit at 10^9: 999,999,999 passes and 1,000,000,000 is
    // refused. The absolute value holds negative numbers to the same width.
    for (const Number& number : numbers) {
        // A number put in by a renewal aid may outgrow the box's pattern.
        if (number.shown && std::abs(number.value) >= std::pow(10.0, patternDigits(number.pattern)))
            return EventEntryProblem{number.field, QStringLiteral("The '%1' is too large").arg(number.label)};
    }
    return std::nullopt;
}

}  // namespace velmora
