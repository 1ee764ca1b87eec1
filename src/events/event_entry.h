#pragma once

#include <QString>

class QWidget;

namespace velmora {

class Table;
class WorkingTables;

// The tables an event entry screen works on; the vehicle screen holds them
// open. velasset is on the current vehicle (its CODE becomes the event's
// ASSETNO, its service intervals caption the service buttons); velevent is
// VELEVENT of the register; working holds the current vehicle's rows, and an
// edit screen edits the current row of the event type's working table.
struct EventEntryTables {
    Table& velasset;
    Table& velevent;
    WorkingTables& working;
};

// Opens the add or edit screen of the event type ("MOT", "TAX", "SRV", "INS"
// or "INC"): ADDMOT, EDITMOT, ADDTAX, ... modal over parent. Save writes the
// VELEVENT row and its copy in the working table together; quit writes
// nothing. Returns true when Save wrote. The roll-up is the caller's.
// Throws std::invalid_argument for another type.
bool showEventEntry(const QString& eventType, bool adding, const EventEntryTables& tables, QWidget* parent);

}  // namespace velmora
