#include "backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <cstdio>

#include "backup_folders.h"
#include "backup_scripts.h"
#include "backup_staging.h"
#include "date_text.h"
#include "error_report.h"
#include "file_helpers.h"
#include "get_datalocation.h"
#include "program_variables.h"
#include "register_location.h"
#include "register_tables.h"
#include "restore_archive.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "table_files.h"
#include "ui.h"

namespace velmora {

namespace {

// Any kind of file but a folder: a killed copy may leave odd ones.
void removeWhenPresent(const QString& path)
{
    const QFileInfo there(path);
    if (there.exists() && !there.isDir())
        QFile::remove(path);
}

// Puts part in the place of archive when it passes the restore's own
// archive check; the old archive stays until then.
bool replaceWhenGood(const QString& part, const QString& archive)
{
    if (!QFileInfo(part).isFile() || !registerArchiveFiles(part))
        return false;
    return ::rename(QFile::encodeName(part).constData(), QFile::encodeName(archive).constData()) == 0;
}

// Today's date as the register's last back-up, in its date order.
void storeBackupDate()
{
    const auto velpm = openRegisterTable(schema::table::VELPM);
    SETDESCBYREF(*velpm, schema::setting::designator, schema::setting::backup, dateText(ui().today()));
}

}  // namespace

BACKUP::BACKUP(QWidget* parent)
    : BackupScreen(QStringLiteral("BACKUP"), QStringLiteral("Back-Up Data"), QStringLiteral("Where to Back-Up to:"),
                   parent)
{
    connect(actionButton(), &QPushButton::clicked, this, &BACKUP::backUpData);
}

bool BACKUP::refuseOddNames()
{
    const QStringList odd = namesNotBackedUp(pv().datalocation);
    if (odd.isEmpty())
        return false;
    const QString crlf = pv().crlf;
    showError(QStringLiteral("These files of the Database folder can not be backed up, as their names hold \\ or :") +
              crlf + u'[' + odd.join(QStringLiteral("]") + crlf + u'[') + u']' + crlf +
              QStringLiteral("Rename or remove them, then Back-Up again."));
    return true;
}

void BACKUP::backUpData()
{
    const QString target = chosenFolder();
    const QString name = archiveName(number());
    const RegisterLocation location = parseRegisterLocation(pv().datalocation);
    // A register on a server has no folder: its archive is made from the
    // tables alone and kept in the chosen folder only.
    const bool onServer = location.isServer();
    if (refuseFolder(target, shownDataFolder()) || (!onServer && refuseOddNames()))
        return;
    // The program's screens close their own tables; none is open here.
    // The new archive is made in the temporary folder and written under a
    // temporary name beside each old one; only an archive that passes the
    // restore's check replaces it, so a failed or killed back-up leaves
    // the last good one. A killed back-up's temporary files go first.
    const QString registerFolder = pv().datalocation;
    const QString made = pv().tempdir + name;
    const QString copy = folderPrefix(target) + name;
    const QString copyPart = folderPrefix(target) + partName(name);
    const QString kept = onServer ? QString() : registerFolder + name;
    const QString keptPart = onServer ? QString() : registerFolder + partName(name);
    QStringList temporary{made, copyPart};
    if (!onServer)
        temporary << keptPart;
    FILEERR([&] {
        for (const QString& left : temporary)
            removeWhenPresent(left);
    });

    // The archive is made from a copy of the register that is one moment
    // of it while other workstations write; the script runs only when the
    // copy is whole.
    const QString staging = backupStagingFolder();
    bool ready = false;
    QString serverFailure;
    FILEERR([&] {
        const bool copied = onServer ? copyServerRegister(location, staging, &serverFailure)
                                     : copyRegisterFolder(registerFolder, staging, name);
        ready = copied && writeScript(backitScriptPath(), backitLines(made, staging, copyPart));
    });
    if (ready)
        ui().runScript(backitScriptPath());
    bool done = false;
    FILEERR([&] {
        QDir(staging).removeRecursively();
        done = replaceWhenGood(copyPart, copy);
        if (done && !onServer && QFile::copy(made, keptPart))
            replaceWhenGood(keptPart, kept);
        for (const QString& left : temporary)
            removeWhenPresent(left);
    });

    pv().export_path = target;
    FILEERR([] { writeIniFile(); });
    if (done) {
        showMessage(QStringLiteral("Back-Up Completed"));
        FILEERR(storeBackupDate);
    } else {
        showMessage(QStringLiteral("Back-Up Unsuccessful"));
        if (!serverFailure.isEmpty())
            showError(QStringLiteral("The Database could not be read from its server for the Back-Up:") + pv().crlf +
                      serverFailure + pv().crlf + QStringLiteral("The last good Back-Up File is kept."));
    }
}

void showBackup(QWidget* parent)
{
    BACKUP screen(parent);
    screen.exec();
}

}  // namespace velmora
