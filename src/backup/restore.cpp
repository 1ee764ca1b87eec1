/*
 * Takes the Restore Data screen from the button click to the end of the program. restoreData
 * checks the folder and the archive, asks the user, and passes the archive to replaceRegister,
 * which chooses the folder or the server restore from the data location and words the outcome. The
 * result of replaceRegister says whether the program must be left, not whether the restore
 * succeeded: it is also true when the register was put back or stranded. After true the folder is
 * remembered and the program ends.
 */
#include "restore.h"

#include <QFileInfo>
#include <QPushButton>

#include "backup_folders.h"
#include "backup_scripts.h"
#include "error_report.h"
#include "get_datalocation.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_location.h"
#include "restore_run.h"
#include "restore_server.h"
#include "table_files.h"
#include "ui.h"

namespace velmora {

RESTORE::RESTORE(QWidget* parent)
    : BackupScreen(QStringLiteral("RESTORE"), QStringLiteral("Restore Data"), QStringLiteral("Where to Restore From:"),
                   parent)
{
    connect(actionButton(), &QPushButton::clicked, this, &RESTORE::restoreData);
}

void RESTORE::restoreData()
{
    const QString source = chosenFolder();
    const QString name = archiveName(number());
    const QString crlf = pv().crlf;
    if (refuseFolder(source, shownDataFolder()))
        return;
    const QString sourceArchive = folderPrefix(source) + name;
    // The archive is looked up without regard to case, so one whose name differs only in its
    // letters' case is accepted. The message shows the name as it was asked for.
    if (!QFileInfo(findFileIgnoringCase(sourceArchive)).isFile()) {
        showError(QStringLiteral("Velmora Can't find the Back-Up File ") + crlf + u'[' + sourceArchive + u']');
        return;
    }
    // Nothing has been changed up to here, so an answer other than Yes can simply return.
    if (ui().message(QStringLiteral("Restore Data from Back-up"), QStringLiteral("Are You Sure"), Buttons::YesNo,
                     Icon::Exclamation) != Answer::Yes)
        return;
    // The program's screens close their own tables; none is open here.
    if (!replaceRegister(findFileIgnoringCase(sourceArchive), name))
        return;
    // Reached after a failed restore that was put back or stranded as well, because the register's
    // files have been moved in those cases too.
    pv().export_path = source;
    FILEERR([] { writeIniFile(); });
    ui().message(QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"), QStringLiteral("Quit"),
                 Buttons::Ok, Icon::None);
    endProgram();
}

bool RESTORE::replaceRegister(const QString& sourceArchive, const QString& name)
{
    const QString crlf = pv().crlf;
    QString safetyFolder;
    // Only the server restore gets the report and only the folder restore gets safetyFolder; the
    // one not used stays empty, so the Restored case shows no list of left out files for a folder
    // register.
    ServerRestoreReport report;
    const RestoreOutcome outcome = parseRegisterLocation(pv().datalocation).isServer()
                                       ? restoreServerRegister(sourceArchive, name, &report)
                                       : restoreRegister(sourceArchive, name, &safetyFolder);
    // There is no default label, which lets the compiler warn when an outcome is added without a
    // message. The return after the switch serves only a value outside the enum.
    switch (outcome) {
    case RestoreOutcome::InUse:
        ui().message(QStringLiteral("Cannot Update - the Project is in use by another User"), QStringLiteral("Problem"),
                     Buttons::Ok, Icon::Exclamation);
        return false;
    case RestoreOutcome::Unusable:
        showError(QStringLiteral("The Back-Up File can not be used ") + crlf + u'[' + sourceArchive + u']' + crlf +
                  QStringLiteral("It is damaged, or it does not hold a Velmora Database.") + crlf +
                  QStringLiteral("Nothing has been changed."));
        return false;
    case RestoreOutcome::NotSetAside:
        showError(QStringLiteral("The Database files could not be set aside for the restore.") + crlf +
                  QStringLiteral("Nothing has been changed."));
        return false;
    // restoreRegister has no path that returns NotUnpacked or NotWritten, so these two can come
    // only from the server restore. Both return false: the screen stays open and the user can try
    // another archive.
    case RestoreOutcome::NotUnpacked:
        showMessage(QStringLiteral("Restore Unsuccessful"));
        showError(QStringLiteral("The Back-Up File could not be unpacked ") + crlf + u'[' + sourceArchive + u']' +
                  crlf + QStringLiteral("Nothing has been changed."));
        return false;
    case RestoreOutcome::NotWritten:
        showMessage(QStringLiteral("Restore Unsuccessful"));
        showError(QStringLiteral("The Back-Up File could not be restored into the Database on its server:") + crlf +
                  report.failure + crlf + QStringLiteral("Nothing has been changed."));
        return false;
    case RestoreOutcome::Restored:
        // The separator closes one bracket and opens the next, so the names "A.JPG" and "B.JPG"
        // show as [A.JPG] and [B.JPG] with crlf between them.
        if (!report.leftOut.isEmpty())
            ui().message(QStringLiteral("A Database on a server keeps only its tables. These files of the Back-Up "
                                        "File have not been restored:") +
                             crlf + u'[' + report.leftOut.join(QStringLiteral("]") + crlf + u'[') + u']',
                         QStringLiteral("Restore Data"), Buttons::Ok, Icon::Information);
        showMessage(QStringLiteral("Restore Completed"));
        return true;
    // True although the restore failed: the files were moved away and back, so the program must
    // still be loaded again.
    case RestoreOutcome::PutBack:
        showMessage(QStringLiteral("Restore Unsuccessful"));
        showError(QStringLiteral("The Back-Up File could not be restored.") + crlf +
                  QStringLiteral("The Database has been put back as it was before the restore."));
        return true;
    case RestoreOutcome::Stranded:
        showMessage(QStringLiteral("Restore Unsuccessful"));
        // The safety folder now holds the register's files, so its path has to reach the user.
        showError(QStringLiteral("The Back-Up File could not be restored, and the Database could not be put back.") +
                  crlf + QStringLiteral("Its files are kept in ") + crlf + u'[' + safetyFolder + u']');
        return true;
    }
    return false;
}

void showRestore(QWidget* parent)
{
    RESTORE screen(parent);
    screen.exec();
}

}  // namespace velmora
