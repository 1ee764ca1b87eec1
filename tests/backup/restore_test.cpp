#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "backup.h"
#include "backup_fixture.h"
#include "backup_scripts.h"
#include "paths.h"
#include "program_end.h"
#include "restore.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

class RestoreTest : public test::BackupTest {
protected:
    // A back-up of the register as it is now, in target.
    void backUp()
    {
        BACKUP screen;
        screen.backUpData();
        ASSERT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
        ui.scriptsRun.clear();
    }

    // Presses "Restore Data" with the given folder in the source box,
    // answering the confirmation with answer; true when the program ended.
    bool restoreFrom(RESTORE& screen, const QString& folder, Answer answer = Answer::Yes)
    {
        screen.folderBox()->setText(folder);
        ui.answers = {answer};
        try {
            screen.restoreData();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    static void expectMessage(const test::ShownMessage& shown, const QString& text, const QString& title,
                              Buttons buttons = Buttons::Ok, Icon icon = Icon::Exclamation)
    {
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.buttons, buttons);
        EXPECT_EQ(shown.icon, icon);
    }

    void expectConfirmedAndEnded(const QString& line, const RESTORE& screen)
    {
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
    EXPECT_EQ(screen.projectBox()->text(), QStringLiteral("AB12      "));
    EXPECT_EQ(screen.dataBox()->text(), reg);
    QStringList labels;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Where to Restore From:")));
    EXPECT_EQ(screen.actionButton()->text(), QStringLiteral("Restore Data"));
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
    writeFile(elsewhere + QStringLiteral("ZZ99(Velmora).ZIP"), "an archive of another register");
    const QString crlf = QStringLiteral("\r\n");
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {reg, QStringLiteral("Current and Back-Up Paths are the same!")},
        {folder(QStringLiteral("VELDATA/AB12/sub")), QStringLiteral("Current and Back-Up Paths are the same!")},
        {other, QStringLiteral("Velmora Database Exists in Back-Up Path")},
        {QString(), QStringLiteral("Velmora Database Exists in Back-Up Path")},
        {elsewhere, QStringLiteral("Velmora Can't find the Back-Up File ") + crlf + u'[' + elsewhere +
                        QStringLiteral("AB12(Velmora).ZIP]")},
    };
    const auto before = treeOf(reg);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui.messages.clear();
        RESTORE screen;
        EXPECT_FALSE(restoreFrom(screen, c.folder));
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
    EXPECT_FALSE(restoreFrom(screen, target, Answer::No));
    ASSERT_EQ(ui.messages.size(), 1);
    expectMessage(ui.lastMessage(), QStringLiteral("Restore Data from Back-up"), QStringLiteral("Are You Sure"),
                  Buttons::YesNo);
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_EQ(treeOf(reg), before);
}

TEST_F(RestoreTest, ABackedUpRegisterOfAThousandVehiclesComesBackRecordForRecord)
{
    addVehicles(1000);
    const auto backedUp = registerRows(reg);
    backUp();

    // Changed after the back-up: vehicles edited, deleted and added.
    {
        const auto assets = open(QStringLiteral("VELASSET"));
        ASSERT_TRUE(assets->goRecord(10));
        assets->replace(QStringLiteral("REGNO"), QStringLiteral("CHANGED"));
        ASSERT_TRUE(assets->goRecord(500));
        assets->deleteRecord();
    }
    addVehicles(30, QStringLiteral("NEW"));
    ASSERT_NE(registerRows(reg), backedUp);

    RESTORE screen;
    EXPECT_TRUE(restoreFrom(screen, target));
    expectConfirmedAndEnded(QStringLiteral("Restore Completed"), screen);
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.scriptsRun, QStringList{rootFolder() + QStringLiteral("RESTIT.BAT")});
    const auto restored = registerRows(reg);
    ASSERT_EQ(restored.value(QStringLiteral("VELASSET")).size(), 1000);
    for (auto it = backedUp.begin(); it != backedUp.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto& rows = restored.value(it.key());
        ASSERT_EQ(rows.size(), it.value().size());
        for (int row = 0; row < rows.size(); ++row)
            EXPECT_EQ(rows.at(row), it.value().at(row)) << "record " << row + 1;
    }
    EXPECT_TRUE(QFileInfo::exists(archiveInRegister()));
    expectNoSafetyFolder();
    EXPECT_EQ(pv().export_path, target);
    EXPECT_EQ(iniExportPaths.size(), 2);
}

TEST_F(RestoreTest, TheScriptHasTheSixLinesWithEveryPathQuoted)
{
    backUp();
    RESTORE screen;
    EXPECT_TRUE(restoreFrom(screen, target));
    const QString archive = archiveInRegister();
    EXPECT_EQ(linesOf(rootFolder() + QStringLiteral("RESTIT.BAT")),
              (QStringList{
                  QStringLiteral("#!/bin/sh"),
                  QStringLiteral("echo '** Copying Data **'"),
                  QStringLiteral("cp -- ") + shellQuoted(archiveInTarget()) + u' ' + shellQuoted(archive),
                  shellQuoted(pv().zippath + QStringLiteral("DEZAR.EXE")) + QStringLiteral(" -e -p ") +
                      shellQuoted(archive) + u' ' + shellQuoted(reg),
                  QStringLiteral("echo '*** Done ***'"),
                  QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"),
              }));
}

TEST_F(RestoreTest, ADamagedArchiveOrOneWithoutTheRegisterLeavesTheRegisterAsItWas)
{
    addVehicles(200);
    backUp();
    QFile archive(archiveInTarget());
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray good = archive.readAll();
    archive.close();
    QByteArray damaged = good;
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);

    // A zip archive of some other folder, made by Info-ZIP.
    const QString notARegister = folder(QStringLiteral("not a register"));
    writeFile(notARegister + QStringLiteral("letter.txt"), "Dear Sir");
    QProcess zip;
    zip.setWorkingDirectory(notARegister);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), root() + QStringLiteral("foreign.zip"), QStringLiteral(".")});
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
    addVehicles(50);
    backUp();
    addVehicles(5, QStringLiteral("AFTER"));
    writeFile(reg + QStringLiteral("OLD.BAK"), "a back-up copy");
    const auto before = treeOf(reg);
    const auto rowsBefore = registerRows(reg);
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
        EXPECT_TRUE(restoreFrom(screen, target));
        expectConfirmedAndEnded(QStringLiteral("Restore Unsuccessful"), screen);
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
