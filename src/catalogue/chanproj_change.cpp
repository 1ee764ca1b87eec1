#include "chanproj_change.h"

#include <QDir>
#include <QFileInfo>

#include "chanproj_tables.h"
#include "error_report.h"
#include "file_helpers.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_location.h"
#include "register_tables.h"
#include "schema.h"
#include "text_helpers.h"
#include "ui.h"

namespace velmora {

namespace {

const QString errorTitle = QStringLiteral("Error");

void refuse(const QString& text) { ui().message(text, errorTitle, Buttons::Ok, Icon::Exclamation); }

bool holdsRegister(const QString& folder) { return MYFILE(folder + schema::kDatabaseFile); }

// The register's database container is there: in its folder, or in its
// schema on its server (an unreachable server is the standard error).
bool registerThere(const QString& dataPath)
{
    bool there = false;
    runReported(QStringLiteral("CHANPROJ"), [&] { there = registerExists(parseRegisterLocation(dataPath)); });
    return there;
}

QString unableToChangeLocation()
{
    const QString crlf = pv().crlf;
    return QStringLiteral("Unable to change Data Location.") + crlf + crlf +
           QStringLiteral("If you need to do this you will have to do it manually.");
}

// Offers to rename a register folder named after its old number, renames
// it on Yes and points the catalogue at the new folder.
void offerFolderRename(const QString& oldNumber, const QString& newNumber, const FolderRenamer& renameFolder)
{
    const QString oldFolder = pv().datalocation;
    // A register on a server has no folder to rename: its Data Path, and so
    // the catalogue's row, stays as it is.
    if (parseRegisterLocation(oldFolder).isServer() || !folderFollowsNumber(oldFolder, oldNumber, newNumber))
        return;
    const QString newFolder = folderForNumber(oldFolder, oldNumber, newNumber);
    if (QFileInfo::exists(newFolder) || !QFileInfo(oldFolder).isDir())
        return;
    const QString crlf = pv().crlf;
    const Answer answer =
        ui().message(QStringLiteral("Attempt to Change Data Location:") + crlf + QStringLiteral("From:") + oldFolder +
                         crlf + QStringLiteral("To:") + newFolder,
                     QStringLiteral("Change Data Location"), Buttons::YesNo, Icon::Exclamation);
    if (answer != Answer::Yes)
        return;
    // Out of the register folder, so that this program does not hold it.
    QDir::setCurrent(MYVOLNAME(oldFolder));
    const bool renamed = renameFolder(oldFolder, newFolder);
    if (renamed && holdsRegister(newFolder)) {
        // Without exclusive use the rows keep the old folder; the message is the same.
        FILEERR([&] { pointCatalogueAtFolder(oldFolder, newFolder); });
        ui().message(QStringLiteral("Data Location Changed on this workstation for Velmora only.") + crlf +
                         QStringLiteral("You must check other workstations manually."),
                     QStringLiteral("Changed"), Buttons::Ok, Icon::Exclamation);
    } else {
        ui().message(unableToChangeLocation(), renamed ? QStringLiteral("Problem") : QStringLiteral("System Problem"),
                     Buttons::Ok, Icon::Exclamation);
    }
}

}  // namespace

void changeDatabaseNumber(const QString& newNumber, const std::function<void(const QString& text)>& showStatus,
                          const FolderRenamer& renameFolder)
{
    const QString number = registerNumberKey(newNumber);
    const QString folder = pv().datalocation;
    const QString oldNumber = pv().project;

    if (number == registerNumberKey(oldNumber)) {
        refuse(QStringLiteral("Current and New Project Numbers are the same!"));
        return;
    }
    if (trimRight(number).isEmpty()) {
        // A register without a number would be taken for a new one.
        refuse(QStringLiteral("Database Must Be Entered"));
        return;
    }
    if (!registerThere(folder)) {
        refuse(QStringLiteral("Velmora Database Does Not Exist"));
        return;
    }
    if (ui().message(QStringLiteral("Change Database Number"), QStringLiteral("Are You Sure"), Buttons::YesNo,
                     Icon::Exclamation) != Answer::Yes)
        return;

    showStatus(QStringLiteral("Changing Database Number..."));
    const bool changed = runReported(QStringLiteral("CHANPROJ"), [&] {
        setRegisterNumber(folder, number, [&](const QString& table) {
            showStatus(QStringLiteral("Changing Database Number:") + table);
        });
    });
    if (!changed)
        return;
    offerFolderRename(oldNumber, number, renameFolder);

    showStatus(QStringLiteral("Database Number Change Completed"));
    ui().message(QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"), QStringLiteral("Quit"),
                 Buttons::Ok, Icon::None);
    endProgram();
}

}  // namespace velmora
