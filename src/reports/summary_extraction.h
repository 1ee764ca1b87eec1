#pragma once

#include <functional>
#include <memory>

#include "summary_selection.h"
#include "table.h"

namespace velmora {

// The working table of the Vehicle Summary Report in tempdir: VELASSET's
// structure, one tag TMPASSET on REGNO.
inline const QString kSummaryTable = QStringLiteral("TMPASSET");

// Makes TMPASSET afresh, empty, replacing the one of an earlier run, and
// returns it opened exclusively in registration order.
std::unique_ptr<Table> makeSummaryTable();

// Asked once per vehicle, before the vehicle is examined: true stops the
// extraction there (the user pressed Esc), keeping the vehicles taken
// before.
using StopRequested = std::function<bool()>;

// Goes through velasset in code order (VELASS1) until the end or until
// stopRequested says so, and copies every vehicle the selection takes, all
// fields, into tmpasset. The selection runs inside the table engine as one
// query. Returns how many were copied.
qint64 extractSummary(const Table& velasset, Table& tmpasset, const SummarySelection& selection,
                      const StopRequested& stopRequested);

}  // namespace velmora
