#include "backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "backup_folders.h"
#include "backup_scripts.h"
#include "backup_staging.h"
#include "date_text.h"
#include "error_report.h"
#include "get_datalocation.h"
#include "program_variables.h"
#include "system_codes.h"
#include "table.h"
#include "table_files.h"
#include "ui.h"
#include "register_tables.h"

namespace velmora {

namespace {

void removeWhenPresent(const QString& path)
{
    const QString actual = findFileIgnoringCase(path);
    if (QFileInfo(actual).isFile())
        QFile::remove(actual);
}

// Today's date as the register's last back-up, in its date order.
void storeBackupDate()
{
    const auto velpm = openRegisterTable(QStringLiteral("VELPM"));
    SETDESCBYREF(*velpm, QStringLiteral("0"), QStringLiteral("BK"), dateText(ui().today()));
}

}  // namespace

BACKUP::BACKUP(QWidget* parent)
    : BackupScreen(QStringLiteral("BACKUP"), QStringLiteral("Back-Up Data"), QStringLiteral("Where to Back-Up to:"), parent)
{
    connect(actionButton(), &QPushButton::clicked, this, &BACKUP::backUpData);
}

void BACKUP::backUpData()
{
    const QString target = chosenFolder();
    const QString name = archiveName(number());
    if (refuseFolder(target, shownDataFolder()))
        return;
    // The program's screens close their own tables; none is open here.
    const QString registerFolder = pv().datalocation;
    const QString archive = registerFolder + name;
    const QString copy = folderPrefix(target) + name;
    FILEERR([&] {
        removeWhenPresent(archive);
        removeWhenPresent(copy);
    });

    // The archive is made from a copy of the register that is consistent
    // while other workstations write; the script runs only when the copy
    // is whole.
    const QString staging = backupStagingFolder();
    bool ready = false;
    FILEERR([&] {
        ready = copyRegisterFolder(registerFolder, staging, name) &&
                writeScript(backitScriptPath(), backitLines(archive, staging, copy));
    });
    if (ready)
        ui().runScript(backitScriptPath());
    FILEERR([&] { QDir(staging).removeRecursively(); });

    pv().export_path = target;
    FILEERR([] { writeIniFile(); });
    if (QFileInfo(copy).isFile()) {
        showMessage(QStringLiteral("Back-Up Completed"));
        FILEERR(storeBackupDate);
    } else {
        showMessage(QStringLiteral("Back-Up Unsuccessful"));
    }
}

void showBackup(QWidget* parent)
{
    BACKUP screen(parent);
    screen.exec();
}

}  // namespace velmora
