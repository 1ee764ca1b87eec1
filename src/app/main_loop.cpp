#include "main_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "error_report.h"
#include "file_helpers.h"
#include "ini_file.h"
#include "lock_file.h"
#include "program_end.h"
#include "program_places.h"
#include "program_variables.h"
#include "register_lock.h"
#include "restore_recovery.h"
#include "ui.h"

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

bool registerHasDatabase()
{
    return pv().datalocation != QLatin1String("MULTIPLE") && MYFILE(inRegister(QStringLiteral("Velmora.DBC")));
}

void pickRegister()
{
    if (!required(installed().getDataLocation)())
        endProgram(0);
}

void makeRegisterFolderCurrent()
{
    FILEERR([] { QDir::setCurrent(pv().datalocation); });
}

[[noreturn]] void stopAsLocked()
{
    ui().message(QStringLiteral("System Is Locked - Try Later"), inRegister(QStringLiteral("LOCKED.DCT exists")),
                 Buttons::OkCancel, Icon::None);
    endProgram(0);
}

// A restore interrupted here is finished or undone before anything else
// looks at the folder; one still running stops the program as a lock does.
void settleRestore()
{
    if (pv().datalocation == QLatin1String("MULTIPLE"))
        return;
    if (settleInterruptedRestore(pv().datalocation) == InterruptedRestore::Running)
        stopAsLocked();
}

// A lock file left by a copy that ended is removed without a word; one that
// a running copy holds stops the program.
void testLock()
{
    const QString lockFile = matchingFile(inRegister(QStringLiteral("LOCKED.DCT")));
    if (lockFile.isEmpty())
        return;
    bool removed = false;
    FILEERR([&] { removed = removeUnheldLockFile(lockFile); });
    if (!removed)
        stopAsLocked();
}

void createRegisterWhenAsked()
{
    if (registerHasDatabase())
        return;
    // Tables without their container, or a restore's safety copy: a new
    // register made here would bury them.
    if (holdsRegisterRemains(pv().datalocation)) {
        ui().message(QStringLiteral("This folder holds the files of a Velmora Database, but not its Database file "
                                    "Velmora.DBC.") +
                         pv().crlf + QStringLiteral("A new Database is not made over them."),
                     QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
        pv().datalocation = QStringLiteral("MULTIPLE");
        return;
    }
    pv().warning = true;
    required(installed().dataMake)();
    if (pv().warning)
        required(installed().makeTables)(true);
    else
        pv().datalocation = QStringLiteral("MULTIPLE");
}

void openRegister()
{
    ProgramVariables& v = pv();
    // Held while the register is open, so that no restore takes it away
    // from under this copy.
    const auto inUse = RegisterInUse::take(v.datalocation, false);
    if (!inUse)
        stopAsLocked();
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
    v.datalocation = QStringLiteral("MULTIPLE");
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
