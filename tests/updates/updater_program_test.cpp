// The real updater program in a temporary program folder, with a real
// running copy holding the single-instance file.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "paths.h"
#include "program_variables.h"
#include "qt_print.h"
#include "refused_update.h"
#include "sound_resources.h"
#include "temp_root.h"

namespace velmora {
namespace {

constexpr int guardMs = 60000;  // only guards against a hung process

// A running copy of the program: holds the single-instance file until it
// is released or destroyed.
class RunningCopy {
public:
    // Returns only after the peer has answered "held", so a test that goes on knows the file is
    // taken. If the peer does not start or answers otherwise, held() stays false and the test has
    // to check it.
    RunningCopy()
    {
        // The peer's error output goes straight to the test's own, which leaves standard output
        // for the one answer line.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(SINGLE_INSTANCE_PEER), {QStringLiteral("hold")});
        if (process_.waitForStarted(guardMs)) {
            // Data may arrive in pieces, so this waits for a whole line. It ends as well when the
            // wait times out or the peer exits.
            while (!process_.canReadLine() && process_.waitForReadyRead(guardMs)) {}
            held_ = process_.readLine().trimmed() == "held";
        }
    }
    // A failed ASSERT leaves the test early; the peer is still ended then.
    ~RunningCopy() { release(); }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    bool held() const { return held_; }
    void release()
    {
        // Makes a second call harmless: a test may release the copy itself and the destructor
        // calls this again.
        if (process_.state() == QProcess::NotRunning)
            return;
        // The peer sees the end of its standard input and can finish by itself; it is killed only
        // if it has not ended within the guard time.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(guardMs)) {
            process_.kill();
            process_.waitForFinished(guardMs);
        }
    }

private:
    QProcess process_;
    bool held_ = false;
};

// Runs the updater as a separate process on a program folder that holds an "old" Velmora.EXE. A
// test puts a candidate into the update folder, names that folder with writeIni(), then calls
// startUpdater() and finished(), in this order. It judges the result by the files, the log, the
// error output and the marker, which shows which program was started and where.
class UpdaterProgramTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        program = pv().whereami;
        updates = folder(QStringLiteral("updates"));
        // The same path that the peer program builds from VELMORA_ROOT.
        marker = root() + QStringLiteral("ran");
        // Written from the program's resource table, as every start does.
        ASSERT_TRUE(writeSoundRow(QStringLiteral("UPDATER"), program + QStringLiteral("VelmoraUpdater.EXE"),
                                  SoundWrite::Always, programPermissions()));
        writeProgram(program + QStringLiteral("Velmora.EXE"), "old", oldPermissions);
    }
    void TearDown() override
    {
        // A test may have taken the write permission from the folder and failed before giving it
        // back; without it the files inside could not be removed.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Still running only after a test that stopped early or a wait that timed out.
        if (updater_.state() != QProcess::NotRunning) {
            updater_.kill();
            updater_.waitForFinished(guardMs);
        }
        TempRootTest::TearDown();
    }

    // Group rights but none for others: a distinctive set, so a test can tell that the installed
    // program took over the rights of the old one.
    static constexpr QFileDevice::Permissions oldPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                               QFileDevice::ExeGroup;
    // The new program comes without the execute permission, so the updater has to supply it.
    static constexpr QFileDevice::Permissions unrunnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // A real program that answers --version and, started, leaves its name
    // and working folder in the marker file.
    static QByteArray fakeProgram(const char* name)
    {
        // For "new" the file ends in n, e, w and a byte of value 3; the peer reads the 3 and takes
        // the three bytes before it. Bytes after the end of the program image do not stop it from
        // running. The tag also makes the "old" and "new" files differ, and must fit a length of
        // one byte.
        const QByteArray tag(name);
        return content(QStringLiteral(PROGRAM_PEER)) + tag + char(tag.size());
    }
    static void writeBytes(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Linux refuses to run a file that is still open for writing, and closing also brings the
        // buffered bytes to the file.
        file.close();
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }
    static void writeProgram(const QString& path, const char* name, QFileDevice::Permissions permissions)
    {
        writeBytes(path, fakeProgram(name), permissions);
    }
    void writeIni(const QString& updateLocation)
    {
        QStringList lines = {QStringLiteral("MULTIPLE")};
        while (lines.size() < 10)
            lines << QStringLiteral("line %1").arg(lines.size() + 1);
        lines << updateLocation;
        QFile file(program + QStringLiteral("Velmora.INI"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    // A file that is missing or cannot be read gives the same empty result as an empty one, so
    // comparing two results proves nothing unless one is known to hold bytes.
    static QByteArray content(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the updater as Velmora does: no arguments, here from another
    // folder, so it must find the program folder by itself.
    void startUpdater()
    {
        updater_.setWorkingDirectory(root());
        // waitForReadyRead() reacts only to the current read channel, so saysOnStderr() depends on
        // this.
        updater_.setReadChannel(QProcess::StandardError);  // what it says goes there
        updater_.start(program + QStringLiteral("VelmoraUpdater.EXE"), {});
        ASSERT_TRUE(updater_.waitForStarted(guardMs));
    }
    // Gives -1 for a timeout or a crash, which matches neither of the exit codes the tests expect,
    // 0 and 1. The rest of the error output is added to stderr_ for later checks.
    int finished()
    {
        if (!updater_.waitForFinished(guardMs))
            return -1;
        stderr_ += updater_.readAllStandardError();
        return updater_.exitStatus() == QProcess::NormalExit ? updater_.exitCode() : -1;
    }
    // Reads the updater's error output until it holds `text`.
    bool saysOnStderr(const QByteArray& text)
    {
        // Searches all the output so far, so a text split over two reads is still found.
        while (!stderr_.contains(text)) {
            if (!updater_.waitForReadyRead(guardMs))
                return false;
            stderr_ += updater_.readAllStandardError();
        }
        return true;
    }
    // What the started program left, once it has run.
    QString markerText() const
    {
        // The started program may still be at work after the updater has ended, so this polls. The
        // peer renames its finished file to the marker name, so a marker that exists is complete.
        // After a timeout the text is empty.
        const QDeadlineTimer deadline(guardMs);
        while (!QFileInfo::exists(marker) && !deadline.hasExpired())
            QThread::msleep(20);
        return QString::fromUtf8(content(marker)).trimmed();
    }
    // Joins the logs of both places, since a missing one adds nothing. When the program folder
    // cannot be written, the log can only be in the temporary folder.
    QString log() const
    {
        return QString::fromUtf8(content(program + QStringLiteral("VelmoraUpdater.LOG")) +
                                 content(defaultTempDir() + QStringLiteral("VelmoraUpdater.LOG")));
    }
    // Written as the peer writes it: getcwd() gives the path with links resolved, and a slash is
    // added.
    QString programFolderShown() const { return QFileInfo(program).canonicalFilePath() + u'/'; }
    // Names that start with a dot count as hidden on Unix, so without QDir::Hidden the list would
    // be empty whatever was left.
    QStringList leftovers() const
    {
        return QDir(program).entryList({QStringLiteral(".Velmora*")}, QDir::Files | QDir::Hidden);
    }

    QString program;
    QString updates;
    QString marker;
    QByteArray stderr_;
    QProcess updater_;
};

TEST_F(UpdaterProgramTest, TheProgramCarriesTheUpdaterAsBuilt)
{
    EXPECT_EQ(content(program + QStringLiteral("VelmoraUpdater.EXE")), content(QStringLiteral(UPDATER_PROGRAM)));
    // Two unreadable files would compare equal above; this rules that out.
    EXPECT_FALSE(content(QStringLiteral(UPDATER_PROGRAM)).isEmpty());
}

TEST_F(UpdaterProgramTest, WaitsForTheRunningCopyThenPutsTheNewProgramInPlaceAndStartsIt)
{
    const QString source = updates + QStringLiteral("Velmora.EXE");
    writeProgram(source, "new", unrunnable);
    const QDateTime stamp(QDate(2026, 5, 4), QTime(9, 15, 30));
    {
        QFile file(source);
        // ReadWrite keeps the content; WriteOnly alone would cut the file to nothing.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    writeIni(updates);
    RunningCopy running;
    ASSERT_TRUE(running.held());

    startUpdater();
    ASSERT_TRUE(saysOnStderr("waiting for Velmora to end")) << stderr_.toStdString();
    // While the other copy holds the file, the updater must neither replace the program nor start
    // one.
    EXPECT_EQ(updater_.state(), QProcess::Running);
    EXPECT_EQ(content(program + QStringLiteral("Velmora.EXE")), fakeProgram("old"));
    EXPECT_FALSE(QFileInfo::exists(marker));

    running.release();
    ASSERT_EQ(finished(), 0) << stderr_.toStdString();
    const QString target = program + QStringLiteral("Velmora.EXE");
    EXPECT_EQ(content(target), fakeProgram("new"));
    // Qt also reports the rights of the current user in the User flags. They are not part of
    // oldPermissions and are masked out before comparing.
    EXPECT_EQ(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              oldPermissions);
    EXPECT_EQ(QFileInfo(target).lastModified(), stamp) << "the next start finds equal stamps";
    EXPECT_EQ(markerText(), QStringLiteral("new ") + programFolderShown());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("replaced"))) << log().toStdString();
    EXPECT_EQ(content(target + QStringLiteral(".BAK")), fakeProgram("old")) << "the old program is kept";
}

TEST_F(UpdaterProgramTest, AnInstalledUpdateForgetsAnEarlierRefusal)
{
    // Written before the run, so that its absence at the end comes from the updater.
    ASSERT_TRUE(writeRefusedUpdate(program, {5, QDateTime::currentDateTime(), QStringLiteral("earlier"), true}));
    writeProgram(updates + QStringLiteral("Velmora.EXE"), "new", unrunnable);
    writeIni(updates);
    startUpdater();
    ASSERT_EQ(finished(), 0) << stderr_.toStdString();
    EXPECT_EQ(content(program + QStringLiteral("Velmora.EXE")), fakeProgram("new"));
    EXPECT_FALSE(readRefusedUpdate(program).has_value());
}

TEST_F(UpdaterProgramTest, OnlyAWholeProgramThatStartsIsInstalled)
{
    QByteArray otherMachine = fakeProgram("new");
    // In the ELF header e_machine follows 16 identification bytes and a two-byte type, hence
    // offset 18. The XOR changes the byte whatever machine the test was built for.
    otherMachine[18] = char(otherMachine[18] ^ 0x7f);  // e_machine
    const QByteArray whole = fakeProgram("new");
    // The first five files are refused for what they contain. The last two are whole programs of
    // this machine and fail only at the version query: "false" exits with 1, and "true" exits with
    // 0 but does not name Velmora. Cutting 40 bytes removes the four tag bytes and 36 bytes of the
    // program itself.
    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"an empty file", {}, QStringLiteral("is an empty file")},
        {"a copy cut short", whole.left(whole.size() / 2), QStringLiteral("is incomplete")},
        {"a copy missing its last bytes", whole.left(whole.size() - 40), QStringLiteral("is incomplete")},
        {"a file that is not a program", "#!/bin/sh\necho Velmora\n", QStringLiteral("is not a program")},
        {"a program for another machine", otherMachine, QStringLiteral("for another kind of computer")},
        {"a program that fails to start", content(QStandardPaths::findExecutable(QStringLiteral("false"))),
         QStringLiteral("failed its version query (exit code 1); the old program is back in place")},
        {"a program that is not Velmora", content(QStandardPaths::findExecutable(QStringLiteral("true"))),
         QStringLiteral("did not answer its version query as Velmora does; the old program is back in place")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty update folder, log and refusal record, so that nothing
        // left by the case before can satisfy its checks.
        QDir(updates).removeRecursively();
        QDir().mkpath(updates);
        QFile::remove(program + QStringLiteral("VelmoraUpdater.LOG"));
        forgetRefusedUpdate(program);
        stderr_.clear();
        const QString source = updates + QStringLiteral("Velmora.EXE");
        writeBytes(source, c.bytes, oldPermissions);
        writeIni(updates);
        startUpdater();
        EXPECT_EQ(finished(), 1) << stderr_.toStdString();
        EXPECT_EQ(content(program + QStringLiteral("Velmora.EXE")), fakeProgram("old"));
        EXPECT_EQ(QFile::permissions(program + QStringLiteral("Velmora.EXE")) &
                      ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  oldPermissions);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("the old program stays in place: "))) << log().toStdString();
        EXPECT_TRUE(log().contains(c.reason)) << log().toStdString();
        EXPECT_FALSE(QFileInfo::exists(marker)) << "neither program is started";
        // Recorded for the next start: which file, and why.
        const auto refused = readRefusedUpdate(program);
        // Must stop here on failure, as the lines below read the record.
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->isSameFile(QFileInfo(source)));
        EXPECT_TRUE(refused->reason.contains(c.reason)) << refused->reason.toStdString();
        EXPECT_FALSE(refused->told);
    }
}

