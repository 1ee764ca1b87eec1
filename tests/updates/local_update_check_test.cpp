/*
 * Runs checkLocalUpdate on prepared program and update folders and checks whether start-up ends
 * with a hand-over to the updater or simply goes on. A hand-over shows in three places: ends()
 * gives true, starts records the updater's start and handOff() holds the document location. A
 * newer file date is needed but not enough: an install marker, an ambiguous or missing file, a
 * change during the settle wait or a recorded refusal still holds the update back. The check
 * itself shows no message; a refusal is told separately by tellRefusedUpdate. Tests that loop over
 * cases clear what an earlier hand-over left before judging the next.
 */
#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include "get_datalocation.h"
#include "local_update_check.h"
#include "main_loop.h"
#include "paths.h"
#include "program_parts.h"
#include "program_places.h"
#include "qt_print.h"
#include "refused_update.h"
#include "update_fixture.h"
#include "update_refusal_notice.h"

namespace velmora {
namespace {

// The other stamps are derived from this fixed moment or written out in full, so the results do
// not depend on the day the tests run.
const QDateTime running(QDate(2026, 3, 10), QTime(14, 30, 0));

class LocalUpdateCheckTest : public test::UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        pv().updatelocation = updates;
        // The $WorkStation part is expected unchanged in the hand-off, so the check must pass the
        // location on without replacing it.
        pv().doclocation = QStringLiteral("/srv/fleet/$WorkStation/");
    }

    // The running program, an update stamped `update` and the updater.
    void prepare(const QDateTime& update)
    {
        writeFile(pv().whereami + QStringLiteral("Velmora.EXE"), "running", running);
        writeFile(updates + QStringLiteral("Velmora.EXE"), "update", update);
        writeUpdater();
    }

    // Takes the result rather than running the check, so the caller's check has finished before
    // starts, handOff() and the messages are looked at.
    void expectNothingHappened(bool ended)
    {
        EXPECT_FALSE(ended);
        EXPECT_TRUE(starts.isEmpty());
        EXPECT_FALSE(handOff().has_value());
        EXPECT_TRUE(ui.messages.isEmpty());
    }
};

