/*
 * Looks up register tables by name and checks the table, tag and field names and the tag
 * expressions they carry. The first test uses literals throughout; the others go through the
 * schema constants.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "qt_print.h"
#include "schema.h"

namespace velmora {
namespace {

// The names as the register's files store them, spelt out on purpose.
TEST(RegisterSchema, TablesAndTagsCarryTheStoredNames)
{
    const schema::RegisterTable& events = schema::registerTable(QStringLiteral("VELEVENT"));
    EXPECT_EQ(events.name, QStringLiteral("VELEVENT"));
    ASSERT_EQ(events.tags.size(), 1);
    EXPECT_EQ(events.tags.front().name, QStringLiteral("VELEVNT1"));
    // The index also fixes the position: EDATE is the second field.
    EXPECT_EQ(events.fields.at(1).def.name, QStringLiteral("EDATE"));
}

TEST(RegisterSchema, FindsATagOfItsTableByName)
{
    const schema::RegisterTable& events = schema::registerTable(schema::table::VELEVENT);
    EXPECT_EQ(events.tagNamed(schema::tag::VELEVNT1).expression, QStringLiteral("ASSETNO || ETYPE || dtos(EDATE)"));

    const schema::RegisterTable& users = schema::registerTable(schema::table::VELUSER);
    EXPECT_EQ(users.tagNamed(schema::tag::VELUSER2).expression, QStringLiteral("NAMEREF || dtos(STARTDT)"));
}

TEST(RegisterSchema, RefusesATagOfAnotherTable)
{
    const schema::RegisterTable& events = schema::registerTable(schema::table::VELEVENT);
    // tagNamed() searches its own table's tags alone, and it throws rather than return an empty
    // tag.
    EXPECT_THROW(events.tagNamed(schema::tag::VELUSER1), std::out_of_range);
    EXPECT_THROW(events.tagNamed(QString()), std::out_of_range);
}

}  // namespace
}  // namespace velmora
