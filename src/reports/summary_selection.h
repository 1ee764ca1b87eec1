#pragma once

#include <QDate>

#include "table.h"

namespace velmora {

// What the Vehicle Summary Report selects: the renewal range (either end may
// be empty, an open end) and which of the next dates are considered.
struct SummarySelection {
    QDate renewDate;  // RENEWDATE, "From"
    QDate renewDateTo;  // RENEWDATETO, "To"
    bool checkMot = true;
    bool checkTax = true;
    bool checkSrv = true;
    bool checkIns = false;
};

// True when the date is not empty and lies within the range, both ends
// included, an empty end being open.
bool dueInRange(const QDate& date, const SummarySelection& selection);

// The vehicles of VELASSET the report lists, as a filter the table engine
// applies: a disposed vehicle never; any other when one of its ticked next
// dates is in the range (dueInRange). Nothing when no date is ticked.
RecordFilter summaryFilter(const SummarySelection& selection);

// The period buttons of the selection screen: each gives the "To" date for
// today (weeks run Monday to Sunday).
enum class SummaryPeriod { ThisMonth, NextMonth, ThisWeek, NextWeek };
QDate periodEnd(SummaryPeriod period, const QDate& today);

}  // namespace velmora
