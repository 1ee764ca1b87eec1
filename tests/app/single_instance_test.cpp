/*
 * Checks that one copy at a time can hold the instance file, and what a refused copy does. The
 * rival is a SecondCopy started with a command word, whose first output line tells how it fared:
 * "hold" yields held or refused, "start" yields held or message. Reading that line before going on
 * fixes the order of the two copies, and finish ends the exchange with an exit value, 3 after a
 * refused start and 0 after a successful one.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "paths.h"
#include "program_end.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "second_copy.h"
#include "single_instance.h"
#include "temp_root.h"

namespace velmora {
namespace {

class SingleInstanceTest : public test::TempRootTest {
protected:
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        // A missing file and an empty one both give an empty array, so a test that cares about the
        // difference checks existence as well.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed ASSERT leaves this helper only; the failure is recorded, but the calling test
        // runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

const QString secondCopyMessage =
    QStringLiteral("Unable to Access Velmora\r\nIt is Probably Already Loaded\r\n\r\nLook on Your Taskbar");

TEST_F(SingleInstanceTest, SecondCopyIsRefusedAndTheRunningCopyIsNotDisturbed)
{
    SingleInstance running;
    ASSERT_TRUE(running.acquire(instanceFilePath()));
    // Known content is written while the file is held, so a second copy that emptied it before
    // being refused would be noticed.
    write(instanceFilePath(), "running copy's content");

    test::SecondCopy second({QStringLiteral("start")});
    EXPECT_EQ(second.firstLine(), QStringLiteral("message"));
    EXPECT_EQ(second.finish(), 3);
    const QStringList said = second.restLines();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said.at(0), QStringLiteral("Error"));
    // The message contains line breaks, so it travels percent-encoded on a single line and is
    // decoded before the comparison.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(said.at(1).toUtf8())), secondCopyMessage);

    EXPECT_EQ(contentOf(instanceFilePath()), QByteArray("running copy's content"));
    // A further attempt is still refused, so the failed start did not loosen the running copy's
    // hold.
    test::SecondCopy third({QStringLiteral("hold")});
    EXPECT_EQ(third.firstLine(), QStringLiteral("refused"));
}

TEST_F(SingleInstanceTest, FileIsEmptiedOnceTheCopyHoldsIt)
{
    write(instanceFilePath(), "left by a copy that ended");
    test::SecondCopy copy({QStringLiteral("start")});
    EXPECT_EQ(copy.firstLine(), QStringLiteral("held"));
    EXPECT_EQ(copy.finish(), 0);
    EXPECT_TRUE(QFile::exists(instanceFilePath()));
    EXPECT_EQ(contentOf(instanceFilePath()), QByteArray());
}

TEST_F(SingleInstanceTest, StartWhileAnotherCopyRunsShowsTheMessageAndEnds)
{
    test::ScriptedUi ui;
    ui.answers.push_back(Answer::Ok);
    test::SecondCopy running({QStringLiteral("hold")});
    ASSERT_EQ(running.firstLine(), QStringLiteral("held"));

    SingleInstance instance;
    EXPECT_THROW(holdSingleInstance(instance), ProgramEnded);
    EXPECT_FALSE(instance.held());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, secondCopyMessage);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.lastMessage().icon, Icon::None);

    // Once the running copy has ended, a start gets the file.
    EXPECT_EQ(running.finish(), 0);
    // The same object that was refused is used again: a failed attempt must leave it able to
    // acquire the file later.
    EXPECT_NO_THROW(holdSingleInstance(instance));
    EXPECT_TRUE(instance.held());
    EXPECT_EQ(pv().filehandle, instance.handle());
}

TEST_F(SingleInstanceTest, FirstStartOnANewMachineCreatesTheRootFolder)
{
    test::ScriptedUi ui;
    // The root is named two levels deep, so creating it takes more than a single new folder.
    qputenv("VELMORA_ROOT", (root() + QStringLiteral("new/root/")).toUtf8());
    SingleInstance instance;
    EXPECT_NO_THROW(holdSingleInstance(instance));
    EXPECT_TRUE(instance.held());
    EXPECT_TRUE(QFile::exists(root() + QStringLiteral("new/root/Velmora.HDL")));
    EXPECT_TRUE(ui.messages.isEmpty());
}

}  // namespace
}  // namespace velmora
