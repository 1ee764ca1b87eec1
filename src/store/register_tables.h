#pragma once

#include <QString>

#include <memory>

#include "table.h"

namespace velmora {

// Where a register with the given Data Path keeps its tables: that folder.
TableLocation registerLocation(const QString& dataPath);
// Where the working tables are kept: tempdir, a folder on this machine.
TableLocation workingLocation();

// A table of the open register (`datalocation`), opened for shared use and
// set to the given order (record order when empty).
std::unique_ptr<Table> openRegisterTable(const QString& name, const QString& order = QString());

}  // namespace velmora
