/*
 * Checks how a built-in row is found by name and how its bytes reach the disk. soundRow and
 * soundRowPath do the lookup, and writeSoundRow combines it with a rule for files that already
 * exist, returning true only when it wrote. The write tests put differing content in place first,
 * so an unwanted overwrite would show.
 */
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "program_variables.h"
#include "sound_resources.h"
#include "temp_root.h"

namespace velmora {
namespace {

// The test program carries the rows TESTROW-A.BIN ("first test row") and
// TESTROW-B.BIN ("second test row").

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SoundTable, RowIsTheFirstWhoseNameBeginsWithTheWantedName)
{
    // Both rows begin with TESTROW, so the first one wins; the longer TESTROW-B singles out the
    // second. Letter case counts, which is why the lower-case name further down finds nothing.
    EXPECT_EQ(soundRow(QStringLiteral("TESTROW")), QByteArray("first test row"));
    EXPECT_EQ(soundRow(QStringLiteral("TESTROW-B")), QByteArray("second test row"));
    EXPECT_EQ(soundRowPath(QStringLiteral("TESTROW-B")), QStringLiteral(":/SOUND/TESTROW-B.BIN"));
    EXPECT_FALSE(soundRow(QStringLiteral("TESTROW-C")).has_value());
    EXPECT_FALSE(soundRow(QStringLiteral("testrow")).has_value());
}

class SoundWriteTest : public test::TempRootTest {};

TEST_F(SoundWriteTest, WrittenWhenMissingOnly)
{
    const QString path = pv().whereami + QStringLiteral("DEZAR.EXE");
    EXPECT_TRUE(writeSoundRow(QStringLiteral("TESTROW-A"), path, SoundWrite::WhenMissing, programPermissions()));
    EXPECT_EQ(contentOf(path), QByteArray("first test row"));
    EXPECT_TRUE(QFileInfo(path).isExecutable());

    write(path, "the user's own copy");
    EXPECT_FALSE(writeSoundRow(QStringLiteral("TESTROW-A"), path, SoundWrite::WhenMissing));
    EXPECT_EQ(contentOf(path), QByteArray("the user's own copy"));
}

TEST_F(SoundWriteTest, FileInAnotherLetterCaseIsNotMissing)
{
    write(pv().whereami + QStringLiteral("dezar.exe"), "old");
    // The existing file differs from the wanted name in letter case only and still counts as
    // present, so nothing is written.
    EXPECT_FALSE(writeSoundRow(QStringLiteral("TESTROW-A"), pv().whereami + QStringLiteral("DEZAR.EXE"),
                               SoundWrite::WhenMissing));
    // This needs a file system that tells letter case apart; there it shows that no second file
    // was made beside the old one.
    EXPECT_FALSE(QFileInfo::exists(pv().whereami + QStringLiteral("DEZAR.EXE")));
}

TEST_F(SoundWriteTest, WrittenAlwaysReplacesTheFileInItsOwnSpelling)
{
    const QString existing = pv().whereami + QStringLiteral("velmoraupdater.exe");
    write(existing, "an older updater");
    EXPECT_TRUE(writeSoundRow(QStringLiteral("TESTROW-B"), pv().whereami + QStringLiteral("VelmoraUpdater.EXE"),
                              SoundWrite::Always, programPermissions()));
    // The new bytes land in the file under its existing lower-case name, and the execute
    // permission is applied to that file too.
    EXPECT_EQ(contentOf(existing), QByteArray("second test row"));
    EXPECT_TRUE(QFileInfo(existing).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(pv().whereami + QStringLiteral("VelmoraUpdater.EXE")));
}

TEST_F(SoundWriteTest, AbsentRowWritesNothing)
{
    const QString path = pv().whereami + QStringLiteral("OTHER.EXE");
    // Even with Always, a row that is not found must neither create the file nor, as the second
    // half shows, empty one that is there.
    EXPECT_FALSE(writeSoundRow(QStringLiteral("NO SUCH ROW"), path, SoundWrite::Always));
    EXPECT_FALSE(QFileInfo::exists(path));
    write(path, "kept");
    EXPECT_FALSE(writeSoundRow(QStringLiteral("NO SUCH ROW"), path, SoundWrite::Always));
    EXPECT_EQ(contentOf(path), QByteArray("kept"));
}

}  // namespace
}  // namespace velmora
