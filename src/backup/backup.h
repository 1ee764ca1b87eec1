#pragma once

#include "backup_screen.h"

namespace velmora {

// Back-Up Data: zips the register into N(Velmora).ZIP and puts the archive
// in the chosen folder and in the register's folder, each only once it has
// passed the restore's archive check; on success the date of the
// register's last back-up is stored. A register on a server has no folder:
// its tables are read into table files in the temporary folder, zipped
// there, and the archive is kept in the chosen folder only.
class BACKUP : public BackupScreen {
    Q_OBJECT
public:
    explicit BACKUP(QWidget* parent = nullptr);

    // "Back-Up Data".
    void backUpData();

private:
    // Refuses, by name, files the archive could not carry under their names.
    bool refuseOddNames();
};

// Opens the screen over parent and waits until it closes.
void showBackup(QWidget* parent = nullptr);

}  // namespace velmora
