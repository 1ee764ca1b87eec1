#pragma once

#include <QDate>

#include "table.h"

namespace velmora {

// What the Vehicle Summary Report selects: the renewal range (either end may
// be empty, an open end) and which of the next dates are considered.
struct SummarySelection {
    QDate renewDate;    // RENEWDATE, "From"
    QDate renewDateTo;  // RENEWDATETO, "To"
    bool checkMot = true;
    bool checkTax = true;
    bool checkSrv = true;
    bool checkIns = false;
};

// True when the date is not empty and lies within the range, both ends
// included, an empty end being open.
bool dueInRange(const QDate& date, const SummarySelection& selection);

// Decides for the records of a table with VELASSET's fields (given in
// their order) whether the report lists them: a disposed vehicle never; any
// other when one of its ticked next dates is in the range. Throws
// TableError when a field it reads is missing.
class SummaryRule {
public:
    SummaryRule(const SummarySelection& selection, const QVector<FieldDef>& fields);
    bool selects(const Record& vehicle) const;

private:
    SummarySelection selection_;
    int disposed_ = -1;
    QVector<int> dates_;  // positions of the ticked next dates
};

// The period buttons of the selection screen: each gives the "To" date for
// today (weeks run Monday to Sunday).
enum class SummaryPeriod { ThisMonth, NextMonth, ThisWeek, NextWeek };
QDate periodEnd(SummaryPeriod period, const QDate& today);

}  // namespace velmora
