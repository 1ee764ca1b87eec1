#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "backup.h"
#include "backup_fixture.h"
#include "backup_scripts.h"
#include "date_text.h"
#include "paths.h"
#include "peer_process.h"
#include "system_codes.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

class BackupScreenTest : public test::BackupTest {
protected:
    // Presses "Back-Up Data" with the given folder in the target box.
    void backUpTo(BACKUP& screen, const QString& folder)
    {
        screen.folderBox()->setText(folder);
        screen.backUpData();
    }

    QString storedBackupDate() const
    {
        return GETDESCBYREF(*open(QStringLiteral("VELPM")), QStringLiteral("0"), QStringLiteral("BK")).trimmed();
    }

    void expectError(const QString& text)
    {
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
    BACKUP screen;
    ui.folders = {root() + QStringLiteral("media/")};
    screen.pickButton()->click();
    EXPECT_EQ(screen.folderBox()->text(), root() + QStringLiteral("media/"));
    EXPECT_EQ(ui.folderCaptions, QStringList{QStringLiteral("Path To Export")});
    screen.pickButton()->click();
    EXPECT_TRUE(screen.folderBox()->text().isEmpty());

    screen.actionButton()->click();
    expectError(QStringLiteral("Velmora Database Exists in Back-Up Path"));
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
}

TEST_F(BackupScreenTest, TargetsInsideTheRegisterOrHoldingARegisterAreRefused)
{
    const QString other = folder(QStringLiteral("VELDATA/OTHER"));
    makeRegister(other);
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
        {QString(), QStringLiteral("Velmora Database Exists in Back-Up Path")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui.messages.clear();
        BACKUP screen;
        backUpTo(screen, c.folder);
        expectError(c.message);
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        EXPECT_EQ(pv().export_path, target);
        EXPECT_TRUE(iniExportPaths.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(archiveInRegister()));
    }
}

TEST_F(BackupScreenTest, ASiblingFolderWithALongerNameIsAccepted)
{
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
    ui.todayValue = QDate(2026, 3, 4);
    BACKUP screen;
    screen.actionButton()->click();

    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.scriptsRun, QStringList{rootFolder() + QStringLiteral("BACKIT.BAT")});
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
    EXPECT_TRUE(archiveIsWhole(archiveInRegister()));
    EXPECT_EQ(storedBackupDate(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(pv().export_path, target);
    EXPECT_EQ(iniExportPaths, QStringList{target});
    EXPECT_FALSE(QFileInfo::exists(pv().tempdir + QStringLiteral("BACKUP")));

    // The archive holds the register folder itself, not the staging copy.
    const QString extracted = folder(QStringLiteral("extracted"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), archiveInTarget(), QStringLiteral("-d"), extracted});
    unzip.waitForFinished(60000);
    ASSERT_EQ(unzip.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(extracted + QStringLiteral("Velmora.DBC")));
    EXPECT_EQ(registerRows(extracted).value(QStringLiteral("VELASSET")).size(), 25);
    EXPECT_FALSE(QFileInfo::exists(extracted + QStringLiteral("AB12(Velmora).ZIP")));
}

TEST_F(BackupScreenTest, TheScriptHasTheEightLinesWithEveryPathQuoted)
{
    // A register folder whose name would run a command if it were not quoted.
    const QString odd = folder(QStringLiteral("VELDATA/Fleet 'A' $(touch HACKED) [1]"));
    makeRegister(odd);
    pv().datalocation = odd;
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(root());
    BACKUP screen;
    screen.dataBox()->setText(odd);
    backUpTo(screen, target);
    QDir::setCurrent(workingFolder);

    const QString archive = odd + QStringLiteral("AB12(Velmora).ZIP");
    const QString staging = pv().tempdir + QStringLiteral("BACKUP/");
    EXPECT_EQ(linesOf(rootFolder() + QStringLiteral("BACKIT.BAT")),
              (QStringList{
                  QStringLiteral("#!/bin/sh"),
                  QStringLiteral("echo '** Zipping Up Data **'"),
                  shellQuoted(pv().zippath + QStringLiteral("DEZAR.EXE")) + QStringLiteral(" -a ") + shellQuoted(archive) +
                      u' ' + shellQuoted(staging),
                  QStringLiteral("echo '*** Insert Removable Disc In Selected Drive ***'"),
                  QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"),
                  QStringLiteral("cp -- ") + shellQuoted(archive) + u' ' + shellQuoted(archiveInTarget()),
                  QStringLiteral("echo '*** Done ***'"),
                  QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"),
              }));
    EXPECT_EQ(shellQuoted(QStringLiteral("Fleet 'A'")), QStringLiteral("'Fleet '\\''A'\\'''"));
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
    // touch would have made HACKED in the script's working folder.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("HACKED"))) << "a folder name ran a command";
}

TEST_F(BackupScreenTest, BackingUpAgainReplacesTheEarlierArchive)
{
    writeFile(archiveInTarget(), "an earlier, broken archive");
    BACKUP screen;
    screen.actionButton()->click();
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
}

TEST_F(BackupScreenTest, AFailedZipProgramLeavesNoArchiveAndNoDate)
{
    const struct {
        QString name;
        QByteArray body;
    } programs[] = {
        {QStringLiteral("FAILS.BAT"), "echo 'cannot zip' >&2\nexit 1\n"},
        {QStringLiteral("NOTHING.EXE"), "#!/bin/sh\nexit 0\n"},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name.toStdString());
        writeFile(archiveInTarget(), "an earlier archive");
        useZipProgram(program.name, program.body);
        BACKUP screen;
        screen.actionButton()->click();
        EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Unsuccessful"));
        EXPECT_FALSE(QFileInfo::exists(archiveInTarget()));
        EXPECT_TRUE(storedBackupDate().isEmpty());
        EXPECT_EQ(pv().export_path, target);
    }
}

