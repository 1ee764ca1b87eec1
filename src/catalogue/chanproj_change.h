#pragma once

#include <QString>

#include <functional>

#include "chanproj_location.h"

namespace velmora {

// Gives the open register (`project` in `datalocation`) a new number.
// newNumber is the number as entered; the register is always the one in
// `datalocation`, whatever a screen shows of it. showStatus receives the
// texts of the screen's message line. Refusals and a declined confirmation
// return, so that the screen stays open. Otherwise every member table gets
// the new number, the folder is offered a rename when it is named after the
// old number (renameFolder does the rename; a register on a server has no
// folder, and its Data Path stays), the catalogue follows a moved folder,
// and the program ends: the register must be opened afresh. A table that
// cannot be changed leaves every table as it was and goes to the standard
// error report, which ends the program too.
void changeDatabaseNumber(const QString& newNumber, const std::function<void(const QString& text)>& showStatus,
                          const FolderRenamer& renameFolder = renameFolderOnDisk);

}  // namespace velmora
