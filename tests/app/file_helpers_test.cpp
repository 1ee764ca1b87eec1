/*
 * Checks the helpers that take paths apart, make folder names, find, copy and open files, and
 * recognise a double click. The path and name helpers are tested with tables of strings and need
 * no files on disk. The tests on files work in a temporary folder that FileMatchTest fills with
 * names chosen to be hard to match. ScriptedUi takes the place of the desktop and of both clocks,
 * so opened files are recorded and time passes only when a test advances it.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "file_helpers.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "temp_root.h"

namespace velmora {
namespace {

struct PathCase {
    const char* path;
    const char* expected;
};

class PathAboveTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathAboveTest, GivesTheParentFolderOrTheFolderOfAFile)
{
    EXPECT_EQ(MYPATHABOVE(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}

// The expected values follow one rule: leave out the last character, then keep everything up to
// the last separator or colon that remains. "C:\" thus gives "C:", while "C:" alone gives an empty
// text. Both kinds of slash count, even mixed in one path.
INSTANTIATE_TEST_SUITE_P(Paths, PathAboveTest,
                         ::testing::Values(PathCase{"C:\\APP\\VELDATA\\FLEET1\\", "C:\\APP\\VELDATA\\"},
                                           PathCase{"C:\\APP\\Velmora.EXE", "C:\\APP\\"}, PathCase{"C:\\", "C:"},
                                           PathCase{"A:FILE", "A:"}, PathCase{"/srv/veldata/fleet1/", "/srv/veldata/"},
                                           PathCase{"/srv/Velmora.EXE", "/srv/"},
                                           PathCase{"C:\\APP/VELDATA\\", "C:\\APP/"}, PathCase{"/", ""},
                                           PathCase{"C:", ""}, PathCase{"Velmora.EXE", ""}, PathCase{"", ""}));

class FullPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FullPathTest, GivesTheFolderPartUpToTheLastSeparatorOrColon)
{
    EXPECT_EQ(MYFULLPATH(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}

// Here the last character counts as well, so a path that ends in a separator comes back whole and
// "C:" stays "C:", where MYPATHABOVE gives an empty text.
INSTANTIATE_TEST_SUITE_P(Paths, FullPathTest,
                         ::testing::Values(PathCase{"C:\\APP\\Velmora.EXE", "C:\\APP\\"},
                                           PathCase{"C:\\APP\\", "C:\\APP\\"}, PathCase{"/srv/fleet/", "/srv/fleet/"},
                                           PathCase{"/srv/fleet/VELASSET.DBF", "/srv/fleet/"}, PathCase{"A:FILE", "A:"},
                                           PathCase{"C:", "C:"}, PathCase{"FILE", ""}, PathCase{"", ""}));

class VolumeNameTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(VolumeNameTest, GivesTheDriveOrTheFileSystemRoot)
{
    EXPECT_EQ(MYVOLNAME(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}

// The text up to the first colon is taken, so "X:Y:Z" gives "X:". Without a colon the answer is
// "/", for an empty path too.
INSTANTIATE_TEST_SUITE_P(Paths, VolumeNameTest,
                         ::testing::Values(PathCase{"C:\\APP\\", "C:"}, PathCase{"A:", "A:"}, PathCase{"X:Y:Z", "X:"},
                                           PathCase{"/srv/fleet/", "/"}, PathCase{"", "/"}));

struct DosCase {
    const char* text;
    char replacement;
    const char* expected;
};

class DosFileTest : public ::testing::TestWithParam<DosCase> {};

TEST_P(DosFileTest, MakesTheTextUsableAsAFolderName)
{
    const DosCase c = GetParam();
    EXPECT_EQ(DOS_FILE(QString::fromUtf8(c.text), QChar::fromLatin1(c.replacement)), QString::fromUtf8(c.expected));
}

// Each replaced character gives exactly one replacement, so the length does not change and
// neighbours are not merged. A text made up of blanks and dots alone comes out as blanks of the
// same number, not as underscores. A hyphen already in the text is kept.
INSTANTIATE_TEST_SUITE_P(Texts, DosFileTest,
                         ::testing::Values(DosCase{"FLEET NORTH/WEST", '_', "FLEET_NORTH_WEST"},
                                           DosCase{"A.B,C\\D/E|F>G<H", '_', "A_B_C_D_E_F_G_H"},
                                           DosCase{" . . ", '_', "     "}, DosCase{"...", '_', "   "},
                                           DosCase{"Fleet 1", '-', "Fleet-1"}, DosCase{"NORTH-WEST", '_', "NORTH-WEST"},
                                           DosCase{"", '_', ""}));

TEST(DosFileDefaults, ReplacementIsAnUnderscoreByDefault)
{
    EXPECT_EQ(DOS_FILE(QStringLiteral("NEW VANS")), QStringLiteral("NEW_VANS"));
}

// The folder holds one ordinary table, a text file, a name with brackets, a name that starts with
// a dot and a subfolder named like a file. Their one-byte content "x" is what the copy tests
// compare with.
class FileMatchTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because the temporary root must exist before a folder can be
        // made in it.
        TempRootTest::SetUp();
        dir = folder(QStringLiteral("register"));
        touch(dir + QStringLiteral("VELASSET.DBF"));
        touch(dir + QStringLiteral("notes.txt"));
        touch(dir + QStringLiteral("A[1].DBF"));
        touch(dir + QStringLiteral(".hidden.ZIP"));
        QDir().mkpath(dir + QStringLiteral("SUB.BAK"));
    }
    static void touch(const QString& path)
    {
        QFile f(path);
        // A failed assertion leaves only touch, not SetUp, so later steps still run although the
        // test is marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString dir;
};

TEST_F(FileMatchTest, OrdinaryFilesMatchNamesAndWildcardsInAnyLetterCase)
{
    struct Case {
        QString name;
        bool matches;
    };
    QString windowsStyle = dir;
    windowsStyle.replace(u'/', u'\\');
    // "?" stands for exactly one character, so "VEL?.DBF" does not reach VELASSET.DBF. Brackets
    // are taken literally, not as a set of characters. The file with the leading dot is not found
    // even by its full name, and neither a folder nor an empty name counts as a file.
    const Case cases[] = {
        {dir + QStringLiteral("VELASSET.DBF"), true},
        {dir + QStringLiteral("velasset.dbf"), true},
        {dir + QStringLiteral("*.DBF"), true},
        {dir + QStringLiteral("VELASSET.DB?"), true},
        {dir + QStringLiteral("VEL?.DBF"), false},
        {dir + QStringLiteral("*.txt"), true},
        {dir + QStringLiteral("A[1].DBF"), true},
        {dir + QStringLiteral("A1.DBF"), false},
        {dir + QStringLiteral("*.ZIP"), false},
        {dir + QStringLiteral(".hidden.ZIP"), false},
        {dir + QStringLiteral("SUB.BAK"), false},
        {dir + QStringLiteral("*.BAK"), false},
        {dir, false},
        {windowsStyle + QStringLiteral("VELASSET.DBF"), true},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MYFILE(c.name), c.matches) << c.name.toStdString();
}

TEST_F(FileMatchTest, MatchingFileFindsTheExistingSpelling)
{
    // The result carries the spelling found on disk, which matters where the file system tells
    // upper from lower case. No match gives an empty text.
    EXPECT_EQ(matchingFile(dir + QStringLiteral("VelAsset.Dbf")), dir + QStringLiteral("VELASSET.DBF"));
    EXPECT_EQ(matchingFile(dir + QStringLiteral("missing.DBF")), QString());
}

TEST_F(FileMatchTest, MatchesInTheCurrentFolderWithoutAFolderPart)
{
    const QString saved = QDir::currentPath();
    // The current folder belongs to the whole process and has to be put back for later tests. The
    // checks in between use EXPECT, so a failure does not skip that last step.
    QDir::setCurrent(dir);
    EXPECT_TRUE(MYFILE(QStringLiteral("VELASSET.DBF")));
    EXPECT_FALSE(MYFILE(QStringLiteral("OTHER.DBF")));
    QDir::setCurrent(saved);
}

class CopyFileTest : public FileMatchTest {};

// A file that cannot be opened looks the same as an empty one, so the tests compare with content
// that is not empty.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(CopyFileTest, CreatesTheDestinationFolderAndReplacesTheFile)
{
    // Two levels of this path do not exist yet, and the copy has to create both.
    const QString destination = root() + QStringLiteral("new/deeper/COPY.DBF");
    EXPECT_TRUE(COPY_FILE(dir + QStringLiteral("notes.txt"), destination));
    EXPECT_EQ(contentOf(destination), QByteArray("x"));

    QFile source(dir + QStringLiteral("notes.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("newer content");
    // Closing writes the buffered text out; a copy made before that could miss it.
    source.close();
    EXPECT_TRUE(COPY_FILE(dir + QStringLiteral("notes.txt"), destination));
    EXPECT_EQ(contentOf(destination), QByteArray("newer content"));
}

TEST_F(CopyFileTest, FailedCopyIsReportedAndLeavesTheDestinationWhole)
{
    const QString destination = dir + QStringLiteral("VELASSET.DBF");
    // The source is missing, so the existing destination must not have been deleted or emptied
    // before the failure is noticed.
    EXPECT_FALSE(COPY_FILE(dir + QStringLiteral("missing.DBF"), destination));
    EXPECT_EQ(contentOf(destination), QByteArray("x"));
    EXPECT_FALSE(COPY_FILE(dir + QStringLiteral("missing.DBF"), dir + QStringLiteral("NEW.DBF")));
    // Nor may a failed copy leave a new, empty file behind.
    EXPECT_FALSE(MYFILE(dir + QStringLiteral("NEW.DBF")));
}

TEST_F(FileMatchTest, BrowserOpensAnExistingFileThroughTheDesktop)
{
    test::ScriptedUi ui;
    EXPECT_TRUE(BROWSER(dir + QStringLiteral("notes.txt")));
    EXPECT_EQ(ui.openedFiles, QStringList{dir + QStringLiteral("notes.txt")});
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(FileMatchTest, BrowserReportsAMissingFile)
{
    test::ScriptedUi ui;
    ui.answers.push_back(Answer::Ok);
    const QString missing = dir + QStringLiteral("VelmoraUpdater.EXE");
    EXPECT_FALSE(BROWSER(missing));
    EXPECT_TRUE(ui.openedFiles.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    // The path follows the colon directly, without a blank.
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to locate the web page:") + missing);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
}

// The time of day of each click is set too: it must not decide anything.
TEST(DoubleClick, SecondClickWithinFourTenthsOfElapsedTimeIsADoubleClick)
{
    // previous and now set the time of day, whereas elapsedMs moves the monotonic clock. Several
    // rows make the two disagree to show which one decides.
    struct Case {
        QTime previous;
        QTime now;
        qint64 elapsedMs;
        bool doubleClick;
    };
    // The limit lies between 499 milliseconds, still a double click, and 500, no longer one. No
    // elapsed time at all counts as a double click as well.
    const Case cases[] = {
        {QTime(10, 0, 0, 0), QTime(10, 0, 0, 400), 400, true},
        {QTime(10, 0, 0, 0), QTime(10, 0, 0, 499), 499, true},
        {QTime(10, 0, 0, 0), QTime(10, 0, 0, 500), 500, false},
        {QTime(10, 0, 0, 0), QTime(10, 0, 2, 0), 2000, false},
        {QTime(10, 0, 0, 0), QTime(10, 0, 0, 0), 0, true},
        // 15:00 one day, 09:00 the next.
        {QTime(15, 0, 0, 0), QTime(9, 0, 0, 0), 18LL * 3600 * 1000, false},
        // Across midnight: twenty seconds apart, then a real double click.
        {QTime(23, 59, 50, 0), QTime(0, 0, 10, 0), 20'000, false},
        {QTime(23, 59, 59, 900), QTime(0, 0, 0, 200), 300, true},
        // The clock was set back while the program ran.
        {QTime(10, 0, 0, 0), QTime(9, 0, 0, 0), 3000, false},
    };
    for (const Case& c : cases) {
        test::ScriptedUi ui;
        ui.timeValue = c.previous;
        // This call only records the first click. Its result is ignored because it depends on the
        // click stored by an earlier case.
        DBLCLICK();
        ui.timeValue = c.now;
        ui.monotonicValue += c.elapsedMs;
        EXPECT_EQ(DBLCLICK(), c.doubleClick) << c.now.toString("hh:mm:ss.zzz").toStdString();
        EXPECT_EQ(pv().lastclickt, ui.monotonicValue);
    }
}

TEST(DoubleClick, EveryCallCountsAsThePreviousClick)
{
    test::ScriptedUi ui;
    DBLCLICK();
    ui.monotonicValue += 500;
    EXPECT_FALSE(DBLCLICK());
    // The third click comes 900 milliseconds after the first but 400 after the second. It is a
    // double click because a click that was refused still becomes the one to measure from.
    ui.monotonicValue += 400;
    EXPECT_TRUE(DBLCLICK());
}

}  // namespace
}  // namespace velmora
