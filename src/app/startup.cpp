#include "startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "application.h"
#include "command_line.h"
#include "edit_menu.h"
#include "error_report.h"
#include "file_helpers.h"
#include "ini_file.h"
#include "main_loop.h"
#include "main_window.h"
#include "paths.h"
#include "printers.h"
#include "program_parts.h"
#include "program_places.h"
#include "program_variables.h"
#include "sound_resources.h"
#include "splash.h"
#include "update_refusal_notice.h"
#include "widgets_entry.h"
#include "word_tables.h"

namespace velmora {

Startup::Startup(QStringList arguments, QString programFolder)
    : arguments_(std::move(arguments)), programFolder_(withTrailingSeparator(programFolder))
{
}

Startup::~Startup()
{
    if (previousTerminate_)
        std::set_terminate(previousTerminate_);
}

void Startup::run()
{
    makeUsualTheHandler();
    setDocumentDefaults();
    applyArguments();
    clearMainWindow();
    setProgramEnvironment();
    installGoodbye();
    showSplash();
    createProgramVariables();
    prepareOwnFolders();
    takeHandOffFile();
    moveOldConfiguration();
    readConfiguration();
    refuseSecondCopy();
    installMenus();
    writeZipProgram();
    createDocumentLocation();
    writeUpdater();
    ensureSpellingTables();
    tellUpdateRefusal();
    runLocalUpdateCheck();
}

void Startup::makeUsualTheHandler() { previousTerminate_ = makeUsualActive(); }

void Startup::setDocumentDefaults()
{
    pv().docdefault = true;
    pv().doclocation = defaultDocLocation();
    pv().fixdays.clear();
}

void Startup::applyArguments() { applyCommandLine(arguments_); }

void Startup::clearMainWindow()
{
    mainWindow_ = std::make_unique<MainWindow>();
    pv().systemname = QStringLiteral("Velmora");
}

// Dates in day/month/year order until a register asks for US order. The
// rest of the environment (century of two-digit years, deleted records
// hidden, shared opening, F8 typing the start date) is how the controls and
// the table engine always behave.
void Startup::setProgramEnvironment() { pv().americanDates = false; }

void Startup::installGoodbye() { mainWindow_->setGoodbyeActive(true); }

void Startup::showSplash()
{
    mainWindow_->hide();
    FILEERR([&] {
        AASPLASH splash;
        QObject::connect(&splash, &QDialog::finished, mainWindow_.get(), &QWidget::show);
        splash.exec();
    });
    mainWindow_->present();
    waitUntilVisible(mainWindow_.get());
}

// Everything gets its default except what the command line has set.
void Startup::createProgramVariables()
{
    const bool docdefault = pv().docdefault;
    const QString doclocation = pv().doclocation;
    const QString fixdays = pv().fixdays;
    resetProgramVariables(programFolder_);
    pv().docdefault = docdefault;
    pv().doclocation = doclocation;
    pv().fixdays = fixdays;
}

// An installed program keeps its files in the user's folders (see
// program_places.h); they are made, and the install's defaults copied, first.
void Startup::prepareOwnFolders() { prepareProgramFolders(); }

// Written by the update check before it hands over to the updater; its
// folder wins over -P.
void Startup::takeHandOffFile()
{
    const QString handOff = matchingFile(handOffFilePath());
    if (handOff.isEmpty())
        return;
    QFile file(handOff);
    if (!file.open(QIODevice::ReadOnly))
        return;
    pv().doclocation = QString::fromUtf8(file.readAll());
    file.close();
    FILEERR([&] { QFile::remove(handOff); });
}

void Startup::moveOldConfiguration()
{
    moveOldIniFile();
    pv().inifile = iniFilePath();
}

void Startup::readConfiguration()
{
    setOverwriteTyping(true);
    READ_INIFILE();
    const QString& printer = pv().printername;
    setPrintingPrinter(printer.isEmpty() || printer == QLatin1String("DEFAULT") ? QString() : printer);
}

void Startup::refuseSecondCopy() { holdSingleInstance(instance_); }

void Startup::installMenus()
{
    installEditMenu(mainWindow_.get());
    installShortcutMenu();
}

// The HTTP client is part of the program itself, so it needs no support
// library beside the zip program. An installed program runs the helpers the
// install put beside it and writes neither.
void Startup::writeZipProgram()
{
    if (isInstalledProgram())
        return;
    writeSoundRow(QStringLiteral("DEZAR"), pv().whereami + QStringLiteral("DEZAR.EXE"), SoundWrite::WhenMissing,
                  programPermissions());
}

void Startup::createDocumentLocation() { createFolderWhenMissing(pv().doclocation); }

void Startup::writeUpdater()
{
    if (isInstalledProgram())
        return;
    writeSoundRow(QStringLiteral("UPDATER"), pv().whereami + QStringLiteral("VelmoraUpdater.EXE"), SoundWrite::Always,
                  programPermissions());
}

void Startup::ensureSpellingTables() { ensureWordTables(pv().doclocation); }

// An update the updater did not install is told once, at the first start
// after it.
void Startup::tellUpdateRefusal() { FILEERR(tellRefusedUpdate); }

void Startup::runLocalUpdateCheck()
{
    const auto& check = registerScreens().localUpdateCheck;
    if (!pv().updatelocation.isEmpty() && check)
        FILEERR(check);
}

void runProgram(const QStringList& arguments, const QString& programFolder)
{
    installProgramParts();
    Startup startup(arguments, programFolder);
    startup.run();
    runMainLoop();
}

}  // namespace velmora
