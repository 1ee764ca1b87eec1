#pragma once

#include <QString>

namespace velmora {

// How a screen of the event entry family proposes its renewal.
enum class RenewalAid {
    None,
    YearAfterDate,  // Renewal := Date + 365 days whenever Date loses the focus
    TaxMonths,  // "+6mth" and "+12mth"
    ServiceIntervals  // two months and two distance buttons from the vehicle's intervals
};

// What differs between the ten event entry screens.
struct EventEntryKind {
    QString name;  // the screen's system name, its objectName
    QString caption;
    QString eventType;  // ETYPE written
    bool adding = false;
    QString dateLabel;
    QString renewalLabel;  // empty: the screen has no renewal field
    RenewalAid aid = RenewalAid::None;
    QString duplicateMessage;

    bool hasRenewal() const { return !renewalLabel.isEmpty(); }
    bool hasNextMileage() const { return aid == RenewalAid::ServiceIntervals; }
    // The message for an empty renewal field.
    QString renewalMissingMessage() const;
};

// The member of the family for the event type ("MOT", "TAX", "SRV", "INS",
// "INC") and purpose. Throws std::invalid_argument for another type.
const EventEntryKind& eventEntryKind(const QString& eventType, bool adding);

}  // namespace velmora
