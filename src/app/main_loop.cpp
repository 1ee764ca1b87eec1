#include "main_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "chanproj_location.h"
#include "error_report.h"
#include "file_helpers.h"
#include "ini_file.h"
#include "lock_file.h"
#include "program_end.h"
#include "program_places.h"
#include "program_variables.h"
#include "register_location.h"
#include "register_lock.h"
#include "register_moved.h"
#include "register_tables.h"
#include "restore_recovery.h"
#include "server_register_lock.h"
#include "table.h"
#include "ui.h"
#include "unfinished_move.h"

namespace velmora {

namespace {

RegisterScreens& installed()
{
    static RegisterScreens screens;
    return screens;
}

// A screen the loop needs and that is not part of the program yet.
template <class Screen>
const Screen& required(const Screen& screen)
{
    if (!screen) {
        ui().message(QStringLiteral("No register screens are installed yet."), QStringLiteral("Velmora"), Buttons::Ok,
                     Icon::Information);
        endProgram(0);
    }
    return screen;
}

QString inRegister(const QString& fileName) { return pv().datalocation + fileName; }

RegisterLocation chosenRegister() { return parseRegisterLocation(pv().datalocation); }

// Back to the picker, "MULTIPLE": no register chosen.
void chooseNone() { pv().datalocation = QStringLiteral("MULTIPLE"); }

void sayUnreachable(const RegisterLocation& location, const TableError& error)
{
    ui().message(serverUnreachable(location, error.reason()), QStringLiteral("Problem"), Buttons::Ok,
                 Icon::Exclamation);
    chooseNone();
}

// "MULTIPLE", no register chosen, names none. A server that cannot be
// reached is said so, and the picker comes back.
bool registerHasDatabase()
{
    const RegisterLocation location = chosenRegister();
    try {
        return registerExists(location);
    } catch (const TableError& error) {
        sayUnreachable(location, error);
        return false;
    }
}

void pickRegister()
{
    if (!required(installed().getDataLocation)())
        endProgram(0);
}

// What follows up to the tables is about the register's folder: a register
// on a server has none.
bool chosenOnServer() { return chosenRegister().isServer(); }

void makeRegisterFolderCurrent()
{
    if (chosenOnServer())
        return;
    FILEERR([] { QDir::setCurrent(pv().datalocation); });
}

[[noreturn]] void stopAsLocked(const QString& title)
{
    ui().message(QStringLiteral("System Is Locked - Try Later"), title, Buttons::OkCancel, Icon::None);
    endProgram(0);
}

[[noreturn]] void stopAsLocked() { stopAsLocked(inRegister(QStringLiteral("LOCKED.DCT exists"))); }

// A restore interrupted here is finished or undone before anything else
// looks at the folder; one still running stops the program as a lock does.
void settleRestore()
{
    if (pv().datalocation == QLatin1String("MULTIPLE") || chosenOnServer())
        return;
    if (settleInterruptedRestore(pv().datalocation) == InterruptedRestore::Running)
        stopAsLocked();
}

// A lock file left by a copy that ended is removed without a word; one that
// a running copy holds stops the program.
void testLock()
{
    if (chosenOnServer())
        return;
    const QString lockFile = matchingFile(inRegister(QStringLiteral("LOCKED.DCT")));
    if (lockFile.isEmpty())
        return;
    bool removed = false;
    FILEERR([&] { removed = removeUnheldLockFile(lockFile); });
    if (!removed)
        stopAsLocked();
}

// A register moved elsewhere is not opened: the user is told where it went,
// and this workstation's catalogue is pointed there. A server that cannot
// be reached is said so when the register is opened.
bool movedAway()
{
    const RegisterLocation location = chosenRegister();
    if (!location.isFolder() && !location.isServer())
        return false;
    QString movedTo;
    try {
        movedTo = registerMovedTo(pv().datalocation);
    } catch (const TableError&) {
        return false;
    }
    if (movedTo.isEmpty())
        return false;
    try {
        pointCatalogueAtLocation(location, movedTo);
    } catch (const TableError&) {
        // The row keeps the old place, which goes on saying where it went.
    }
    const QString crlf = pv().crlf;
    ui().message(QStringLiteral("This Database has been moved to:") + crlf + movedTo + crlf + crlf +
                     QStringLiteral("Nothing more is written here. Pick it again to open it at its new place."),
                 QStringLiteral("Database Moved"), Buttons::Ok, Icon::Information);
    chooseNone();
    return true;
}

// A copy left by a move that did not finish is not opened: the user is told
// what it is and where its register still is. When that register is
// marked as moved here the move was done, and the copy's mark is cleared.
bool unfinishedCopy()
{
    const RegisterLocation location = chosenRegister();
    if (!location.isFolder() && !location.isServer())
        return false;
    QString source;
    try {
        source = unfinishedCopyOf(location);
    } catch (const TableError&) {
        return false;  // a server that cannot be reached is said so when the register is opened
    }
    if (source.isEmpty())
        return false;
    if (copyMoveIsDone(source, location)) {
        try {
            clearUnfinishedCopy(location);
        } catch (const TableError&) {
            // Cleared at the next opening.
        }
        return false;
    }
    const QString crlf = pv().crlf;
    ui().message(QStringLiteral("This is not a Database yet: it is an unfinished copy of the Database at:") + crlf +
                     source + crlf + crlf +
                     QStringLiteral("A move of that Database stopped before it was done, so the Database is still "
                                    "there. Open it there, and move it here again to replace this copy."),
                 QStringLiteral("Unfinished Move"), Buttons::Ok, Icon::Exclamation);
    chooseNone();
    return true;
}

void createRegisterWhenAsked()
{
    const bool onServer = chosenOnServer();
    if (registerHasDatabase())
        return;
    if (onServer && pv().datalocation == QLatin1String("MULTIPLE"))  // not reached, and said so
        return;
    // Tables without their container, or a restore's safety copy: a new
    // register made here would bury them. A schema on a server keeps no such
    // files.
    if (!onServer && holdsRegisterRemains(pv().datalocation)) {
        ui().message(QStringLiteral("This folder holds the files of a Velmora Database, but not its Database file "
                                    "Velmora.DBC.") +
                         pv().crlf + QStringLiteral("A new Database is not made over them."),
                     QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
        chooseNone();
        return;
    }
    pv().warning = true;
    required(installed().dataMake)();
    if (pv().warning)
        required(installed().makeTables)(true);
    else
        chooseNone();
}

// Held while the register is open, so that no restore or other operation
// that needs it alone takes it away from under this copy: the folder's lock
// file, or the register's lock on its server.
struct RegisterHeld {
    std::unique_ptr<RegisterInUse> folder;
    std::unique_ptr<ServerRegisterInUse> server;
};

// Stops the program when another copy has the register alone; nothing
// when its server cannot be reached (said so, and the picker comes back).
std::optional<RegisterHeld> holdRegister()
{
    RegisterHeld held;
    const RegisterLocation location = chosenRegister();
    if (!location.isServer()) {
        held.folder = RegisterInUse::take(pv().datalocation, false);
        if (!held.folder)
            stopAsLocked();
        return held;
    }
    try {
        held.server = ServerRegisterInUse::take(location.tables(), false);
    } catch (const TableError& error) {
        sayUnreachable(location, error);
        return std::nullopt;
    }
    if (!held.server)
        stopAsLocked(pv().datalocation);
    return held;
}

void openRegister()
{
    ProgramVariables& v = pv();
    const std::optional<RegisterHeld> held = holdRegister();
    if (!held)
        return;
    if (held->folder)
        v.base_path = MYPATHABOVE(v.datalocation);
    UPDATE_INIFILE();
    if (installed().checkDatabase)
        installed().checkDatabase();
    required(installed().updateStructure)();
    const QString oldZip = matchingFile(v.whereami + QStringLiteral("PKZIP25.EXE"));
    if (!oldZip.isEmpty())
        FILEERR([&] { QFile::remove(oldZip); });
    createFolderWhenMissing(defaultsFolder());
    createFolderWhenMissing(v.tempdir);
    createFolderWhenMissing(v.doclocation);
    required(installed().mainMenu)();
    chooseNone();
}

}  // namespace

void setRegisterScreens(RegisterScreens screens) { installed() = std::move(screens); }

const RegisterScreens& registerScreens() { return installed(); }

void mainLoopPass()
{
    pickRegister();
    makeRegisterFolderCurrent();
    settleRestore();
    testLock();
    if (movedAway() || unfinishedCopy()) {
        pv().project.clear();
        return;
    }
    createRegisterWhenAsked();
    if (registerHasDatabase())
        openRegister();
    pv().project.clear();
}

void runMainLoop()
{
    for (;;)
        mainLoopPass();
}

}  // namespace velmora
