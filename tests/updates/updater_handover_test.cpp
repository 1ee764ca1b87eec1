/*
 * Checks how the program hands over to the updater: it writes the document location to Velmora.PAR
 * in its folder, starts VelmoraUpdater.EXE there and ends by throwing ProgramEnded, which ends()
 * turns into true. The fixture records the start instead of making it; the last test goes back to
 * the real start, with a shell script as the updater.
 */
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include "qt_print.h"
#include "update_fixture.h"

namespace velmora {
namespace {

using HandOverTest = test::UpdateTest;

TEST_F(HandOverTest, TheHandOffFileHoldsExactlyTheDocumentLocation)
{
    writeUpdater();
    // The last location is the shortest, so bytes left over from the longer one before it would
    // show.
    for (const QString& location : {
             QStringLiteral("C:\\$WorkStation\\"),
             QStringLiteral("/srv/Flotte Süd/$WorkStation/"),
             QStringLiteral("/short/"),
         }) {
        SCOPED_TRACE(location.toStdString());
        starts.clear();
        pv().doclocation = location;
        EXPECT_TRUE(ends(handOverToUpdater));
        EXPECT_EQ(handOff(), location.toUtf8());
        EXPECT_EQ(starts, QStringList{recordedStart()});
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(HandOverTest, AnEarlierHandOffFileInAnotherLetterCaseIsReplaced)
{
    writeUpdater();
    writeFile(pv().whereami + QStringLiteral("velmora.par"), "/a/much/longer/earlier/location/");
    pv().doclocation = QStringLiteral("/docs/");
    EXPECT_TRUE(ends(handOverToUpdater));
    QFile file(pv().whereami + QStringLiteral("velmora.par"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("/docs/"));
    // The existing file is reused under its own name; no second one appears beside it.
    EXPECT_FALSE(QFileInfo::exists(pv().whereami + QStringLiteral("Velmora.PAR")));
}

TEST_F(HandOverTest, AMissingUpdaterIsReportedAndTheProgramStillEnds)
{
    ui.answers.push_back(Answer::Ok);
    pv().doclocation = QStringLiteral("/docs/");
    EXPECT_TRUE(ends(handOverToUpdater));
    EXPECT_TRUE(starts.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text,
              QStringLiteral("Unable to locate the web page:") + pv().whereami + QStringLiteral("VelmoraUpdater.EXE"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
    // The location is written even though no updater can be started.
    EXPECT_EQ(handOff(), QByteArray("/docs/"));
}

// The real start: the updater runs detached, with no arguments, in the
// program folder.
TEST_F(HandOverTest, TheUpdaterIsStartedWithoutArgumentsInTheProgramFolder)
{
    // An empty starter brings back the real start.
    setUpdaterStarter({});
    const QString marker = root() + QStringLiteral("started");
    const QString updater = pv().whereami + QStringLiteral("VelmoraUpdater.EXE");
    // The script writes a side file and renames it, so the wait below never sees a half-written
    // marker. $# is the number of arguments.
    writeFile(updater,
              QStringLiteral("#!/bin/sh\necho \"$# $(pwd)/\" > '%1.part' && mv '%1.part' '%1'\n").arg(marker).toUtf8());
    // A newly written file is not executable.
    ASSERT_TRUE(QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner));
    EXPECT_TRUE(ends(handOverToUpdater));
    // A long wait only guards against a start that never comes.
    const QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // canonicalFilePath() gives no trailing slash, so one is added to match the script's output.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(),
              QStringLiteral("0 ") + QFileInfo(pv().whereami).canonicalFilePath() + u'/');
}

}  // namespace
}  // namespace velmora
