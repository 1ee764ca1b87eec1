// Locations of tables and their written form.

#include <gtest/gtest.h>

#include "qt_print.h"
#include "table_location.h"

namespace velmora::test {
namespace {

// Checks that a table location, either a folder or a server, compares by value and survives being
// written as text and read back. Folder paths are brought to one form ending in a separator, so
// two spellings of a folder are equal, while a location without a folder stays empty.
TEST(TableLocationTest, aFolderEndsInASeparatorAndNoFolderIsEmpty)
{
    EXPECT_EQ(TableLocation::folder(QStringLiteral("/data/fleet")).folderPath(), QStringLiteral("/data/fleet/"));
    EXPECT_EQ(TableLocation::folder(QStringLiteral("/data/fleet/")),
              TableLocation::folder(QStringLiteral("/data/fleet")));
    EXPECT_TRUE(TableLocation().isEmpty());
    // An empty path gets no separator, since "/" would name the root folder.
    EXPECT_TRUE(TableLocation::folder(QString()).isEmpty());
    EXPECT_FALSE(TableLocation::server(QStringLiteral("postgresql:///fleet"), QStringLiteral("depot")).isEmpty());
}

TEST(TableLocationTest, theWrittenFormGivesTheSameLocationBack)
{
    // The samples hold characters a written form could trip over: a # inside a folder name, and
    // server addresses with their own ?, = and @.
    const TableLocation locations[] = {
        TableLocation::folder(QStringLiteral("/data/fleet")),
        TableLocation::folder(QStringLiteral("/data/with#mark")),
        TableLocation::server(QStringLiteral("postgresql://user@host:5432/fleet?sslmode=require"),
                              QStringLiteral("depot_north")),
        TableLocation::server(QStringLiteral("postgres:///fleet?host=/run/pg"), QStringLiteral("r1")),
    };
    for (const TableLocation& location : locations) {
        SCOPED_TRACE(location.toString().toStdString());
        const TableLocation back = TableLocation::fromString(location.toString());
        EXPECT_EQ(back, location);
        EXPECT_EQ(back.kind(), location.kind());
    }
    EXPECT_EQ(TableLocation::fromString(QStringLiteral("/data/fleet")).kind(), TableLocation::Kind::Folder);
}

}  // namespace
}  // namespace velmora::test
