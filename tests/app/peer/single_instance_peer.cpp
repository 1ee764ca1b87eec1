// A second running copy for the tests. Modes:
//   start       takes the single-instance file as start-up does, prints
//               "held" when it got it, or the message shown and exits 3
//   hold        takes the single-instance file, prints "held" (or
//               "refused") and keeps it until its standard input closes
//   hold-lock P holds the lock file P, prints "held" (or "refused") and
//               keeps it until its standard input closes
// The root folder comes from VELMORA_ROOT.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "lock_file.h"
#include "paths.h"
#include "program_end.h"
#include "single_instance.h"
#include "ui.h"

namespace {

class PrintingUi : public velmora::Ui {
public:
    velmora::ConflictChoice editConflict(const QString&, const QString&) override
    {
        return velmora::ConflictChoice::BackToEditing;
    }
    velmora::Answer message(const QString& text, const QString& title, velmora::Buttons, velmora::Icon) override
    {
        std::printf("message\n%s\n%s\n", qPrintable(title), text.toUtf8().toPercentEncoding().constData());
        std::fflush(stdout);
        return velmora::Answer::Ok;
    }
    QString pickFolder(const QString&, const QString&) override { return {}; }
    QString chooseFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> selectPrinter(const QString&) override { return std::nullopt; }
    bool spellCheck(QString&, const QString&) override { return false; }
    void openWithDesktop(const QString&) override {}
    int runScript(const QString&) override { return -1; }
    void previewReport(const velmora::Report&) override {}
    QDate today() override { return QDate::currentDate(); }
    QTime timeOfDay() override { return QTime::currentTime(); }
};

void say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

void waitForStdinToClose()
{
    std::string line;
    while (std::getline(std::cin, line)) {}
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PrintingUi printing;
    velmora::setUi(&printing);
    velmora::setEndHandler([](int) { std::exit(3); });
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    if (mode == QLatin1String("start")) {
        velmora::SingleInstance instance;
        velmora::holdSingleInstance(instance);
        say("held");
        return 0;
    }
    if (mode == QLatin1String("hold")) {
        velmora::SingleInstance instance;
        say(instance.acquire(velmora::instanceFilePath()) ? "held" : "refused");
        waitForStdinToClose();
        return 0;
    }
    if (mode == QLatin1String("hold-lock") && argc > 2) {
        const auto lock = velmora::HeldLockFile::acquire(QString::fromLocal8Bit(argv[2]));
        say(lock ? "held" : "refused");
        waitForStdinToClose();
        return 0;
    }
    return 2;
}
