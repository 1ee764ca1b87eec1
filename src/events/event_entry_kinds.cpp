/*
 * Keeps the labels, messages and renewal aid of the event entry screens in one table, with a row
 * for each pairing of event type and purpose. eventEntryKind() finds the row by that pair, and the
 * screen is then built and checked from it. A new event type needs both an adding and an editing
 * row, or the lookup throws for the one left out.
 */
#include "event_entry_kinds.h"

#include <QVector>

#include <stdexcept>

#include "event_types.h"

namespace velmora {

namespace {

const QString renewalDate = QStringLiteral("Renewal Date");

// Built on the first call, when the constants it uses have been set up, and kept from then on, so
// the references eventEntryKind() returns stay valid.
const QVector<EventEntryKind>& kinds()
{
    // Values are matched to the members of EventEntryKind by position. The empty braces in the
    // incident rows leave renewalLabel empty, so hasRenewal() is false and those screens get no
    // renewal field.
    static const QVector<EventEntryKind> all{
        {"ADDMOT", "Add MOT", motEvent, true, "Date of MOT", renewalDate, RenewalAid::YearAfterDate,
         "An MOT on that date already exists"},
        {"EDITMOT", "Edit MOT", motEvent, false, "Date of MOT", renewalDate, RenewalAid::YearAfterDate,
         "An MOT on that date already exists"},
        {"ADDTAX", "Add TAX", taxEvent, true, "Date of Tax", renewalDate, RenewalAid::TaxMonths,
         "A TAX renewal on that date already exists"},
        {"EDITTAX", "Edit TAX", taxEvent, false, "Date of Tax", renewalDate, RenewalAid::TaxMonths,
         "A TAX renewal on that date already exists"},
        {"ADDSRV", "Add Service", serviceEvent, true, "Service Date", "Next Service Due", RenewalAid::ServiceIntervals,
         "A Service on that date already exists"},
        {"EDITSRV", "Edit Service", serviceEvent, false, "Service Date", "Next Service Due",
         RenewalAid::ServiceIntervals, "A Service renewal on that date already exists"},
        {"ADDINS", "Add Insurance", insuranceEvent, true, "Date Policy Starts", renewalDate, RenewalAid::None,
         "A Insurance renewal on that date already exists"},
        {"EDITINS", "Edit Insurance", insuranceEvent, false, "Date Policy Starts", renewalDate, RenewalAid::None,
         "A Insurance renewal on that date already exists"},
        {"ADDINC",
         "Add Incident",
         incidentEvent,
         true,
         "Date of Incident",
         {},
         RenewalAid::None,
         "A Incident on that date already exists"},
        {"EDITINC",
         "Edit Incident",
         incidentEvent,
         false,
         "Date of INCIDENT",
         {},
         RenewalAid::None,
         "An Incident on that date already exists"},
    };
    return all;
}

}  // namespace

QString EventEntryKind::renewalMissingMessage() const
{
    return eventType == serviceEvent ? QStringLiteral("You must complete the 'Next Service Date'")
                                     : QStringLiteral("You must complete the 'Renewal Date'");
}

// Both parts must match, and the comparison is case-sensitive: "TAX" with adding false gives the
// EDITTAX row, while "tax" throws.
const EventEntryKind& eventEntryKind(const QString& eventType, bool adding)
{
    for (const EventEntryKind& kind : kinds()) {
        if (kind.eventType == eventType && kind.adding == adding)
            return kind;
    }
    throw std::invalid_argument("not an event type of the entry screens: " + eventType.toStdString());
}

}  // namespace velmora
