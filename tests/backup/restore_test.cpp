/*
 * Drives the RESTORE screen over a register kept in a folder and checks the messages, the shell
 * script and the register's files afterwards. A test queues its answers in ui, backs the register
 * up into target, changes it and calls restoreFrom, which turns the end of the program into a
 * result. Snapshots of files and records taken before and after are then compared: a refusal must
 * leave them equal, and a restore that has begun must end with the archive's content or with the
 * register put back. One test kills a separate program in mid-restore and has
 * settleInterruptedRestore clear up.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "backup.h"
#include "backup_fixture.h"
#include "backup_scripts.h"
#include "paths.h"
#include "peer_process.h"
#include "program_end.h"
#include "register_lock.h"
#include "restore.h"
#include "restore_recovery.h"
#include "restore_run.h"
#include "restore_safety.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

// The helpers share the fixture's state: reg is the register's folder, target the back-up's, and
// ui holds the queued answers and the messages shown. Messages pile up from one screen to the
// next, so a test that counts them over several screens clears them in between.
class RestoreTest : public test::BackupTest {
protected:
    // A back-up of the register as it is now, in target.
    void backUp()
    {
        BACKUP screen;
        screen.backUpData();
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // without a good archive.
        ASSERT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
        // The back-up runs a script too; forgetting it lets a test compare scriptsRun with what
        // the restore alone ran.
        ui.scriptsRun.clear();
    }

    // Presses "Restore Data" with the given folder in the source box,
    // answering the confirmation with answer (ahead of the answers the test
    // queued for the messages after it); true when the program ended.
    bool restoreFrom(RESTORE& screen, const QString& folder, Answer answer = Answer::Yes)
    {
        screen.folderBox()->setText(folder);
        // In front, because the confirmation is the first message of a restore that passes its
        // checks. With one Ok queued by the test, the order becomes Yes, Ok. A restore refused
        // before the confirmation uses this answer for its error message.
        ui.answers.push_front(answer);
        try {
            screen.restoreData();
        } catch (const ProgramEnded&) {
            // True says that the program ended, not that the restore worked: a failed extraction
            // ends it as well, and the message line tells the two apart.
            return true;
        }
        return false;
    }

    // The defaults fit an error or problem message; the confirmation and the closing message pass
    // their own buttons or icon.
    static void expectMessage(const test::ShownMessage& shown, const QString& text, const QString& title,
                              Buttons buttons = Buttons::Ok, Icon icon = Icon::Exclamation)
    {
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.buttons, buttons);
        EXPECT_EQ(shown.icon, icon);
    }

    // Checks the first and the last message and leaves those between to the caller, so it also
    // fits a restore that reports a failure before it ends the program.
    void expectConfirmedAndEnded(const QString& line, const RESTORE& screen)
    {
        // With fewer than two messages, front and back would be the same message, or would read an
        // empty list.
        ASSERT_GE(ui.messages.size(), 2);
        expectMessage(ui.messages.front(), QStringLiteral("Restore Data from Back-up"), QStringLiteral("Are You Sure"),
                      Buttons::YesNo);
        expectMessage(ui.messages.back(), QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"),
                      QStringLiteral("Quit"), Buttons::Ok, Icon::None);
        EXPECT_EQ(screen.messageLine()->text(), line);
    }

    // No safety folder is left in the register's folder.
    void expectNoSafetyFolder() const
    {
        // Hidden entries are asked for because a safety folder's name begins with a dot. Any other
        // folder inside the register fails this check too.
        EXPECT_TRUE(QDir(reg).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
};

TEST_F(RestoreTest, ShowsTheSourceTheRegisterNumberAndItsFolder)
{
    RESTORE screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("RESTORE"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Restore Data"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("Restore Data"));
    EXPECT_EQ(screen.folderBox()->text(), target);
    // The register number is shown padded with blanks to ten characters.
    EXPECT_EQ(screen.projectBox()->text(), QStringLiteral("AB12      "));
    EXPECT_EQ(screen.dataBox()->text(), reg);
    QStringList labels;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Where to Restore From:")));
    EXPECT_EQ(screen.actionButton()->text(), QStringLiteral("Restore Data"));
    // The picker's result goes into the source box as it is, so an empty path replaces the folder
    // shown before.
    ui.folders = {QString()};
    screen.pickButton()->click();
    EXPECT_EQ(ui.folderCaptions, QStringList{QStringLiteral("Path To Export")});
    EXPECT_TRUE(screen.folderBox()->text().isEmpty());
}

TEST_F(RestoreTest, SourcesThatCannotBeUsedAreRefusedBeforeAnythingChanges)
{
    backUp();
    const QString other = folder(QStringLiteral("VELDATA/OTHER"));
    makeRegister(other);
    const QString elsewhere = folder(QStringLiteral("elsewhere"));
    // An archive is there, but under the number ZZ99. The restore looks for AB12(Velmora).ZIP, so
    // this folder counts as having no back-up.
    writeFile(elsewhere + QStringLiteral("ZZ99(Velmora).ZIP"), "an archive of another register");
    const QString crlf = QStringLiteral("\r\n");
    // A folder inside the register is treated like the register's own folder, and a folder that
    // holds another register is refused before any archive is looked for in it.
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {reg, QStringLiteral("Current and Back-Up Paths are the same!")},
        {folder(QStringLiteral("VELDATA/AB12/sub")), QStringLiteral("Current and Back-Up Paths are the same!")},
        {other, QStringLiteral("Velmora Database Exists in Back-Up Path")},
        {QString(), QStringLiteral("No folder has been chosen.\r\nPlease choose a folder with the \"...\" button.")},
        {QStringLiteral("A:\\"),
         QStringLiteral("[A:\\] is not a folder on this computer.\r\nPlease choose a folder with the \"...\" button.")},
        {elsewhere, QStringLiteral("Velmora Can't find the Back-Up File ") + crlf + u'[' + elsewhere +
                        QStringLiteral("AB12(Velmora).ZIP]")},
    };
    // Taken after backUp, which stores its date in the register once the archive is made.
    const auto before = treeOf(reg);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui.messages.clear();
        RESTORE screen;
        EXPECT_FALSE(restoreFrom(screen, c.folder));
        // The error is the one message shown: the source is checked before the user is asked to
        // confirm.
        ASSERT_EQ(ui.messages.size(), 1);
        expectMessage(ui.lastMessage(), c.message, QStringLiteral("Error"));
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        EXPECT_EQ(treeOf(reg), before);
        EXPECT_TRUE(iniExportPaths.size() == 1);  // the back-up's own
    }
}

TEST_F(RestoreTest, AnsweringNoChangesNothing)
{
    backUp();
    const auto before = treeOf(reg);
    RESTORE screen;
    // The folder holds a good archive, so the checks pass and the No is what stops the restore.
    EXPECT_FALSE(restoreFrom(screen, target, Answer::No));
    ASSERT_EQ(ui.messages.size(), 1);
    expectMessage(ui.lastMessage(), QStringLiteral("Restore Data from Back-up"), QStringLiteral("Are You Sure"),
                  Buttons::YesNo);
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_EQ(treeOf(reg), before);
}

TEST_F(RestoreTest, ABackedUpRegisterOfAThousandVehiclesComesBackRecordForRecord)
{
    // For the closing message that tells the user to reload; restoreFrom puts its Yes in front of
    // it.
    ui.answers.push_back(Answer::Ok);
    addVehicles(1000);
    // Read before the back-up, since the archive holds the register without the date that the
    // back-up stores afterwards.
    const auto backedUp = registerRows(reg);
    backUp();

    // Changed after the back-up: vehicles edited, deleted and added.
    {
        const auto assets = open(QStringLiteral("VELASSET"));
        // replace and deleteRecord work on the current record, so goRecord has to succeed before
        // each of them.
        ASSERT_TRUE(assets->goRecord(10));
        assets->replace(QStringLiteral("REGNO"), QStringLiteral("CHANGED"));
        ASSERT_TRUE(assets->goRecord(500));
        assets->deleteRecord();
    }
    addVehicles(30, QStringLiteral("NEW"));
    // If the changes had not reached the tables, the comparison after the restore would prove
    // nothing.
    ASSERT_NE(registerRows(reg), backedUp);

    RESTORE screen;
    EXPECT_TRUE(restoreFrom(screen, target));
    expectConfirmedAndEnded(QStringLiteral("Restore Completed"), screen);
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.scriptsRun, QStringList{rootFolder() + QStringLiteral("RESTIT.BAT")});
    const auto restored = registerRows(reg);
    // The 30 vehicles added later are gone, and the loop below shows records 10 and 500 as they
    // were backed up.
    ASSERT_EQ(restored.value(QStringLiteral("VELASSET")).size(), 1000);
    for (auto it = backedUp.begin(); it != backedUp.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto& rows = restored.value(it.key());
        // Stops here on a different size, so that the loop does not read past the end of the
        // restored rows.
        ASSERT_EQ(rows.size(), it.value().size());
        for (int row = 0; row < rows.size(); ++row)
            EXPECT_EQ(rows.at(row), it.value().at(row)) << "record " << row + 1;
    }
    EXPECT_TRUE(QFileInfo::exists(archiveInRegister()));
    expectNoSafetyFolder();
    EXPECT_EQ(pv().export_path, target);
    // One path stored by the back-up and one by the restore.
    EXPECT_EQ(iniExportPaths.size(), 2);
}

TEST_F(RestoreTest, TheScriptLocksItsRecordAndHasTheLinesWithEveryPathQuoted)
{
    ui.answers.push_back(Answer::Ok);
    backUp();
    RESTORE screen;
    EXPECT_TRUE(restoreFrom(screen, target));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"));
    const QString archive = archiveInRegister();
    // The record file in the register's folder carries the run's token and the steps done, and is
    // also what the script locks.
    const QString record = shellQuoted(reg + QStringLiteral(".velmora-restore"));
    QStringList lines = linesOf(rootFolder() + QStringLiteral("RESTIT.BAT"));
    // Nine lines with the token line, which differs from run to run; it is matched by a pattern
    // and taken out, and the other eight are compared word for word.
    ASSERT_EQ(lines.size(), 9);
    // The run's own token, which a start that settled the run removes.
    const QRegularExpression token(QStringLiteral("^grep -qx 'token=[0-9a-f-]{36}' ") +
                                   QRegularExpression::escape(record) + QStringLiteral(" \\|\\| exit 1$"));
    EXPECT_TRUE(token.match(lines.at(3)).hasMatch()) << lines.at(3).toStdString();
    lines.removeAt(3);
    // Opening the record for reading does not create it, so a script whose record is gone ends at
    // its second line. The lock is taken before the token is checked, and it lasts until the
    // script ends. The && adds a step to the record when its command succeeded and leaves it out
    // when it failed.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("#!/bin/sh"),
                         QStringLiteral("exec 9<") + record + QStringLiteral(" || exit 1"),
                         QStringLiteral("flock -x 9 || exit 1"),
                         QStringLiteral("echo '** Copying Data **'"),
                         QStringLiteral("cp -- ") + shellQuoted(archiveInTarget()) + u' ' + shellQuoted(archive) +
                             QStringLiteral(" && echo 'step=copied' >>") + record,
                         shellQuoted(pv().zippath + QStringLiteral("DEZAR.EXE")) + QStringLiteral(" -e -p ") +
                             shellQuoted(archive) + u' ' + shellQuoted(reg) +
                             QStringLiteral(" && echo 'step=extracted' >>") + record,
                         QStringLiteral("echo '*** Done ***'"),
                         QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"),
                     }));
    // A restore that ran to its end clears away both its record and LOCKED.DCT, so the next start
    // finds nothing to settle.
    EXPECT_FALSE(QFileInfo::exists(reg + QStringLiteral(".velmora-restore")));
    EXPECT_FALSE(QFileInfo::exists(reg + QStringLiteral("LOCKED.DCT")));
}

TEST_F(RestoreTest, ARestoreIsRefusedWhileAnotherWorkstationHasTheRegisterOpen)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    backUp();
    // Makes the register differ from the archive, so that a restore which went ahead would show in
    // the tree.
    addVehicles(3);
    const auto before = treeOf(reg);
    {
        test::PeerProcess other(QStringLiteral(BACKUP_WRITER_PEER));
        ASSERT_TRUE(other.started());
        // Waiting for the answer makes sure that the other program holds the register before the
        // restore looks.
        ASSERT_EQ(other.send(QStringLiteral("open ") + reg), QStringLiteral("open"));
        RESTORE screen;
        EXPECT_FALSE(restoreFrom(screen, target));
        // The confirmation comes first and the refusal second: the hold of other workstations is
        // tested after the Yes.
        ASSERT_EQ(ui.messages.size(), 2);
        expectMessage(ui.lastMessage(), QStringLiteral("Cannot Update - the Project is in use by another User"),
                      QStringLiteral("Problem"));
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        EXPECT_EQ(treeOf(reg), before);
    }
    // This copy's own hold on the register, as the main loop keeps it, is no
    // other workstation's.
    const auto own = RegisterInUse::take(reg, false);
    // Taken once the block above has ended the other program, so this process holds the register
    // alone.
    ASSERT_TRUE(own);
    ui.messages.clear();
    RESTORE screen;
    EXPECT_TRUE(restoreFrom(screen, target));
    expectConfirmedAndEnded(QStringLiteral("Restore Completed"), screen);
}

// The restore run by a program of its own, killed at each of its steps (the
// program with its script, or the program alone); the next start settles
// what it left.
TEST_F(RestoreTest, ARestoreKilledAtAnyStepIsSettledByTheNextStart)
{
    ui.answers.assign(7, Answer::Ok);  // one Ok for each message below
    addVehicles(50);
    backUp();
    // What a finished restore must give back is what the archive holds: the
    // register as it was copied, before the back-up stored its date.
    const QString archived = unzipped(archiveInTarget(), QStringLiteral("archived"));
    ASSERT_FALSE(archived.isEmpty());
    const auto archivedRows = registerRows(archived);
    const auto archivedFiles = treeOf(archived);
    // Seven vehicles and a file that the archive does not have make the two outcomes differ: put
    // back means they are there, finished means the archive's records are.
    addVehicles(7, QStringLiteral("AFTER"));
    writeFile(reg + QStringLiteral("OLD.BAK"), "a back-up copy");
    const auto rowsBefore = registerRows(reg);
    auto treeBefore = treeOf(reg);

    const QString marks = folder(QStringLiteral("marks"));
    const QString dezar = pv().zippath + QStringLiteral("DEZAR.EXE");
    // Stands in front of the real zip program. Called with -e it makes the file "extracting" and
    // then looks every 0.05 seconds for the file "go"; after that, or at once for other calls, it
    // hands its arguments to DEZAR.EXE. This gives the test a fixed point inside the extraction at
    // which to kill.
    useZipProgram(QStringLiteral("WAITS.BAT"),
                  ("if [ \"$1\" = -e ]; then : > '" + marks + "extracting'; while [ ! -e '" + marks +
                   "go' ]; do sleep 0.05; done; fi\nexec '" + dezar + "' \"$@\"\n")
                      .toUtf8());
    // Read after useZipProgram, so that the separate program is given the waiting one.
    const QString zip = pv().zippath + pv().zipexe;
    const QString putBack = QStringLiteral("A restore of this Database was interrupted before its files had been "
                                           "restored.\r\nThe Database has been put back as it was before the restore.");
    const QString finished = QStringLiteral("A restore of this Database was interrupted after its files had been "
                                            "restored.\r\nThe restore has now been completed.");
    // Killing the group takes the script down with the program; killing the program alone leaves
    // the script to finish the extraction.
    enum class Kill { ProgramAndScript, ProgramAlone };
    // The outcome depends on whether the extraction was completed. Up to and including
    // "extracting" with the script killed, the register is put back; at "ended", or when the
    // script was left to finish, the restore is completed.
    const struct {
        QString step;  // a step of the program, or "extracting" for the zip program's run
        Kill kill;
        InterruptedRestore outcome;
    } cases[] = {
        {QStringLiteral("recorded"), Kill::ProgramAndScript, InterruptedRestore::PutBack},
        {QStringLiteral("moving"), Kill::ProgramAndScript, InterruptedRestore::PutBack},
        {QStringLiteral("aside"), Kill::ProgramAndScript, InterruptedRestore::PutBack},
        {QStringLiteral("script"), Kill::ProgramAndScript, InterruptedRestore::PutBack},
        {QStringLiteral("extracting"), Kill::ProgramAndScript, InterruptedRestore::PutBack},
        {QStringLiteral("ended"), Kill::ProgramAndScript, InterruptedRestore::Finished},
        {QStringLiteral("extracting"), Kill::ProgramAlone, InterruptedRestore::Finished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.toStdString() + (c.kill == Kill::ProgramAlone ? " (program alone)" : ""));
        // Marks left by the case before would end the wait for the extraction at once, or let the
        // zip program straight through.
        QFile::remove(marks + QStringLiteral("extracting"));
        QFile::remove(marks + QStringLiteral("go"));
        // The zip program waits only where the case kills during extraction.
        if (c.step != QLatin1String("extracting"))
            writeFile(marks + QStringLiteral("go"), "");
        test::PeerProcess program(QStringLiteral(BACKUP_RUN_PEER),
                                  {QStringLiteral("restore"), reg, QStringLiteral("AB12"), target, zip}, true);
        ASSERT_TRUE(program.started());
        // Lets the program go on at each step before stopAt; it waits there.
        const QString stopAt = c.step == QLatin1String("extracting") ? QStringLiteral("script") : c.step;
        // The script's own output shares the program's, and its prompt ends
        // in no line break.
        for (QString line; !(line = program.readLine()).endsWith(QStringLiteral("step ") + stopAt);) {
            // The program has finished or fallen silent without reaching the step; without this
            // check the loop would go on reading.
            ASSERT_FALSE(line.contains(QStringLiteral("done")) || line == QStringLiteral("<no answer>"))
                << line.toStdString();
            // Lines of the script's output are passed over, and a "go" is written for a step line
            // alone, so the program stays in step with the test. The line for stopAt ends the loop
            // before it is answered.
            if (line.contains(QStringLiteral("step ")))
                program.write(QStringLiteral("go"));
        }
        // The program was held at "script"; this "go" lets it start the script, and the mark shows
        // that the zip program has been reached.
        if (c.step == QLatin1String("extracting")) {
            program.write(QStringLiteral("go"));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QFileInfo::exists(marks + QStringLiteral("extracting")); }, 120000));
        }
        ui.messages.clear();
        if (c.kill == Kill::ProgramAlone) {
            program.kill();
            // The script goes on: the start sees a restore still running and
            // leaves everything as it is.
            const auto during = treeOf(reg);
            EXPECT_EQ(settleInterruptedRestore(reg), InterruptedRestore::Running);
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(treeOf(reg), during);
            writeFile(marks + QStringLiteral("go"), "");
            // Until the script has ended, settling would answer Running again.
            waitForRestoreScript(reg);
        } else {
            program.killGroup();
        }
        EXPECT_EQ(settleInterruptedRestore(reg), c.outcome);
        ASSERT_EQ(ui.messages.size(), 1);
        expectMessage(ui.lastMessage(), c.outcome == InterruptedRestore::PutBack ? putBack : finished,
                      QStringLiteral("Restore Data"));
        // The records must be those of one side as a whole, not a mixture of the two.
        EXPECT_EQ(registerRows(reg), c.outcome == InterruptedRestore::PutBack ? rowsBefore : archivedRows);
        if (c.outcome == InterruptedRestore::Finished) {
            const auto restored = treeOf(reg);
            // Goes through the archive's files instead of comparing whole trees, because the
            // register also keeps the archive that the script copied in.
            for (auto it = archivedFiles.begin(); it != archivedFiles.end(); ++it)
                EXPECT_EQ(restored.value(it.key()), it.value()) << it.key().toStdString();
        }
        expectNoSafetyFolder();
        EXPECT_FALSE(QFileInfo::exists(reg + QStringLiteral(".velmora-restore")));
        EXPECT_FALSE(QFileInfo::exists(reg + QStringLiteral("LOCKED.DCT")));
        if (c.outcome == InterruptedRestore::PutBack) {
            auto after = treeOf(reg);
            // Whether the archive had been copied into the register depends on the step of the
            // kill, so it is left out on both sides.
            after.remove(QStringLiteral("AB12(Velmora).ZIP"));
            auto expected = treeBefore;
            expected.remove(QStringLiteral("AB12(Velmora).ZIP"));
            EXPECT_EQ(after, expected);
        }
        // The next case starts from the register as it was.
        if (c.outcome == InterruptedRestore::Finished) {
            // Files that came from the archive are erased first; writing the old ones over them
            // would leave behind those that have no old counterpart.
            for (const QString& name : restoreErasedFiles(reg, QStringLiteral("AB12(Velmora).ZIP")))
                QFile::remove(reg + name);
            for (auto it = treeBefore.begin(); it != treeBefore.end(); ++it) {
                // Keys that end in a slash are folders and have no content to write.
                if (!it.key().endsWith(u'/'))
                    writeFile(reg + it.key(), it.value());
            }
        }
        ASSERT_EQ(registerRows(reg), rowsBefore);
        // Read again, because the register now also holds what the finished restore left beside
        // the files written back.
        treeBefore = treeOf(reg);
    }
}

TEST_F(RestoreTest, ANewRegisterIsNeverOfferedOverARegistersRemains)
{
    const QString empty = folder(QStringLiteral("VELDATA/NEW"));
    EXPECT_FALSE(holdsRegisterRemains(empty));
    const QString tablesOnly = folder(QStringLiteral("VELDATA/TABLES"));
    // Neither capitals nor a readable table are needed: the file name in small letters is enough
    // to count as remains.
    writeFile(tablesOnly + QStringLiteral("velasset.dbf"), "a table");
    EXPECT_TRUE(holdsRegisterRemains(tablesOnly));
    // A folder with nothing but a safety folder in it also counts, since that may hold a register
    // that a restore moved aside.
    folder(QStringLiteral("VELDATA/SAFETY/.velmora-restore-abc123"));
    EXPECT_TRUE(holdsRegisterRemains(root() + QStringLiteral("VELDATA/SAFETY/")));
}

TEST_F(RestoreTest, ADamagedArchiveOrOneWithoutTheRegisterLeavesTheRegisterAsItWas)
{
    ui.answers.assign(4, Answer::Ok);  // one Ok for each message below
    addVehicles(200);
    backUp();
    QFile archive(archiveInTarget());
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray good = archive.readAll();
    archive.close();
    QByteArray damaged = good;
    // Inverts 64 bytes from a third of the way in: in an archive of 3000 bytes, those at 1000 to
    // 1063. Inverting changes each of them whatever it held, and the length stays the same.
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);

    // A zip archive of some other folder, made by Info-ZIP.
    const QString notARegister = folder(QStringLiteral("not a register"));
    writeFile(notARegister + QStringLiteral("letter.txt"), "Dear Sir");
    // This archive is whole and can be unpacked, so what must stop it is the lack of a register
    // inside.
    QProcess zip;
    zip.setWorkingDirectory(notARegister);
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-qr"), root() + QStringLiteral("foreign.zip"), QStringLiteral(".")});
    zip.waitForFinished(60000);
    ASSERT_EQ(zip.exitCode(), 0);
    QFile foreign(root() + QStringLiteral("foreign.zip"));
    ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));

    const struct {
        const char* name;
        QByteArray bytes;
    } archives[] = {
        {"damaged in the middle", damaged},
        {"cut short", good.left(good.size() / 2)},
        {"not a zip archive", QByteArray("plain text")},
        {"another folder's archive", foreign.readAll()},
    };
    const auto before = treeOf(reg);
    for (const auto& c : archives) {
        SCOPED_TRACE(c.name);
        writeFile(archiveInTarget(), c.bytes);
        ui.messages.clear();
        RESTORE screen;
        EXPECT_FALSE(restoreFrom(screen, target));
        // The archive is examined after the confirmation but before the script is run, so the
        // refusal is the second message.
        ASSERT_EQ(ui.messages.size(), 2);
        expectMessage(ui.lastMessage(),
                      QStringLiteral("The Back-Up File can not be used \r\n[") + archiveInTarget() +
                          QStringLiteral("]\r\nIt is damaged, or it does not hold a Velmora Database.\r\n"
                                         "Nothing has been changed."),
                      QStringLiteral("Error"));
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        EXPECT_EQ(treeOf(reg), before);
    }
}

TEST_F(RestoreTest, AFailedExtractionPutsTheRegisterBackAsItWas)
{
    ui.answers.assign(4, Answer::Ok);  // one Ok for each message below
    addVehicles(50);
    backUp();
    addVehicles(5, QStringLiteral("AFTER"));
    writeFile(reg + QStringLiteral("OLD.BAK"), "a back-up copy");
    const auto before = treeOf(reg);
    const auto rowsBefore = registerRows(reg);
    // The script calls the program with -e, -p, the archive and the register's folder, so $4 in
    // the second body is that folder with its closing slash, and the broken table lands inside the
    // register. The first body fails without writing.
    const struct {
        QString name;
        QByteArray body;
    } programs[] = {
        {QStringLiteral("FAILS.BAT"), "echo 'cannot unzip' >&2\nexit 1\n"},
        // Leaves a broken table and half the register behind.
        {QStringLiteral("HALFWAY.EXE"), "#!/bin/sh\nprintf 'broken' > \"$4VELASSET.DBF\"\nexit 1\n"},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name.toStdString());
        useZipProgram(program.name, program.body);
        ui.messages.clear();
        RESTORE screen;
        // Once the script has run, the program ends even though the extraction failed.
        EXPECT_TRUE(restoreFrom(screen, target));
        expectConfirmedAndEnded(QStringLiteral("Restore Unsuccessful"), screen);
        // The confirmation, the failure and the closing message; the middle one is checked here
        // because expectConfirmedAndEnded looks at the outer two.
        ASSERT_EQ(ui.messages.size(), 3);
        expectMessage(ui.messages.at(1),
                      QStringLiteral("The Back-Up File could not be restored.\r\n"
                                     "The Database has been put back as it was before the restore."),
                      QStringLiteral("Error"));
        auto after = treeOf(reg);
        after.remove(QStringLiteral("AB12(Velmora).ZIP"));  // copied in by the script
        auto expected = before;
        expected.remove(QStringLiteral("AB12(Velmora).ZIP"));
        EXPECT_EQ(after, expected);
        EXPECT_EQ(registerRows(reg), rowsBefore);
        expectNoSafetyFolder();
    }
}

}  // namespace
}  // namespace velmora
