/*
 * Holds the rule for which vehicles are due, once as a test on a single date and once as a filter
 * for the table engine, and works out the end date of each period button. The two forms must
 * agree, or the report would list vehicles without a marked date.
 */
#include "summary_selection.h"

#include "date_functions.h"
#include "schema.h"

namespace velmora {

bool dueInRange(const QDate& date, const SummarySelection& selection)
{
    return date.isValid() && BETWEENDATES(date, selection.renewDate, selection.renewDateTo);
}

RecordFilter summaryFilter(const SummarySelection& selection)
{
    // An empty end of the range is an open one, as in dueInRange; a date
    // in range is never the empty date.
    const FieldTest inService{schema::field::DISPOSED, FieldTest::Kind::Blank};
    const std::pair<bool, QString> kinds[] = {{selection.checkMot, schema::field::NEXTMOT},
                                              {selection.checkTax, schema::field::NEXTTAX},
                                              {selection.checkIns, schema::field::NEXTINS},
                                              {selection.checkSrv, schema::field::NEXTSRV}};
    RecordFilter filter;
    for (const auto& [ticked, field] : kinds) {
        // Each ticked kind adds one alternative, and the tests inside an alternative must hold
        // together. The disposal test is therefore repeated in each: with MOT and TAX ticked there
        // are two alternatives of two tests.
        if (ticked)
            filter.append({inService, {field, FieldTest::Kind::Within, selection.renewDate, selection.renewDateTo}});
    }
    return filter;
}

QDate periodEnd(SummaryPeriod period, const QDate& today)
{
    switch (period) {
    case SummaryPeriod::ThisMonth:
        return NEXT_MONTH(today);
    case SummaryPeriod::NextMonth:
        return NEXT_MONTH(NEXT_MONTH(today));
    case SummaryPeriod::ThisWeek:
        return PREV_MONDAY(today).addDays(7);
    case SummaryPeriod::NextWeek:
        return PREV_MONDAY(today).addDays(14);
    }
    return {};
}

}  // namespace velmora
