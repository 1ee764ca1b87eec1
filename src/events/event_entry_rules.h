#pragma once

#include <QString>

#include <optional>

namespace velmora {

struct EventEntryKind;
struct EventEntryValues;

// The entry patterns of the event entry fields: mileages and cost.
inline const QString eventMileagePattern = QStringLiteral("999,999,999");
inline const QString eventCostPattern = QStringLiteral("9,999,999.99");

// The fields of an event entry, as the rules name them.
enum class EventEntryField { Date, Renewal, Mileage, NextMileage, Cost };

struct EventEntryProblem {
    EventEntryField field;
    QString message;
};

// The first thing wrong with an event's values as the kind's screen takes
// them, tested in the screens' order: an empty Date; an empty Renewal (not
// for kinds without one); a mileage, next mileage (service kinds only) or
// cost wider than its entry pattern. Nothing when the values may be stored.
std::optional<EventEntryProblem> eventEntryProblem(const EventEntryKind& kind, const EventEntryValues& values);

}  // namespace velmora
