/*
 * Drives the back-up screen against a made register, a zip program and shell scripts that run for
 * real, then checks what is on disk: the archives in the target and register folders, the stored
 * date and the temporary files. Tests usually set the target box or keep the fixture's target,
 * start the back-up, and read the message line and the scripted messages. The fixture's program
 * variables and recorded messages last for a whole test, so loops that expect an error clear the
 * messages before each case. Two tests also start a second process, one writing during a back-up
 * and one killed midway.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "backup.h"
#include "backup_fixture.h"
#include "backup_scripts.h"
#include "date_text.h"
#include "error_report.h"
#include "paths.h"
#include "peer_process.h"
#include "register_tables.h"
#include "restore.h"
#include "restore_archive.h"
#include "system_codes.h"
#include "table_file.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

class BackupScreenTest : public test::BackupTest {
protected:
    // Presses "Back-Up Data" with the given folder in the target box.
    void backUpTo(BACKUP& screen, const QString& folder)
    {
        // The box is read-only for the user, but that only blocks typing; setText still fills it,
        // so any path can be tried without the folder chooser.
        screen.folderBox()->setText(folder);
        screen.backUpData();
    }

    // Opens VELPM anew on each call, so the answer is what the table holds and not something a
    // screen remembers. Trimming lets a blank or cleared date compare as empty.
    QString storedBackupDate() const
    {
        return GETDESCBYREF(*open(QStringLiteral("VELPM")), QStringLiteral("0"), QStringLiteral("BK")).trimmed();
    }

    // Expects exactly one message since ui.messages was last cleared, so a test that raises
    // several must clear the list in between.
    void expectError(const QString& text)
    {
        // Stops lastMessage() from being read on an empty list. A failed ASSERT leaves only this
        // helper; the calling test carries on.
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().text, text);
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
    }
};

TEST_F(BackupScreenTest, ShowsTheTargetTheRegisterNumberAndItsFolder)
{
    BACKUP screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("BACKUP"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Back-Up Data"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("Back-Up Data"));
    EXPECT_EQ(screen.folderBox()->text(), target);
    // The reference is shown as held, padded with blanks to ten characters, while the archive's
    // name uses the bare AB12.
    EXPECT_EQ(screen.projectBox()->text(), QStringLiteral("AB12      "));
    EXPECT_EQ(screen.dataBox()->text(), reg);
    for (TextBox* box : {screen.folderBox(), screen.projectBox(), screen.dataBox()})
        EXPECT_TRUE(box->isReadOnly());
    QStringList labels;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Where to Back-Up to:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Project Ref.")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Path To Data")));
    EXPECT_EQ(screen.pickButton()->text(), QStringLiteral("..."));
    EXPECT_EQ(screen.actionButton()->text(), QStringLiteral("Back-Up Data"));
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
}

TEST_F(BackupScreenTest, ThePickerReplacesTheTargetAndACancelledPickerEmptiesIt)
{
    ui.answers.push_back(Answer::Ok);
    BACKUP screen;
    // One folder is queued for two clicks: the first takes it, and the second finds none left,
    // which counts as a cancel.
    ui.folders = {root() + QStringLiteral("media/")};
    screen.pickButton()->click();
    EXPECT_EQ(screen.folderBox()->text(), root() + QStringLiteral("media/"));
    EXPECT_EQ(ui.folderCaptions, QStringList{QStringLiteral("Path To Export")});
    screen.pickButton()->click();
    EXPECT_TRUE(screen.folderBox()->text().isEmpty());

    screen.actionButton()->click();
    expectError(QStringLiteral("No folder has been chosen.\r\nPlease choose a folder with the \"...\" button."));
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
}

// The chooser closes over the screen; where Qt would put the cursor back is
// not the point: a folder chosen leaves it on the action, a cancel on "...".
TEST_F(BackupScreenTest, AFolderChosenPutsTheCursorOnTheActionOfBackUpAndOfRestore)
{
    BACKUP backup;
    RESTORE restore;
    // Both screens are cast to their shared base because the list needs a single element type; the
    // same steps then run on each.
    for (BackupScreen* screen : {static_cast<BackupScreen*>(&backup), static_cast<BackupScreen*>(&restore)}) {
        SCOPED_TRACE(screen->windowTitle().toStdString());
        screen->show();
        QApplication::setActiveWindow(screen);
        // focusWidget() reports only on the active window, so the focus checks mean nothing until
        // the window system has activated this one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        // click() does not move the focus as a mouse press can, so starting on "..." makes any
        // later change the screen's own doing.
        screen->pickButton()->setFocus();
        ui.folders = {root() + QStringLiteral("media/")};
        screen->pickButton()->click();
        EXPECT_EQ(QApplication::focusWidget(), screen->actionButton());

        screen->pickButton()->setFocus();
        // An empty path is what the chooser gives back on a cancel.
        ui.folders = {QString()};
        screen->pickButton()->click();
        EXPECT_EQ(QApplication::focusWidget(), screen->pickButton());
        screen->hide();
    }
}

TEST_F(BackupScreenTest, TargetsInsideTheRegisterOrHoldingARegisterAreRefused)
{
    ui.answers.assign(6, Answer::Ok);  // one Ok for each message below
    const QString other = folder(QStringLiteral("VELDATA/OTHER"));
    // Turns the second folder into a complete register that is not the open one, which is what
    // earns the last case its different message.
    makeRegister(other);
    // Five spellings lead to the open register: the folder itself, a folder below it, lower case,
    // padding blanks, and a detour, where VELDATA/OTHER/../AB12/ comes down to VELDATA/AB12/. The
    // lower-case path need not exist where file names are case-sensitive, yet it must get the
    // "same" message and not the one for a missing folder.
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {reg, QStringLiteral("Current and Back-Up Paths are the same!")},
        {folder(QStringLiteral("VELDATA/AB12/sub")), QStringLiteral("Current and Back-Up Paths are the same!")},
        {reg.toLower(), QStringLiteral("Current and Back-Up Paths are the same!")},
        {QStringLiteral("  ") + reg + QStringLiteral("  "), QStringLiteral("Current and Back-Up Paths are the same!")},
        {root() + QStringLiteral("VELDATA/OTHER/../AB12/"), QStringLiteral("Current and Back-Up Paths are the same!")},
        {other, QStringLiteral("Velmora Database Exists in Back-Up Path")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui.messages.clear();
        BACKUP screen;
        backUpTo(screen, c.folder);
        expectError(c.message);
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        // A refused folder must not be remembered, neither in the running program nor through the
        // ini writer.
        EXPECT_EQ(pv().export_path, target);
        EXPECT_TRUE(iniExportPaths.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(archiveInRegister()));
    }
}

TEST_F(BackupScreenTest, ASiblingFolderWithALongerNameIsAccepted)
{
    // AB12X begins with AB12, so comparing paths as bare text, without the separator after the
    // folder name, would take this sibling for a folder inside the register.
    const QString sibling = folder(QStringLiteral("VELDATA/AB12X"));
    BACKUP screen;
    backUpTo(screen, sibling);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(sibling + QStringLiteral("AB12(Velmora).ZIP")));
}

TEST_F(BackupScreenTest, ABackUpZipsTheRegisterCopiesItAndStoresTheDate)
{
    addVehicles(25);
    pv().americanDates = true;
    // 4 March is chosen because day and month can both pass for a month: month first gives
    // 03/04/2026, day first would give 04/03/2026, so a wrong order shows.
    ui.todayValue = QDate(2026, 3, 4);
    BACKUP screen;
    screen.actionButton()->click();

    EXPECT_TRUE(ui.messages.isEmpty());
    // A single script run covers both the zipping and the copy to the target.
    EXPECT_EQ(ui.scriptsRun, QStringList{rootFolder() + QStringLiteral("BACKIT.BAT")});
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
    EXPECT_TRUE(archiveIsWhole(archiveInRegister()));
    EXPECT_EQ(storedBackupDate(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(pv().export_path, target);
    EXPECT_EQ(iniExportPaths, QStringList{target});
    EXPECT_FALSE(QFileInfo::exists(pv().tempdir + QStringLiteral("BACKUP")));

    // The archive holds the register folder itself, not the staging copy.
    const QString extracted = unzipped(archiveInTarget(), QStringLiteral("extracted"));
    ASSERT_FALSE(extracted.isEmpty());
    // Found at the top of the extracted folder, so names in the archive are relative to the
    // register folder, with no VELDATA/AB12 or BACKUP in front.
    EXPECT_TRUE(QFileInfo::exists(extracted + QStringLiteral("Velmora.DBC")));
    EXPECT_EQ(registerRows(extracted).value(QStringLiteral("VELASSET")).size(), 25);
    // The archive must not contain the copy of itself that a back-up leaves in the register
    // folder.
    EXPECT_FALSE(QFileInfo::exists(extracted + QStringLiteral("AB12(Velmora).ZIP")));
}

TEST_F(BackupScreenTest, TheScriptHasTheEightLinesWithEveryPathQuoted)
{
    // A register folder whose name would run a command if it were not quoted.
    const QString odd = folder(QStringLiteral("VELDATA/Fleet 'A' $(touch HACKED) [1]"));
    makeRegister(odd);
    // reg still names the AB12 folder, so archiveInRegister() does not follow this change; the
    // copy is looked for under odd further down.
    pv().datalocation = odd;
    const QString workingFolder = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back straight after the
    // back-up.
    QDir::setCurrent(root());
    BACKUP screen;
    screen.dataBox()->setText(odd);
    backUpTo(screen, target);
    QDir::setCurrent(workingFolder);

    // The archive is named after the project reference, not after the register's folder, so the
    // odd folder name does not appear in it.
    const QString archive = pv().tempdir + QStringLiteral("AB12(Velmora).ZIP");
    const QString staging = pv().tempdir + QStringLiteral("BACKUP/");
    // The zip program is given the staging copy, never the live register. The script's only cp
    // writes to a hidden .part name, so the archive under its final name stays untouched while the
    // copy runs; giving it that name, and the copy in the register folder, come from outside the
    // script.
    EXPECT_EQ(linesOf(rootFolder() + QStringLiteral("BACKIT.BAT")),
              (QStringList{
                  QStringLiteral("#!/bin/sh"),
                  QStringLiteral("echo '** Zipping Up Data **'"),
                  shellQuoted(pv().zippath + QStringLiteral("DEZAR.EXE")) + QStringLiteral(" -a ") +
                      shellQuoted(archive) + u' ' + shellQuoted(staging),
                  QStringLiteral("echo '*** Insert Removable Disc In Selected Drive ***'"),
                  QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"),
                  QStringLiteral("cp -- ") + shellQuoted(archive) + u' ' +
                      shellQuoted(target + QStringLiteral(".AB12(Velmora).ZIP.part")),
                  QStringLiteral("echo '*** Done ***'"),
                  QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"),
              }));
    // Nothing can be escaped inside single quotes, so each quote in the name becomes four
    // characters: one closes the string, a backslash and quote add a literal quote, and one opens
    // the string again.
    EXPECT_EQ(shellQuoted(QStringLiteral("Fleet 'A'")), QStringLiteral("'Fleet '\\''A'\\'''"));
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
    EXPECT_TRUE(archiveIsWhole(odd + QStringLiteral("AB12(Velmora).ZIP")));
    // touch would have made HACKED in the script's working folder.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("HACKED"))) << "a folder name ran a command";
}

TEST_F(BackupScreenTest, BackingUpAgainReplacesTheEarlierArchive)
{
    // The old file is not a zip archive, so adding to it instead of replacing it could not give a
    // whole one.
    writeFile(archiveInTarget(), "an earlier, broken archive");
    BACKUP screen;
    screen.actionButton()->click();
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
}

TEST_F(BackupScreenTest, AFailedBackUpKeepsTheLastGoodArchivesAndStoresNoDate)
{
    BACKUP first;
    first.backUpData();
    ASSERT_EQ(first.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    const QByteArray good = bytesOf(archiveInTarget());
    ASSERT_EQ(bytesOf(archiveInRegister()), good);
    // Empties the date stored by the good back-up, so a date found in the loop could only come
    // from a failed one.
    FILEERR([] {
        SETDESCBYREF(*openRegisterTable(QStringLiteral("VELPM")), QStringLiteral("0"), QStringLiteral("BK"), QString());
    });
    // The script calls the program as "-a archive staging", so $2 in these bodies is the archive
    // to write. The cases fail ever later: an error code, success with no archive, a file that is
    // no archive, and a valid archive with the wrong contents. Bodies without a #! line still run,
    // as the shell takes such a file for a script.
    const struct {
        QString name;
        QByteArray body;
    } programs[] = {
        {QStringLiteral("FAILS.BAT"), "echo 'cannot zip' >&2\nexit 1\n"},
        {QStringLiteral("NOTHING.EXE"), "#!/bin/sh\nexit 0\n"},
        // An archive that is no archive: the copy fails the archive check.
        {QStringLiteral("GARBAGE.BAT"), "printf 'not a zip archive' > \"$2\"\n"},
        // A zip archive of something else than a register.
        {QStringLiteral("FOREIGN.BAT"), "cd /tmp && zip -q \"$2\" /etc/hostname\n"},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name.toStdString());
        useZipProgram(program.name, program.body);
        BACKUP screen;
        screen.actionButton()->click();
        EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Unsuccessful"));
        // Byte-for-byte equality shows that the old archive was left alone, not rebuilt with the
        // same contents.
        EXPECT_EQ(bytesOf(archiveInTarget()), good);
        EXPECT_EQ(bytesOf(archiveInRegister()), good);
        EXPECT_EQ(temporaryFiles(), QStringList());
        EXPECT_TRUE(storedBackupDate().isEmpty());
        EXPECT_EQ(pv().export_path, target);
    }
}

TEST_F(BackupScreenTest, TheArchiveIsOneMomentOfTheRegisterWhileAnotherWorkstationWrites)
{
    // A big table, so the copy takes a while next to the writer.
    addVehicles(2000);
    test::PeerProcess peer(QStringLiteral(BACKUP_WRITER_PEER));
    ASSERT_TRUE(peer.started());
    // Waiting for this reply means that the writer has taken its order before the back-up starts.
    ASSERT_EQ(peer.send(QStringLiteral("write ") + reg), QStringLiteral("writing"));
    BACKUP screen;
    screen.actionButton()->click();
    // Every one of the writer's writes succeeded, during the back-up too.
    const QString stopped = peer.send(QStringLiteral("stop"));
    ASSERT_TRUE(stopped.startsWith(QStringLiteral("stopped "))) << stopped.toStdString();
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));

    const QString extracted = folder(QStringLiteral("extracted"));
    QProcess dezar;
    // Unpacks with the zip program that made the archive, so its own extraction is tried here as
    // well.
    dezar.start(pv().zippath + pv().zipexe, {QStringLiteral("-e"), QStringLiteral("-p"), archiveInTarget(), extracted});
    dezar.waitForFinished(60000);
    ASSERT_EQ(dezar.exitCode(), 0);
    const auto copy = openTableFile(tablePath(extracted, QStringLiteral("VELASSET")), OpenMode::ReadOnly);
    const QVector<Record> rows = copy->rows();
    // The first 2000 rows were added by this test before the writer started; whatever is beyond
    // them came from the writer.
    const qint64 peerRows = rows.size() - 2000;
    const qint64 driverRows =
        openTableFile(tablePath(extracted, QStringLiteral("VELDRIVE")), OpenMode::ReadOnly)->liveCount();
    // Whole batches only, and one moment of both tables: the writer adds
    // ten vehicles and then ten drivers, so at any moment the vehicles are
    // level with the drivers or one batch ahead.
    EXPECT_GE(peerRows, 10);
    // With 20 drivers, 20 or 30 vehicles are a possible moment; 25 would be a batch cut in two,
    // and 40 would mean that the tables were copied at different times.
    EXPECT_EQ(peerRows % 10, 0) << peerRows;
    EXPECT_TRUE(peerRows == driverRows || peerRows == driverRows + 10)
        << peerRows << " vehicles, " << driverRows << " drivers";
    // Rows count from zero, so this is the last of the test's own vehicles, still in its place
    // before the writer's.
    EXPECT_EQ(rows.at(1999).text(QStringLiteral("REGNO")).trimmed(), QStringLiteral("V1999"));
    const qint64 batches = stopped.section(u' ', 1).toLongLong();
    // The writer stopped after the back-up ended, so its total is an upper limit for the archive,
    // while the live tables must hold every batch.
    EXPECT_LE(peerRows, batches * 10);
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->liveCount(), 2000 + batches * 10);
    EXPECT_EQ(open(QStringLiteral("VELDRIVE"))->liveCount(), batches * 10);
}

TEST_F(BackupScreenTest, AWindowsStyleOrRelativeExportPathStartsTheBoxEmpty)
{
    // Only an absolute path without a backslash is shown. "/media/usb\fleet/" starts well but is
    // dropped for its backslash. Nothing here creates /media/usb/: the form of the path decides,
    // and whether the folder exists is left to the back-up itself.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("A:\\"), QString()},
        {QStringLiteral("E:\\BACKUP\\"), QString()},
        {QStringLiteral("backups/"), QString()},
        {QStringLiteral("/media/usb\\fleet/"), QString()},
        {QStringLiteral("/media/usb/"), QStringLiteral("/media/usb/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        pv().export_path = c.stored;
        BACKUP screen;
        EXPECT_EQ(screen.folderBox()->text(), c.shown);
    }
}

TEST_F(BackupScreenTest, ATargetThatIsNoFolderHereIsRefusedBeforeAnythingIsWritten)
{
    ui.answers.assign(4, Answer::Ok);  // one Ok for each message below
    // As the program runs: the register's folder is the current folder.
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(reg);
    const QString choose = QStringLiteral("\r\nPlease choose a folder with the \"...\" button.");
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("No folder has been chosen.") + choose},
        {QStringLiteral("A:\\"), QStringLiteral("[A:\\] is not a folder on this computer.") + choose},
        {QStringLiteral("backups"), QStringLiteral("[backups] is not a folder on this computer.") + choose},
        {root() + QStringLiteral("missing/"),
         u'[' + root() + QStringLiteral("missing/] is not a folder on this computer.") + choose},
    };
    writeFile(archiveInTarget(), "the last archive");
    // With the register as current folder, the relative name "backups" now leads to a real folder,
    // so that case is refused for being relative and not for being missing.
    QDir(reg).mkdir(QStringLiteral("backups"));
    // Taken after the folder above is made, so a later difference can only come from a refused
    // back-up.
    const auto before = treeOf(reg);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui.messages.clear();
        BACKUP screen;
        backUpTo(screen, c.folder);
        expectError(c.message);
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        EXPECT_EQ(treeOf(reg), before);
        EXPECT_TRUE(storedBackupDate().isEmpty());
        EXPECT_EQ(pv().export_path, target);
        EXPECT_EQ(bytesOf(archiveInTarget()), QByteArray("the last archive"));
    }
    QDir::setCurrent(workingFolder);
}

TEST_F(BackupScreenTest, FilesWhoseNamesHoldABackslashOrAColonAreRefusedByName)
{
    ui.answers.push_back(Answer::Ok);
    BACKUP first;
    first.backUpData();
    ASSERT_EQ(first.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    // The first back-up ran a script too; without this the check for no scripts below would fail.
    ui.scriptsRun.clear();
    const QByteArray good = bytesOf(archiveInTarget());
    // Backslash and colon are ordinary characters in file names here, so this is one file directly
    // in the register folder and not a path on a drive.
    writeFile(reg + QStringLiteral("A:\\AB12(Velmora).ZIP"), "a stray archive");
    // A bad name one level down shows that subfolders are searched too, and that the message gives
    // the path from the register folder.
    QDir(reg).mkdir(QStringLiteral("photos"));
    writeFile(reg + QStringLiteral("photos/van 10:30.jpg"), "a photo");
    const auto before = treeOf(reg);

    BACKUP screen;
    screen.backUpData();
    expectError(QStringLiteral("These files of the Database folder can not be backed up, as their names hold \\ or "
                               ":\r\n[A:\\AB12(Velmora).ZIP]\r\n[photos/van 10:30.jpg]\r\n"
                               "Rename or remove them, then Back-Up again."));
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_EQ(treeOf(reg), before);
    EXPECT_EQ(bytesOf(archiveInTarget()), good);

    // Renamed, they are backed up under their new names.
    QFile::remove(reg + QStringLiteral("A:\\AB12(Velmora).ZIP"));
    QFile::rename(reg + QStringLiteral("photos/van 10:30.jpg"), reg + QStringLiteral("photos/van 10.30.jpg"));
    ui.messages.clear();
    BACKUP again;
    again.backUpData();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(again.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    const auto files = registerArchiveFiles(archiveInTarget());
    ASSERT_TRUE(files.has_value());
    EXPECT_TRUE(std::any_of(files->begin(), files->end(),
                            [](const ArchiveFile& f) { return f.name == QLatin1String("photos/van 10.30.jpg"); }));
}

// A back-up run by a program of its own, killed while the zip program or
// the copy to the target runs: the last good archives stay, and the next
// back-up clears what the killed one left.
TEST_F(BackupScreenTest, ABackUpKilledMidwayKeepsTheLastGoodArchive)
{
    addVehicles(20);
    BACKUP first;
    first.backUpData();
    ASSERT_EQ(first.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    const QByteArray good = bytesOf(archiveInTarget());
    const QString dated = storedBackupDate();
    // Changes the register after the good archive was made, so the final back-up must differ from
    // it and can be told apart.
    addVehicles(5, QStringLiteral("LATER"));

    const QString marks = folder(QStringLiteral("marks"));
    // Noted before useZipProgram changes pv().zipexe; the second case needs the real zip program
    // in order to reach the copy.
    const QString dezar = pv().zippath + QStringLiteral("DEZAR.EXE");
    // Stand-ins that write part of their output, say so and wait to be killed.
    useZipProgram(QStringLiteral("STALLS.BAT"),
                  ("printf 'PK partial' > \"$2\"; : > '" + marks + "zipping'; sleep 600\n").toUtf8());
    const QString stallingZip = pv().zippath + pv().zipexe;
    const QString bin = folder(QStringLiteral("bin"));
    // The script calls "cp -- archive part", so shift drops the "--" and leaves the archive as $1
    // and the .part file as $2, of which only the first 100 bytes are written.
    writeFile(bin + QStringLiteral("cp"),
              ("#!/bin/sh\nshift\nhead -c 100 \"$1\" > \"$2\"; : > '" + marks + "copying'; sleep 600\n").toUtf8());
    QFile::setPermissions(bin + QStringLiteral("cp"), programPermissions());
    QProcessEnvironment stalledCopy = QProcessEnvironment::systemEnvironment();
    stalledCopy.insert(QStringLiteral("PATH"), bin.chopped(1) + u':' + stalledCopy.value(QStringLiteral("PATH")));

    const struct {
        const char* name;
        QString zip;
        QProcessEnvironment environment;
        QString mark;
    } cases[] = {
        {"while the zip program runs", stallingZip, QProcessEnvironment::systemEnvironment(), marks + "zipping"},
        {"while the copy to the target runs", dezar, stalledCopy, marks + "copying"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PeerProcess program(QStringLiteral(BACKUP_RUN_PEER),
                                  {QStringLiteral("backup"), reg, QStringLiteral("AB12"), target, c.zip}, true,
                                  c.environment);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(c.mark); }, 120000));
        program.killGroup();
        QFile::remove(c.mark);
        EXPECT_EQ(bytesOf(archiveInTarget()), good);
        EXPECT_EQ(bytesOf(archiveInRegister()), good);
        EXPECT_EQ(storedBackupDate(), dated);
    }
    // Proves that the kills did leave something behind; without it, the empty list after the next
    // back-up would show nothing.
    EXPECT_FALSE(temporaryFiles().isEmpty());

    pv().zipexe = QStringLiteral("DEZAR.EXE");
    BACKUP next;
    next.backUpData();
    EXPECT_EQ(next.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_NE(bytesOf(archiveInTarget()), good);
    EXPECT_EQ(bytesOf(archiveInRegister()), bytesOf(archiveInTarget()));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
}

TEST_F(BackupScreenTest, TheZipProgramRowOfTheResourceTableIsTheBuiltProgram)
{
    const auto row = soundRow(QStringLiteral("DEZAR"));
    ASSERT_TRUE(row.has_value());
    QFile built(pv().whereami + QStringLiteral("DEZAR.EXE"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), *row);
    EXPECT_TRUE(QFileInfo(built).isExecutable());
    // The four bytes that open an ELF program. The literal is split because a hex escape takes in
    // every hex digit that follows, and the E would be read as part of it.
    EXPECT_TRUE(row->startsWith("\x7f"
                                "ELF"));
}

}  // namespace
}  // namespace velmora
