#pragma once

#include <QString>
#include <QStringList>

#include "restore_run.h"

namespace velmora {

// What a restore into a register on a server left out, and why it failed.
struct ServerRestoreReport {
    QStringList leftOut;  // files of the archive that were not restored, '/' separated
    QString failure;  // NotWritten: the server's reason, or the table and value it refused
};

// Puts the register on a server (`datalocation`) back from sourceArchive (a
// file named archive): needs the register to itself for the whole run;
// tests the archive; unpacks it into the temporary folder by the restore
// script; then replaces every register table of the archive in the
// register's schema in one transaction, so that the register is either the
// archive's or, after a failure at any point (the program killed too), as
// it was. A register on a server keeps no files of its own (its logo and
// photos are fields of its tables): the archive's other files, sub-folders
// included, are listed in report->leftOut. Outcomes: InUse, Unusable,
// NotUnpacked, NotWritten, Restored. Steps for the hook: "unpacked" once the
// archive is unpacked, before the server is written.
RestoreOutcome restoreServerRegister(const QString& sourceArchive, const QString& archive, ServerRestoreReport* report);

// Where the restore into a register on a server unpacks the archive:
// RESTORE in the temporary folder.
QString restoreUnpackFolder();

}  // namespace velmora
