#pragma once

#include <QString>

namespace velmora {

// Where the back-up puts together the copy of the register it zips:
// BACKUP in the temporary folder.
QString backupStagingFolder();

// Fills staging, emptied first, with a copy of the register folder that
// is consistent while other workstations write: every table and database
// container (.DBF, .DBC) through the table engine as one committed state of
// it, every other file as it is, sub-folders alike. SQLite journals and the
// file named leaveOut are not copied. A file with a table's name that is
// not a table of the engine is copied as it is. False when anything could
// not be copied.
bool copyRegisterFolder(const QString& registerFolder, const QString& staging, const QString& leaveOut);

}  // namespace velmora