TEST_F(UpdaterProgramTest, TheMarkerTempdirTakesTheProgramUnpackedInTheTemporaryFolder)
{
    // The temporary folder may not exist yet in a fresh root.
    QDir().mkpath(defaultTempDir());
    writeProgram(defaultTempDir() + QStringLiteral("Velmora.exe"), "new", unrunnable);
    // The word stands where a folder path would be. The file name also differs from the installed
    // one in letter case, "Velmora.exe" against "Velmora.EXE".
    writeIni(QStringLiteral("TEMPDIR"));
    startUpdater();
    ASSERT_EQ(finished(), 0) << stderr_.toStdString();
    EXPECT_EQ(content(program + QStringLiteral("Velmora.EXE")), fakeProgram("new"));
    EXPECT_TRUE(QFile::permissions(program + QStringLiteral("Velmora.EXE")) & QFileDevice::ExeOwner);
    EXPECT_EQ(markerText(), QStringLiteral("new ") + programFolderShown());
}

TEST_F(UpdaterProgramTest, AFailureLeavesTheOldProgramInPlaceAndSaysWhy)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        // Sets up the faulty state after the loop has cleared the folders; the case without an INI
        // file therefore has nothing to do.
        std::function<void()> arrange;
        QString reason;
        bool permissionsApply;  // file permissions do not stop root
    } cases[] = {
        {"no new program in the update folder", [&] { writeIni(updates); }, QStringLiteral("there is no new program"),
         false},
        {"a folder where the new program should be",
         [&] {
             QDir().mkpath(updates + QStringLiteral("Velmora.EXE"));
             writeIni(updates);
         },
         QStringLiteral("there is no new program"), false},
        {"no update location in the INI file", [&] { writeIni(QString()); }, QStringLiteral("names no update location"),
         false},
        {"no INI file", [] {}, QStringLiteral("cannot read"), false},
        {"an unreadable new program",
         [&] {
             writeProgram(updates + QStringLiteral("Velmora.EXE"), "new", {});
             writeIni(updates);
         },
         QStringLiteral("cannot read the new program"), true},
        {"a program folder that cannot be written",
         [&] {
             writeProgram(updates + QStringLiteral("Velmora.EXE"), "new", unrunnable);
             writeIni(updates);
             // Comes last, once the files are written. Without the write permission the folder can
             // still be read and entered, but no file can be created in it.
             QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         QStringLiteral("cannot write in"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.permissionsApply && root) {
            std::printf("skipped as root (permissions do not apply): %s\n", c.name);
            continue;
        }
        QDir(updates).removeRecursively();
        QDir().mkpath(updates);
        QFile::remove(program + QStringLiteral("Velmora.INI"));
        QFile::remove(program + QStringLiteral("VelmoraUpdater.LOG"));
        // log() reads both places, so both logs have to go before the next case.
        QFile::remove(defaultTempDir() + QStringLiteral("VelmoraUpdater.LOG"));
        stderr_.clear();
        c.arrange();
        startUpdater();
        EXPECT_EQ(finished(), 1) << stderr_.toStdString();
        // Given back before the checks and the next case, which has to delete and write files in
        // this folder.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(content(program + QStringLiteral("Velmora.EXE")), fakeProgram("old"));
        EXPECT_EQ(QFile::permissions(program + QStringLiteral("Velmora.EXE")) & QFileDevice::ExeOwner,
                  QFileDevice::ExeOwner);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("the old program stays in place: "))) << log().toStdString();
        EXPECT_TRUE(log().contains(c.reason)) << log().toStdString();
        // The reason must reach the error output as well as the log.
        EXPECT_TRUE(QString::fromUtf8(stderr_).contains(c.reason)) << stderr_.toStdString();
        EXPECT_FALSE(QFileInfo::exists(marker)) << "the old program is not started again";
    }
}

}  // namespace
}  // namespace velmora
