#include "summary_extraction.h"

#include "schema.h"
#include "working_copy.h"

namespace velmora {

std::unique_ptr<Table> makeSummaryTable()
{
    return makeWorkingCopy(schema::table::VELASSET, kSummaryTable, {kSummaryTable, schema::field::REGNO});
}

qint64 extractSummary(const Table& velasset, Table& tmpasset, const SummarySelection& selection,
                      const StopRequested& stopRequested)
{
    // One query inside the engine goes through the vehicles in code order
    // and takes those the rule chooses; the stop question comes before each
    // vehicle, and what was taken before a stop is copied.
    return tmpasset.appendSelected(velasset, schema::tag::VELASS1, summaryFilter(selection),
                                   [&] { return !(stopRequested && stopRequested()); });
}

}  // namespace velmora
