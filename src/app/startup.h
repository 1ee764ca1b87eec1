#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

#include "single_instance.h"

namespace velmora {

class MainWindow;

// The start of the program, from the command line to the moment the main
// loop takes over. The object lives as long as the program: it owns the
// main window and holds the single-instance file.
class Startup {
public:
    // `arguments` without the program's own name; `programFolder` is
    // `whereami`, the folder of the running program, ending in '/'.
    Startup(QStringList arguments, QString programFolder);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    void run();

    MainWindow* mainWindow() const { return mainWindow_.get(); }

private:
    void makeUsualTheHandler();
    void setDocumentDefaults();
    void applyArguments();
    void clearMainWindow();
    void setProgramEnvironment();
    void installGoodbye();
    void showSplash();
    void createProgramVariables();
    void prepareOwnFolders();
    void takeHandOffFile();
    void moveOldConfiguration();
    void readConfiguration();
    void refuseSecondCopy();
    void installMenus();
    void writeZipProgram();
    void createDocumentLocation();
    void writeUpdater();
    void ensureSpellingTables();
    void tellUpdateRefusal();
    void runLocalUpdateCheck();

    QStringList arguments_;
    QString programFolder_;
    std::unique_ptr<MainWindow> mainWindow_;
    SingleInstance instance_;
    std::terminate_handler previousTerminate_ = nullptr;
};

// Start-up, then the main loop; never returns.
[[noreturn]] void runProgram(const QStringList& arguments, const QString& programFolder);

}  // namespace velmora
