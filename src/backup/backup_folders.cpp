#include "backup_folders.h"

#include <QFileInfo>

#include "file_helpers.h"
#include "paths.h"
#include "program_variables.h"
#include "register_location.h"
#include "schema.h"
#include "ui.h"

namespace velmora {

namespace {

// The folder's real place with '/' at its end; empty when it does not exist.
QString realFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? real : withTrailingSeparator(real);
}

// The same folder or one inside it: by the text as shown (letter case
// ignored), and by the real places, so that "..", links and letter case
// on the disc cannot hide the register's folder.
bool insideRegister(const QString& folder, const QString& registerFolder)
{
    if (folder.toUpper().startsWith(registerFolder.toUpper()))
        return true;
    const QString real = realFolder(folder);
    const QString realRegister = realFolder(registerFolder);
    return !real.isEmpty() && !realRegister.isEmpty() && real.startsWith(realRegister);
}

}  // namespace

void showError(const QString& text) { ui().message(text, QStringLiteral("Error"), Buttons::Ok, Icon::Exclamation); }

QString folderPrefix(const QString& folder) { return folder.isEmpty() ? folder : withTrailingSeparator(folder); }

bool refuseFolder(const QString& folder, const QString& registerFolder)
{
    // An empty box, a folder written the Windows way or a relative one would
    // name the current folder, which is the register's own.
    const QString crlf = pv().crlf;
    const QString choose = QStringLiteral("Please choose a folder with the \"...\" button.");
    if (folder.isEmpty()) {
        showError(QStringLiteral("No folder has been chosen.") + crlf + choose);
        return true;
    }
    const QString notAFolder = u'[' + folder + QStringLiteral("] is not a folder on this computer.") + crlf + choose;
    if (linuxFolderOrEmpty(folder).isEmpty()) {
        showError(notAFolder);
        return true;
    }
    if (insideRegister(folder, registerFolder)) {
        showError(QStringLiteral("Current and Back-Up Paths are the same!"));
        return true;
    }
    if (!QFileInfo(folder).isDir()) {
        showError(notAFolder);
        return true;
    }
    if (MYFILE(folderPrefix(folder) + schema::kDatabaseFile)) {
        showError(QStringLiteral("Velmora Database Exists in Back-Up Path"));
        return true;
    }
    return false;
}

}  // namespace velmora
