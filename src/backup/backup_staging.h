#pragma once

#include <QString>
#include <QStringList>

#include "register_location.h"
#include "register_transfer.h"

namespace velmora {

// Where the back-up puts together the copy of the register it zips:
// BACKUP in the temporary folder.
QString backupStagingFolder();

// The files of the register folder (sub-folders alike) that a back-up
// cannot carry under their own names: names holding '\' or ':', which the
// zip program and a Windows workstation read as folders or a drive. Paths
// relative to the register folder; empty when there are none.
QStringList namesNotBackedUp(const QString& registerFolder);

// Fills staging, emptied first, with a copy of the register folder that is
// one moment of the whole register while other workstations write: the
// register's write gate is closed while every table and database container
// (.DBF, .DBC) is copied through the table engine, every other file as it
// is, sub-folders alike. Left out: SQLite journals, the lock files, a
// restore's working files, and the archive named archive with its
// temporary copy. A file with a table's name that is not a table of the
// engine is copied as it is. False when anything could not be copied.
bool copyRegisterFolder(const QString& registerFolder, const QString& staging, const QString& archive);

// Fills staging, emptied first, with the register tables of the register on
// a server at location, read as one moment of the whole register while other
// workstations write, as the same table files a folder register holds
// (record numbers and deleted records too). A register on a server keeps no
// other files: its logo and photos are fields of its tables. False, with
// why (the server's reason, a timeout named as such), when the tables could
// not be read.
bool copyServerRegister(const RegisterLocation& location, const QString& staging, QString* why);

// What a transfer between a folder and a server that failed says, for the
// user.
QString transferFailure(const register_transfer::TransferError& error);

}  // namespace velmora
