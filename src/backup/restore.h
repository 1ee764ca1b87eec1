#pragma once

#include "backup_screen.h"

namespace velmora {

// Restore Data: puts the register back from N(Velmora).ZIP in the chosen
// folder, then ends the program. The archive is tested before anything is
// erased, and the register's files are kept aside until the extraction has
// put them back; a failed extraction gives the register back as it was.
// A register on a server gets the archive's tables in one transaction: it is
// the archive's register, or as it was.
class RESTORE : public BackupScreen {
    Q_OBJECT
public:
    explicit RESTORE(QWidget* parent = nullptr);

    // "Restore Data".
    void restoreData();

private:
    // Tests the archive and puts the register back from it (restore_run.h,
    // restore_server.h); false when it stopped before anything was changed.
    bool replaceRegister(const QString& source, const QString& name);
};

// Opens the screen over parent and waits until it closes.
void showRestore(QWidget* parent = nullptr);

}  // namespace velmora
