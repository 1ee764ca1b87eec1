#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "register_location.h"
#include "table.h"

namespace velmora {

// Where a register with the given Data Path keeps its tables: that folder,
// or its schema on a server.
TableLocation registerLocation(const QString& dataPath);
// Whether the register has its database container: the file Velmora.DBC
// (in any letter case) in its folder, or the container in its schema on its
// server; false for a location naming no register. Raises TableError when
// the server cannot be reached.
bool registerExists(const RegisterLocation& location);
// Where the working tables are kept: tempdir, a folder on this machine.
TableLocation workingLocation();

// A table of the open register (`datalocation`), opened for shared use and
// set to the given order (record order when empty).
std::unique_ptr<Table> openRegisterTable(const QString& name, const QString& order = QString());
// A table of the open register and the order it is set to.
struct RegisterTableInOrder {
    QString name;
    QString order;
};
// Several, as openRegisterTable each, opened at once (see Table::openAll),
// in the order given.
std::vector<std::unique_ptr<Table>> openRegisterTables(const QVector<RegisterTableInOrder>& tables);

}  // namespace velmora