// The date decides first and the time of day counts only on equal dates. An update of 11 March
// 08:00 beats the program of 10 March 14:30, while one of 9 March 23:59:59 does not. Times are
// compared in whole seconds: 14:30:00.600 counts as 14:30:00 and is not newer.
TEST_F(LocalUpdateCheckTest, TheUpdateIsNewerByItsDateAndOnTheSameDateByItsTimeOfDay)
{
    const struct {
        const char* name;
        QDateTime update;
        bool newer;
    } cases[] = {
        {"same date, a second earlier", running.addSecs(-1), false},
        {"same date and time", running, false},
        {"same second, later within it", running.addMSecs(600), false},
        {"same date, a second later", running.addSecs(1), true},
        {"one day newer, earlier time", QDateTime(running.date().addDays(1), QTime(8, 0, 0)), true},
        {"one day older, later time", QDateTime(running.date().addDays(-1), QTime(23, 59, 59)), false},
        {"a year newer, midnight", QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bare comparison and the complete check have to agree; the check works with the
        // stamps read back from the files.
        EXPECT_EQ(isNewerProgram(c.update, running), c.newer);
        starts.clear();
        QFile::remove(pv().whereami + QStringLiteral("Velmora.PAR"));
        prepare(c.update);
        EXPECT_EQ(ends(checkLocalUpdate), c.newer);
        EXPECT_EQ(starts, c.newer ? QStringList{recordedStart()} : QStringList{});
        EXPECT_EQ(handOff().has_value(), c.newer);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(LocalUpdateCheckTest, ANewerUpdateLeavesTheDocumentLocationAndHandsOverToTheUpdater)
{
    prepare(running.addDays(1));
    EXPECT_TRUE(ends(checkLocalUpdate));
    EXPECT_EQ(handOff(), QByteArray("/srv/fleet/$WorkStation/"));
    EXPECT_EQ(starts, QStringList{recordedStart()});
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(LocalUpdateCheckTest, AnInstalledProgramLeavesItsUpdatesToThePackageManager)
{
    prepare(running.addDays(1));
    // The marker in the program folder is enough to hold the check back, although the update is a
    // day newer and the updater is there.
    writeFile(pv().whereami + installMarkerName(), "[General]\n");
    expectNothingHappened(ends(checkLocalUpdate));
}

TEST_F(LocalUpdateCheckTest, TheProgramFilesAreFoundInAnyLetterCase)
{
    writeFile(pv().whereami + QStringLiteral("velmora.exe"), "running", running);
    writeFile(updates + QStringLiteral("VELMORA.EXE"), "update", running.addDays(1));
    writeFile(pv().whereami + QStringLiteral("velmoraupdater.exe"), "updater");
    EXPECT_TRUE(ends(checkLocalUpdate));
    // recordedStart() is not used because the updater is spelled differently here. The expected
    // entry has the path as found on disk, a bar and the program folder.
    EXPECT_EQ(starts, QStringList{pv().whereami + QStringLiteral("velmoraupdater.exe|") + pv().whereami});
}

// Each case begins with files that would lead to a hand-over and then spoils one thing, so that
// one thing is the reason nothing happens.
TEST_F(LocalUpdateCheckTest, EveryReasonNotToUpdateLetsStartUpGoOnWithoutAWord)
{
    const QDateTime newer = running.addDays(1);
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"no update location", [] { pv().updatelocation.clear(); }},
        {"the marker TEMPDIR, even with a newer program in the temporary folder",
         [&] {
             QDir().mkpath(defaultTempDir());
             writeFile(defaultTempDir() + QStringLiteral("Velmora.EXE"), "update", newer);
             pv().updatelocation = QStringLiteral("TEMPDIR");
         }},
        {"an update folder that does not exist", [&] { pv().updatelocation = root() + QStringLiteral("gone/"); }},
        {"no program in the update folder", [&] { QFile::remove(updates + QStringLiteral("Velmora.EXE")); }},
        {"two spellings in the update folder",
         [&] { writeFile(updates + QStringLiteral("velmora.exe"), "other", newer); }},
        {"two spellings in the program folder",
         [&] { writeFile(pv().whereami + QStringLiteral("VELMORA.exe"), "other", running); }},
        {"no running program file", [] { QFile::remove(pv().whereami + QStringLiteral("Velmora.EXE")); }},
        {"no updater", [] { QFile::remove(pv().whereami + QStringLiteral("VelmoraUpdater.EXE")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change these folders and the update location, so everything is emptied and set
        // again; otherwise a second spelling or the program in the temporary folder would reach
        // into later cases. Emptying the program folder also clears any hand-off file there.
        QDir(updates).removeRecursively();
        QDir(pv().whereami).removeRecursively();
        QDir(defaultTempDir()).removeRecursively();
        QDir().mkpath(updates);
        QDir().mkpath(pv().whereami);
        pv().updatelocation = updates;
        prepare(newer);
        // Runs after prepare(), which would otherwise put back what the case has just taken away.
        c.arrange();
        expectNothingHappened(ends(checkLocalUpdate));
    }
}

// The check notes the update file, waits once and looks again. The case's change is made inside
// that wait, as if a copy to the update folder were still under way.
TEST_F(LocalUpdateCheckTest, HandsOverOnlyForAFileThatStaysTheSameWhileItSettles)
{
    const QString update = updates + QStringLiteral("Velmora.EXE");
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        bool handsOver;
    } cases[] = {
        {"nothing changes", [] {}, true},
        {"the copy grows",
         [&] {
             // An ASSERT inside the lambda leaves only the lambda; the failure is recorded, but
             // the check goes on.
             QFile file(update);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         },
         false},
        {"the copy is stamped again",
         [&] {
             QFile file(update);
             // ReadWrite keeps the content, so the size stays the same and only the stamp moves,
             // from one to two days after the running program.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(running.addDays(2), QFileDevice::FileModificationTime));
         },
         false},
        {"the copy is taken away", [&] { QFile::remove(update); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        QFile::remove(pv().whereami + QStringLiteral("Velmora.PAR"));
        prepare(running.addDays(1));
        int waits = 0;
        // Installed anew in each pass, because it refers to that pass's counter and case.
        setSettleWait([&] {
            ++waits;
            c.meanwhile();
        });
        EXPECT_EQ(ends(checkLocalUpdate), c.handsOver);
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(starts.size(), c.handsOver ? 1 : 0);
        EXPECT_EQ(handOff().has_value(), c.handsOver);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(LocalUpdateCheckTest, AFileTheUpdaterRefusedIsNotHandedOverAgain)
{
    prepare(running.addDays(1));
    // Built after prepare(), as the refusals below are made from the size and stamp of the file on
    // disk.
    const QFileInfo update(updates + QStringLiteral("Velmora.EXE"));
    // A refusal belongs to one size and one stamp. One byte more or five seconds less makes it
    // another file, which is handed over again. Whether the user has been told makes no difference
    // to the check.
    const struct {
        const char* name;
        RefusedUpdate refused;
        bool handsOver;
    } cases[] = {
        {"the same file", {update.size(), update.lastModified(), QStringLiteral("bad"), true}, false},
        {"the same file, the user not told yet", {update.size(), update.lastModified(), {}, false}, false},
        {"a file of another size", {update.size() + 1, update.lastModified(), {}, true}, true},
        {"a file of another time", {update.size(), update.lastModified().addSecs(-5), {}, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        ASSERT_TRUE(writeRefusedUpdate(pv().whereami, c.refused));
        EXPECT_EQ(ends(checkLocalUpdate), c.handsOver);
        EXPECT_EQ(starts.size(), c.handsOver ? 1 : 0);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(LocalUpdateCheckTest, ARefusedUpdateIsToldOnceAndStillSkipped)
{
    // The answer has to be waiting before the message is shown.
    ui.answers.push_back(Answer::Ok);
    prepare(running.addDays(1));
    const QFileInfo update(updates + QStringLiteral("Velmora.EXE"));
    ASSERT_TRUE(writeRefusedUpdate(pv().whereami, {update.size(), update.lastModified(),
                                                   QStringLiteral("the new program is an empty file"), false}));
    tellRefusedUpdate();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("The update of Velmora was not installed; the program you have is still in place:\r\n"
                             "the new program is an empty file"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);
    // The second call finds the refusal marked as told and stays silent. The record itself
    // remains, which is why the check below still skips the file.
    tellRefusedUpdate();
    EXPECT_EQ(ui.messages.size(), 1) << "said once";
    EXPECT_FALSE(ends(checkLocalUpdate));
}

TEST_F(LocalUpdateCheckTest, StartUpRunsTheCheckThroughTheInstalledProgramParts)
{
    installProgramParts();
    prepare(running.addSecs(60));
    // The check is taken out before the registrations are emptied. They are emptied before the
    // ASSERT, since a failing ASSERT leaves the test at once and would leave them installed for
    // later tests.
    const auto check = registerScreens().localUpdateCheck;
    setRegisterScreens({});
    setIniWriter({});
    ASSERT_TRUE(check);
    EXPECT_TRUE(ends(check));
    EXPECT_EQ(starts, QStringList{recordedStart()});
}

}  // namespace
}  // namespace velmora
