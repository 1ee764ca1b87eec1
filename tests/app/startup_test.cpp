/*
 * Runs the whole start of the program in a temporary root and checks what it leaves behind. A test
 * first lays out files, environment and scripted answers, then builds a Startup with the command
 * line and the program folder and calls run. Afterwards it reads the program variables, the
 * folders, the messages and the main window. The fixture clicks the splash away while run is busy.
 * The Startup object holds the instance file, so a test that starts twice lets the first object go
 * before the next run.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "main_loop.h"
#include "main_window.h"
#include "paths.h"
#include "printers.h"
#include "program_end.h"
#include "program_places.h"
#include "program_variables.h"
#include "refused_update.h"
#include "scripted_ui.h"
#include "second_copy.h"
#include "single_instance.h"
#include "sound_resources.h"
#include "startup.h"
#include "temp_root.h"
#include "widgets_entry.h"

namespace velmora {
namespace {

class StartupTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        // Kept apart because a start sets the program variables anew, and the tests compare
        // whereami with this value afterwards.
        programFolder = pv().whereami;
        savedWindir = qgetenv("WINDIR");
        // Without the variable a start cannot pick up an old INI file from the machine's own
        // Windows folder; tests that want one set it themselves.
        qunsetenv("WINDIR");
        // The splash is clicked away as soon as it shows.
        connect = QObject::connect(&splashCloser, &QTimer::timeout, [this] {
            // run does not return while the modal splash is open, so the click has to come from a
            // timer that fires inside the splash's event loop. Other modal windows are left alone.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("AASPLASH")) {
                splashShown = true;
                // The flags are recorded here because the splash is no longer the active modal
                // window once run has returned.
                splashFlags = modal->windowFlags();
                QTest::mouseClick(modal, Qt::LeftButton);
            }
        });
        splashCloser.start(10);
    }
    void TearDown() override
    {
        splashCloser.stop();
        QObject::disconnect(connect);
        // The hooks may refer to local variables of the test that just ended, so they are emptied
        // before another test can call them.
        setRegisterScreens({});
        setPrinterSource({});
        // A null array means the variable was not set at all; it is then removed again and not put
        // back as an empty value.
        if (savedWindir.isNull())
            qunsetenv("WINDIR");
        else
            qputenv("WINDIR", savedWindir);
        TempRootTest::TearDown();
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        // The parent folder is made first, so tests can write into places such as share/DEFAULTS
        // that do not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    test::ScriptedUi ui;
    QString programFolder;
    QByteArray savedWindir;
    QTimer splashCloser;
    QMetaObject::Connection connect;
    bool splashShown = false;
    Qt::WindowFlags splashFlags;
};

TEST_F(StartupTest, ShowsTheSplashThenTheBlueMainWindow)
{
    // Date and time are fixed, so a run does not depend on the day it happens.
    ui.todayValue = QDate(2027, 3, 4);
    ui.timeValue = QTime(10, 0, 0);
    Startup startup({}, programFolder);
    startup.run();

    EXPECT_TRUE(splashShown);
    EXPECT_TRUE(splashFlags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splashFlags.testFlag(Qt::WindowStaysOnTopHint));
    MainWindow* window = startup.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 0, 255));
    // This stops the test before first is called on an empty list, which is not allowed.
    ASSERT_FALSE(window->menuBar()->actions().isEmpty());
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("&Edit"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(StartupTest, ProgramVariablesStartAtTheirDefaultsAndTheClock)
{
    ui.todayValue = QDate(2027, 3, 4);
    ui.timeValue = QTime(10, 0, 0, 500);
    // Values other than the defaults are planted, so the checks for "C" and "MULTIPLE" prove that
    // the start overwrites them.
    pv().userid = QStringLiteral("U");
    pv().datalocation = QStringLiteral("/somewhere/");
    Startup startup({}, programFolder);
    startup.run();

    const ProgramVariables& v = pv();
    EXPECT_EQ(v.whereami, programFolder);
    EXPECT_EQ(v.inifile, programFolder + QStringLiteral("Velmora.INI"));
    EXPECT_EQ(v.base_path, programFolder + QStringLiteral("VELDATA/"));
    EXPECT_EQ(v.doclocation, defaultDocLocation());
    EXPECT_TRUE(v.docdefault);
    EXPECT_EQ(v.tempdir, defaultTempDir());
    EXPECT_EQ(v.userid, QStringLiteral("C"));
    EXPECT_EQ(v.datalocation, QStringLiteral("MULTIPLE"));
    EXPECT_EQ(v.date, QDate(2027, 3, 4));
    EXPECT_EQ(v.startDate, QDate(2027, 3, 4));
    // This value comes from the scripted monotonic clock, not from the time of day set above.
    EXPECT_EQ(v.lastclickt, ui.monotonicValue);
    EXPECT_FALSE(v.americanDates);
    EXPECT_TRUE(overwriteTyping());
    EXPECT_TRUE(QFileInfo(v.doclocation).isDir());
}

TEST_F(StartupTest, CommandLineValuesOutliveTheDefaults)
{
    // The folder name contains a space and so arrives as two arguments. They are joined again with
    // one space and given a closing slash: "Fleet" and "Data" become "Fleet Data/". The folder is
    // created as well.
    Startup startup({QStringLiteral("-P") + root() + QStringLiteral("Fleet"), QStringLiteral("Data")}, programFolder);
    startup.run();
    EXPECT_EQ(pv().doclocation, root() + QStringLiteral("Fleet Data/"));
    EXPECT_FALSE(pv().docdefault);
    EXPECT_TRUE(QFileInfo(pv().doclocation).isDir());
}

TEST_F(StartupTest, FixedWeekdaysOutliveTheDefaults)
{
    // Everything after the -I is kept, the last comma included.
    Startup startup({QStringLiteral("-ISAT,SUN,")}, programFolder);
    startup.run();
    EXPECT_EQ(pv().fixdays, QStringLiteral("SAT,SUN,"));
}

TEST_F(StartupTest, HandOffFileWinsOverTheCommandLineAndIsDeleted)
{
    const QString handed = root() + QStringLiteral("handed over/");
    writeFile(programFolder + QStringLiteral("Velmora.PAR"), handed.toUtf8());
    // Both sources name a folder here, and the one in the file is expected to win.
    Startup startup({QStringLiteral("-P") + root() + QStringLiteral("typed")}, programFolder);
    startup.run();
    EXPECT_EQ(pv().doclocation, handed);
    EXPECT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("Velmora.PAR")));
    EXPECT_TRUE(QFileInfo(handed).isDir());
}

TEST_F(StartupTest, AnUpdateTheUpdaterRefusedIsToldAtTheNextStartOnly)
{
    ui.answers.push_back(Answer::Ok);
    // The last text is the reason for the refusal, which the message must end with, on a line of
    // its own.
    ASSERT_TRUE(writeRefusedUpdate(
        programFolder, {10, QDateTime::currentDateTime(), QStringLiteral("the new program did not start"), false}));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // Emptied for each round, so the second start is judged by its own messages and not by the
        // first one's.
        ui.messages.clear();
        {
            // The inner scope destroys the Startup before the next round, which would otherwise
            // meet an instance file that is still held.
            Startup startup({}, programFolder);
            startup.run();
        }
        if (start == 1) {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("\r\nthe new program did not start")));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Problem"));
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
        }
    }
}

TEST_F(StartupTest, OldIniFileIsMovedAndRead)
{
    const QString windows = folder(QStringLiteral("WINDOWS"));
    writeFile(windows + QStringLiteral("Velmora.INI"), "MULTIPLE\r\nE:\\OLD\\");
    writeFile(programFolder + QStringLiteral("Velmora.INI"), "MULTIPLE\r\nE:\\NEWER\\");
    qputenv("WINDIR", windows.toUtf8());
    Startup startup({}, programFolder);
    startup.run();
    EXPECT_EQ(pv().export_path, QStringLiteral("E:\\OLD\\"));
    EXPECT_FALSE(QFileInfo::exists(windows + QStringLiteral("Velmora.INI")));
}

TEST_F(StartupTest, StoredPrinterBecomesThePrinterForAllPrinting)
{
    setPrinterSource([] { return QVector<InstalledPrinter>{{QStringLiteral("PDF"), QString()}}; });
    struct Case {
        QByteArray stored;
        QString printing;
    };
    // Only PDF is installed. A stored "PDF" is therefore used, while "DEFAULT" and the uninstalled
    // "Gone" both leave the printer empty.
    const Case cases[] = {{"PDF", QStringLiteral("PDF")}, {"DEFAULT", QString()}, {"Gone", QString()}};
    for (const Case& c : cases) {
        // The INI file is read by position, and the printer is its fourth line, so the three lines
        // before it must stay.
        writeFile(programFolder + QStringLiteral("Velmora.INI"), "MULTIPLE\r\nA:\\\r\nA:\\\r\n" + c.stored);
        Startup startup({}, programFolder);
        startup.run();
        EXPECT_EQ(printingPrinter(), c.printing) << c.stored.toStdString();
    }
}

TEST_F(StartupTest, SecondCopyIsRefusedAfterTheHandOffAndOldIniFiles)
{
    ui.answers.push_back(Answer::Ok);
    test::SecondCopy running({QStringLiteral("hold")});
    // The start below must not begin until the other copy has the file, or the two would race for
    // it.
    ASSERT_EQ(running.firstLine(), QStringLiteral("held"));
    const QString windows = folder(QStringLiteral("WINDOWS"));
    writeFile(windows + QStringLiteral("Velmora.INI"), "MULTIPLE\r\nE:\\OLD\\");
    qputenv("WINDIR", windows.toUtf8());
    writeFile(programFolder + QStringLiteral("Velmora.PAR"), (root() + QStringLiteral("handed/")).toUtf8());

    Startup startup({}, programFolder);
    EXPECT_THROW(startup.run(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("Unable to Access Velmora\r\nIt is Probably Already Loaded\r\n\r\nLook on Your Taskbar"));
    // The hand-off file is gone and the old INI file has moved although the start was refused, so
    // both steps come before the check for a running copy.
    EXPECT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("Velmora.PAR")));
    EXPECT_FALSE(QFileInfo::exists(windows + QStringLiteral("Velmora.INI")));
    EXPECT_TRUE(QFileInfo::exists(programFolder + QStringLiteral("Velmora.INI")));
    EXPECT_EQ(running.finish(), 0);
}

TEST_F(StartupTest, RunningCopyHoldsTheInstanceFile)
{
    Startup startup({}, programFolder);
    startup.run();
    SingleInstance other;
    // A second object in the same process is refused too, so the hold does not depend on the rival
    // being another program.
    EXPECT_FALSE(other.acquire(instanceFilePath()));
    EXPECT_GE(pv().filehandle, 0);
}

TEST_F(StartupTest, SupportFilesAreWrittenAsTheirRowsSay)
{
    // Both helper files exist before the start, but follow different rules: this one is left as it
    // is, the updater is replaced.
    writeFile(programFolder + QStringLiteral("DEZAR.EXE"), "the zip program in use");
    writeFile(programFolder + QStringLiteral("VelmoraUpdater.EXE"), "an older updater");
    Startup startup({}, programFolder);
    startup.run();
    EXPECT_EQ(contentOf(programFolder + QStringLiteral("DEZAR.EXE")), QByteArray("the zip program in use"));
    const auto updater = soundRow(QStringLiteral("UPDATER"));
    // The updater's row may be absent from the test program. Nothing is written then, and the
    // older file must survive.
    EXPECT_EQ(contentOf(programFolder + QStringLiteral("VelmoraUpdater.EXE")),
              updater ? *updater : QByteArray("an older updater"));
    for (const char* table : {"WORDS1.DBF", "WORDS2.DBF", "WORDS3.DBF"})
        EXPECT_TRUE(QFileInfo::exists(pv().doclocation + QLatin1String(table))) << table;
}

TEST_F(StartupTest, LocalUpdateCheckRunsOnlyWithAnUpdateLocation)
{
    int checks = 0;
    RegisterScreens screens;
    screens.localUpdateCheck = [&] {
        // The count goes up before the exception is thrown, so a check that fails is still seen to
        // have run. The lambda refers to the local counter, so the count also arrives when the
        // hook is copied.
        ++checks;
        throw std::runtime_error("update folder unreachable");
    };
    setRegisterScreens(screens);
    {
        Startup startup({}, programFolder);
        startup.run();
    }
    // No INI file has been written yet, so there is no update location and the check is skipped.
    EXPECT_EQ(checks, 0);
    // The location is recognised by its position in the file, so the run of empty lines before it
    // must keep its length.
    writeFile(programFolder + QStringLiteral("Velmora.INI"),
              "MULTIPLE\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n/srv/updates/");
    Startup startup({}, programFolder);
    // The check throws a runtime_error, yet the start goes on and shows no message.
    EXPECT_NO_THROW(startup.run());
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Installed, the INI file and the hand-off file are read from the user's
// configuration folder (the root, which VELMORA_ROOT names here), registers
// are proposed in the data folder, and the helpers the install put beside
// the program are neither written nor replaced.
TEST_F(StartupTest, AnInstalledProgramWritesNothingBesideItself)
{
    // This marker makes the program count as installed. Its content path is relative to the
    // program folder, so ../share leads to the share folder under the root, where the default
    // table is placed below.
    writeFile(programFolder + installMarkerName(), "[General]\ncontent=../share\n");
    writeFile(programFolder + QStringLiteral("VelmoraUpdater.EXE"), "the installed updater");
    const QString handed = root() + QStringLiteral("handed over/");
    writeFile(root() + QStringLiteral("Velmora.PAR"), handed.toUtf8());
    // The eighth line is the zip path, /z/, which is how the test sees that this INI file was the
    // one read.
    writeFile(root() + QStringLiteral("Velmora.INI"), "MULTIPLE\r\n\r\n\r\nDEFAULT\r\n\r\n\r\n\r\n/z/\r\nDEZAR.EXE");
    writeFile(root() + QStringLiteral("share/DEFAULTS/VELPJ.DBF"), "shipped header");
    // The list is taken after the set-up files are written and before the start, so any file added
    // to or removed from the program folder makes it differ.
    const QStringList installed = QDir(programFolder).entryList(QDir::Files);

    Startup startup({}, programFolder);
    startup.run();

    EXPECT_EQ(pv().inifile, root() + QStringLiteral("Velmora.INI"));
    EXPECT_EQ(pv().zippath, QStringLiteral("/z/"));
    EXPECT_EQ(pv().base_path, root() + QStringLiteral("VELDATA/"));
    EXPECT_EQ(pv().doclocation, handed);
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("Velmora.PAR")));
    EXPECT_EQ(contentOf(root() + QStringLiteral("DEFAULTS/VELPJ.DBF")), QByteArray("shipped header"));
    EXPECT_EQ(QDir(programFolder).entryList(QDir::Files), installed);
    // The list above compares names only; the content shows that the updater was not replaced
    // under the same name.
    EXPECT_EQ(contentOf(programFolder + QStringLiteral("VelmoraUpdater.EXE")), QByteArray("the installed updater"));
}

TEST_F(StartupTest, ClosingTheMainWindowEndsTheProgram)
{
    Startup startup({}, programFolder);
    startup.run();
    // After a complete run the shutdown handler is active, so closing the window throws and does
    // not merely hide it.
    EXPECT_THROW(startup.mainWindow()->close(), ProgramEnded);
}

}  // namespace
}  // namespace velmora
