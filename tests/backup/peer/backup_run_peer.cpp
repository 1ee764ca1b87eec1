// The program running a back-up or a restore as a process of its own, for
// the tests that kill it midway. Arguments:
//   backup|restore <register folder or server> <register number> <folder> <zip program>
// VELMORA_ROOT comes from the environment. Every message is answered Yes or
// Ok and written as "message <text>"; each step the restore reaches is
// written as "step <name>", and the program then waits for a line on its
// input before it goes on. At the end it writes "done <message line>".

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

#include <iostream>
#include <string>

#include "backup.h"
#include "get_datalocation.h"
#include "paths.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_location.h"
#include "report.h"
#include "restore.h"
#include "restore_run.h"
#include "script_runner.h"
#include "ui.h"

using namespace velmora;

namespace {

void say(const QString& line) { std::cout << line.toStdString() << std::endl; }

class PeerUi : public Ui {
public:
    Answer message(const QString& text, const QString&, Buttons buttons, Icon) override
    {
        say(QStringLiteral("message ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    ConflictChoice editConflict(const QString&, const QString&) override { return ConflictChoice::BackToEditing; }
    QString pickFolder(const QString&, const QString&) override { return {}; }
    QString chooseFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> selectPrinter(const QString&) override { return std::nullopt; }
    bool spellCheck(QString&, const QString&) override { return false; }
    void openWithDesktop(const QString&) override {}
    int runScript(const QString& path) override { return runShellScript(path, ScriptConsole{}); }
    void previewReport(const Report&) override {}
    QDate today() override { return QDate::currentDate(); }
    QTime timeOfDay() override { return QTime::currentTime(); }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    PeerUi peerUi;
    setUi(&peerUi);
    setIniWriter([] { return true; });
    setEndHandler([](int code) { throw ProgramEnded{code}; });
    ProgramVariables& v = pv();
    v.datalocation = parseRegisterLocation(args.at(2)).isServer() ? args.at(2) : withTrailingSeparator(args.at(2));
    v.project = args.at(3);
    v.export_path = withTrailingSeparator(args.at(4));
    v.zippath = QFileInfo(args.at(5)).absolutePath() + u'/';
    v.zipexe = QFileInfo(args.at(5)).fileName();
    v.tempdir = rootFolder() + QStringLiteral("TEMP/Velmora/");
    setRestoreStepHook([](const QString& step) {
        say(QStringLiteral("step ") + step);
        std::string line;
        std::getline(std::cin, line);
    });
    QString line;
    try {
        if (args.at(1) == QLatin1String("backup")) {
            BACKUP screen;
            screen.backUpData();
            line = screen.messageLine()->text();
        } else {
            RESTORE screen;
            screen.restoreData();
            line = screen.messageLine()->text();
        }
    } catch (const ProgramEnded&) {
        line = QStringLiteral("ended");
    }
    say(QStringLiteral("done ") + line);
    return 0;
}
