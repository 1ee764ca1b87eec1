/*
 * Tests one by one the steps by which a register's folder follows its number: working out the new
 * path, deciding whether to offer it, renaming on disk and rewriting the catalogue's rows. The
 * first two work on strings alone and run through tables of cases; the others use real files below
 * the fixture's temporary root. folderForNumber() replaces the number wherever it stands in the
 * path, so folderFollowsNumber() has to be the stricter of the two and decide when such a path
 * makes sense.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "chanproj_fixture.h"
#include "chanproj_location.h"
#include "chanproj_peer_client.h"
#include "table.h"

namespace velmora {
namespace {

struct RenamedFolderCase {
    const char* folder;
    const char* oldNumber;
    const char* newNumber;
    const char* expected;
};

TEST(FolderForNumber, ReplacesEveryExactOccurrenceOfTheOldNumber)
{
    // In the second case the number 1 also occurs in DATA1, so a parent folder changes too and the
    // result may lie in a folder that doesn't exist. The third shows that trailing blanks are
    // dropped from both numbers and that "ab12" is no match for "AB12".
    const RenamedFolderCase cases[] = {
        {"/r/PROG/VELDATA/AB12/", "AB12", "CD34", "/r/PROG/VELDATA/CD34/"},
        {"/r/DATA1/VELDATA/1/", "1", "2", "/r/DATA2/VELDATA/2/"},
        {"/r/ab12/AB12/", "AB12      ", "X9        ", "/r/ab12/X9/"},
        {"/r/AB12-AB12/", "AB12", "CD", "/r/CD-CD/"},
    };
    for (const RenamedFolderCase& c : cases) {
        EXPECT_EQ(folderForNumber(QString::fromUtf8(c.folder), QString::fromUtf8(c.oldNumber),
                                  QString::fromUtf8(c.newNumber)),
                  QString::fromUtf8(c.expected))
            << c.folder;
    }
}

struct FollowsCase {
    const char* folder;
    const char* oldNumber;
    const char* newNumber;
    bool follows;
};

TEST(FolderFollowsNumber, OnlyAFolderNamedAfterTheOldNumberAndNotYetTheNew)
{
    // The first case follows although both numbers carry trailing blanks. A blank number on either
    // side is refused: without an old one there is nothing to look for, and without a new one the
    // folder would lose its name.
    const FollowsCase cases[] = {
        {"/r/VELDATA/AB12/", "AB12      ", "CD34      ", true},
        {"/r/AB/AB12/", "AB12", "AB", false},  // the new number is already in the path
        {"/r/cd/AB12/", "AB12", "CD", false},  // ... in any letter case
        {"/r/VELDATA/FLEET/", "AB12", "CD34", false},  // the folder is not named after the number
        {"/r/VELDATA/ab12/", "AB12", "CD34", false},  // the old number is matched exactly
        {"/r/VELDATA/AB12/", "", "CD34", false},
        {"/r/VELDATA/AB12/", "AB12", "   ", false},
    };
    for (const FollowsCase& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        EXPECT_EQ(folderFollowsNumber(folder, QString::fromUtf8(c.oldNumber), QString::fromUtf8(c.newNumber)),
                  c.follows)
            << c.folder << " " << c.newNumber;
    }
}

class FolderRenameTest : public test::ChanprojTest {};

TEST_F(FolderRenameTest, MovesTheFolderWithItsFiles)
{
    const QString from = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    const QString to = root() + QStringLiteral("VELDATA/CD34/");

    ASSERT_TRUE(renameFolderOnDisk(from, to));

    EXPECT_FALSE(QFileInfo::exists(from));
    // Still the old number: the rename moves the files and doesn't touch what is in them.
    EXPECT_EQ(column(to, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("AB12")});
}

TEST_F(FolderRenameTest, NeverReplacesAnExistingFolderEvenAnEmptyOne)
{
    const QString from = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    // folder() creates the target, unlike the plain path used in the test above. A POSIX rename()
    // may silently replace an empty folder, so refusing one takes a check of its own.
    const QString to = folder(QStringLiteral("VELDATA/CD34"));

    EXPECT_FALSE(renameFolderOnDisk(from, to));

    EXPECT_TRUE(QFileInfo::exists(from + schema::kDatabaseFile));
    EXPECT_TRUE(QDir(to).isEmpty());
}

TEST_F(FolderRenameTest, FailsWhenTheNewFolderHasNoParent)
{
    const QString from = makeRegister(QStringLiteral("DATA1/VELDATA/1"), QStringLiteral("1"));

    // Neither DATA2 nor DATA2/VELDATA exists. Missing parents are not made, and the register must
    // stay complete where it was.
    EXPECT_FALSE(renameFolderOnDisk(from, root() + QStringLiteral("DATA2/VELDATA/2/")));

    EXPECT_TRUE(QFileInfo::exists(from + schema::kDatabaseFile));
}

TEST_F(FolderRenameTest, NamesWithQuotesAndShellCharactersAreJustNames)
{
    // Quotes, a semicolon, $(...) and a closing ".." would each be read differently by a shell. If
    // one were involved, "touch x" would leave a file x in the working directory, which is checked
    // for below.
    const QString from = makeRegister(QStringLiteral("VELDATA/A'B; $(touch x) .."), QStringLiteral("A'B"));
    const QString to = root() + QStringLiteral("VELDATA/C\"D; $(touch x) ../");

    ASSERT_TRUE(renameFolderOnDisk(from, to));

    EXPECT_TRUE(QFileInfo::exists(to + schema::kDatabaseFile));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/x")));
    // Exactly one entry may remain, under the full new name, so the name was neither split nor
    // shortened on the way.
    EXPECT_EQ(QDir(root() + QStringLiteral("VELDATA")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("C\"D; $(touch x) ..")});
}

// These two folders are never created: the catalogue's rows are rewritten as text, so paths alone
// are enough.
class CatalogueFollowTest : public test::ChanprojTest {
protected:
    QString old() const { return root() + QStringLiteral("VELDATA/AB12/"); }
    QString moved() const { return root() + QStringLiteral("VELDATA/CD34/"); }
};

TEST_F(CatalogueFollowTest, RowsInTheOldFolderGetTheSamePlaceInTheNewOne)
{
    // The letters A to F fix the order in which cataloguePaths() returns the rows. C lacks the
    // closing separator but means the same folder, and comes back with one. D begins with the same
    // characters, yet AB123 is a different folder and must stay.
    makeCatalogue({{QStringLiteral("A REGISTER"), old()},
                   {QStringLiteral("B BELOW IT"), old() + QStringLiteral("SUB/")},
                   {QStringLiteral("C WITHOUT SEPARATOR"), old().chopped(1)},
                   {QStringLiteral("D SAME START"), root() + QStringLiteral("VELDATA/AB123/")},
                   {QStringLiteral("E ELSEWHERE"), root() + QStringLiteral("OTHER/")},
                   {QStringLiteral("F EMPTY"), QString()}});

    ASSERT_TRUE(pointCatalogueAtFolder(old(), moved()));

    EXPECT_EQ(cataloguePaths(),
              (QStringList{moved(), moved() + QStringLiteral("SUB/"), moved(),
                           root() + QStringLiteral("VELDATA/AB123/"), root() + QStringLiteral("OTHER/"), QString()}));
}

TEST_F(CatalogueFollowTest, WithoutACatalogueNothingIsWritten)
{
    // The fixture makes the catalogue's folder but no table in it. The call reports false and must
    // not create a catalogue just to have one to change.
    EXPECT_FALSE(pointCatalogueAtFolder(old(), moved()));
    EXPECT_FALSE(QFileInfo::exists(catalogueTablePath()));
}

TEST_F(CatalogueFollowTest, ACatalogueAnotherProcessHasOpenKeepsItsRows)
{
    makeCatalogue({{QStringLiteral("A REGISTER"), old()}});
    test::ChanprojPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.send(QStringLiteral("hold ") + catalogueTablePath()), QStringLiteral("ready"));

    // Rewriting the rows needs the table to itself, so the peer's shared hold is enough to stop
    // it. Reading is still possible beside the peer, which is how the unchanged row is checked.
    EXPECT_FALSE(pointCatalogueAtFolder(old(), moved()));

    EXPECT_EQ(cataloguePaths(), QStringList{old()});
}

}  // namespace
}  // namespace velmora