TEST_F(BackupScreenTest, TheArchiveIsConsistentWhileAnotherWorkstationWrites)
{
    // A big table, so the copy takes a while next to the writer.
    addVehicles(2000);
    test::PeerProcess peer(QStringLiteral(BACKUP_WRITER_PEER));
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.send(QStringLiteral("write ") + Table::pathFor(reg, QStringLiteral("VELASSET"))),
              QStringLiteral("writing"));
    BACKUP screen;
    screen.actionButton()->click();
    const QString stopped = peer.send(QStringLiteral("stop"));
    ASSERT_TRUE(stopped.startsWith(QStringLiteral("stopped "))) << stopped.toStdString();
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));

    const QString extracted = folder(QStringLiteral("extracted"));
    QProcess dezar;
    dezar.start(pv().zippath + pv().zipexe,
                {QStringLiteral("-e"), QStringLiteral("-p"), archiveInTarget(), extracted});
    dezar.waitForFinished(60000);
    ASSERT_EQ(dezar.exitCode(), 0);
    const auto copy = Table::open(Table::pathFor(extracted, QStringLiteral("VELASSET")), OpenMode::ReadOnly);
    const QVector<Record> rows = copy->rows();
    const qint64 peerRows = rows.size() - 2000;
    // Whole batches only: each of the writer's transactions is in the copy
    // completely or not at all, and the first one was in before the back-up.
    EXPECT_GE(peerRows, 10);
    EXPECT_EQ(peerRows % 10, 0) << peerRows;
    EXPECT_EQ(rows.at(1999).text(QStringLiteral("REGNO")).trimmed(), QStringLiteral("V1999"));
    const qint64 batches = stopped.section(u' ', 1).toLongLong();
    EXPECT_LE(peerRows, batches * 10);
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->liveCount(), 2000 + batches * 10);
}

TEST_F(BackupScreenTest, TheZipProgramRowOfTheResourceTableIsTheBuiltProgram)
{
    const auto row = soundRow(QStringLiteral("DEZAR"));
    ASSERT_TRUE(row.has_value());
    QFile built(pv().whereami + QStringLiteral("DEZAR.EXE"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), *row);
    EXPECT_TRUE(QFileInfo(built).isExecutable());
    EXPECT_TRUE(row->startsWith("\x7f" "ELF"));
}

}  // namespace
}  // namespace velmora
