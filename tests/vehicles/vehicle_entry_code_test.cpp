/*
 * Checks that GETNEXTASSETNO gives the highest live code plus one, padded with blanks on the left
 * to ten characters. The tests append vehicles through the fixture, then pass in a table they
 * opened and compare the returned text. One also checks that the table's order and position
 * survive the call.
 */
#include <gtest/gtest.h>

#include "getnextassetno.h"
#include "vehicle_entry_fixture.h"

namespace velmora {
namespace {

using VehicleCodeTest = test::VehicleEntryTest;

TEST_F(VehicleCodeTest, FirstVehicleOfAnEmptyRegisterIsNineBlanksAndOne)
{
    auto table = vehicles();
    EXPECT_EQ(GETNEXTASSETNO(*table), QStringLiteral("         1"));
}

TEST_F(VehicleCodeTest, NextCodeFollowsTheHighestInCodeOrderNotRecordOrder)
{
    addVehicle({{"CODE", vehicleCodeText(10)}, {"REGNO", "B"}});
    addVehicle({{"CODE", vehicleCodeText(9)}, {"REGNO", "A"}});
    addVehicle({{"CODE", vehicleCodeText(2)}, {"REGNO", "C"}});
    auto table = vehicles();
    // The highest code, 10, is in the first record, so taking the last record's 2 would give 3.
    EXPECT_EQ(GETNEXTASSETNO(*table), QStringLiteral("        11"));
}

TEST_F(VehicleCodeTest, DeletedHighestCodeIsGivenAgain)
{
    addVehicle({{"CODE", vehicleCodeText(1)}});
    const qint64 second = addVehicle({{"CODE", vehicleCodeText(2)}});
    auto table = vehicles();
    ASSERT_TRUE(table->goRecord(second));
    table->deleteRecord();
    EXPECT_EQ(GETNEXTASSETNO(*table), vehicleCodeText(2));
}

TEST_F(VehicleCodeTest, LeavesOrderAndCurrentRecordAsFound)
{
    addVehicle({{"CODE", vehicleCodeText(1)}, {"REGNO", "ZZ1"}});
    const qint64 middle = addVehicle({{"CODE", vehicleCodeText(2)}, {"REGNO", "MM1"}});
    addVehicle({{"CODE", vehicleCodeText(3)}, {"REGNO", "AA1"}});
    auto table = vehicles();
    table->setOrder(QStringLiteral("VELASS3"));
    ASSERT_TRUE(table->goRecord(middle));

    EXPECT_EQ(GETNEXTASSETNO(*table), vehicleCodeText(4));
    EXPECT_EQ(table->order(), QStringLiteral("VELASS3"));
    EXPECT_EQ(table->recno(), middle);
    table->skip();
    // By registration the order is AA1, MM1, ZZ1, so the step from MM1 reaches ZZ1. In code order
    // it would reach AA1.
    EXPECT_EQ(trimRight(table->record().text(QStringLiteral("REGNO"))), QStringLiteral("ZZ1"));

    table->goBottom();
    table->skip();
    ASSERT_TRUE(table->eof());
    GETNEXTASSETNO(*table);
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->order(), QStringLiteral("VELASS3"));
}

}  // namespace
}  // namespace velmora
