#pragma once

#include "backup_screen.h"

namespace velmora {

// Back-Up Data: zips the register into N(Velmora).ZIP in its folder and
// copies the archive to the chosen folder; on success the date of the
// register's last back-up is stored.
class BACKUP : public BackupScreen {
    Q_OBJECT
public:
    explicit BACKUP(QWidget* parent = nullptr);

    // "Back-Up Data".
    void backUpData();
};

// Opens the screen over parent and waits until it closes.
void showBackup(QWidget* parent = nullptr);

}  // namespace velmora
