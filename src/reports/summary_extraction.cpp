#include "summary_extraction.h"

#include "working_copy.h"

namespace velmora {

namespace {

const QString codeOrder = QStringLiteral("VELASS1");

}  // namespace

std::unique_ptr<Table> makeSummaryTable()
{
    return makeWorkingCopy(QStringLiteral("VELASSET"), kSummaryTable, {kSummaryTable, QStringLiteral("REGNO")});
}

qint64 extractSummary(const Table& velasset, Table& tmpasset, const SummarySelection& selection,
                      const StopRequested& stopRequested)
{
    // One query inside the engine goes through the vehicles in code order
    // and takes those the rule chooses; the stop question comes before each
    // vehicle, and what was taken before a stop is copied.
    return tmpasset.appendSelected(velasset, codeOrder, summaryFilter(selection),
                                   [&] { return !(stopRequested && stopRequested()); });
}

}  // namespace velmora
