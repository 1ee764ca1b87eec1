/*
 * Checks the temporary event table that makeTmpEvent() builds for one vehicle from the register's
 * VELEVENT. The tests add vehicles and events to a register, call made() to build the table and
 * read it back, then compare types, dates, flags or whole records. The rules they hold it to are
 * that the vehicle's live events are copied, sorted by type and latest first, that the first event
 * row alone carries FLAG, and that a vehicle with no events still gets one row. The table is found
 * through pv().tempdir, so a test that moves the folder must do so before calling made().
 */
#include <QFile>
#include <QStringList>

#include "assets_fixture.h"
#include "schema.h"
#include "table_file.h"
#include "tmpevent.h"

namespace velmora {
namespace {

using test::codeOf;
using test::on;

class TmpEventTest : public test::AssetsTest {
protected:
    // Makes TMPEVENT for the vehicle from the register's VELEVENT and
    // returns its rows in tag order.
    static QVector<Record> made(int code)
    {
        // The register is opened for each call, so events added or deleted since the last one are
        // seen. The rows come from the table opened again by openTmpEvent(), not from anything
        // makeTmpEvent() hands back.
        auto velevent = open("VELEVENT");
        makeTmpEvent(codeOf(code), *velevent);
        return openTmpEvent()->rows(tmpEventTable);
    }
    static QString typeAndDate(const Record& row)
    {
        return row.text(QStringLiteral("ETYPE")) + QLatin1Char(' ') +
               row.date(QStringLiteral("EDATE")).toString(QStringLiteral("dd/MM/yyyy"));
    }
    static QStringList typesAndDates(const QVector<Record>& rows)
    {
        QStringList list;
        for (const Record& row : rows)
            list.append(typeAndDate(row));
        return list;
    }
    static QVector<bool> flags(const QVector<Record>& rows)
    {
        QVector<bool> list;
        for (const Record& row : rows)
            list.append(row.logical(QStringLiteral("FLAG")));
        return list;
    }
    // Worked out on each call, so it follows a change of pv().tempdir.
    static QString tmpEventPath() { return tablePath(pv().tempdir, tmpEventTable); }
};

TEST_F(TmpEventTest, VehicleWithoutEventsGetsOneRowHoldingOnlyItsCode)
{
    addVehicle(1, QStringLiteral("AAA111"));
    addVehicle(2, QStringLiteral("BBB222"));
    // The other vehicle's event must not turn up in vehicle 1's table, which would otherwise have
    // a real row to show.
    addEvent(2, "MOT", "01/02/2024", {{QStringLiteral("COST"), 45.5}});

    const QVector<Record> rows = made(1);

    ASSERT_EQ(rows.size(), 1);
    const Record& row = rows.front();
    EXPECT_EQ(row.text(QStringLiteral("ASSETNO")), codeOf(1));
    EXPECT_FALSE(row.logical(QStringLiteral("FLAG")));
    // A blank record of the same table gives the expected value for each remaining field, whatever
    // its type, so the test needs no list of fields.
    const Record blank = openTmpEvent()->blankRecord();
    for (const FieldDef& field : row.fields()) {
        if (field.name != QLatin1String("ASSETNO")) {
            EXPECT_EQ(row.value(field.name), blank.value(field.name)) << field.name.toStdString();
        }
    }
}

// The expected type order, TAX, SRV, MOT, INS, INC, runs backwards through the alphabet, as latest
// first runs backwards through the dates. One descending order on type and then date can therefore
// give both.
TEST_F(TmpEventTest, TypesComeTaxServiceMotInsuranceIncidentEachLatestFirst)
{
    addVehicle(1, QStringLiteral("AAA111"));
    // Stored in no particular order, some flagged in the register.
    addEvent(1, "MOT", "10/05/2023");
    addEvent(1, "INC", "03/03/2022");
    addEvent(1, "TAX", "01/01/2023", {{QStringLiteral("FLAG"), true}});
    addEvent(1, "SRV", "20/06/2024");
    addEvent(1, "INS", "01/09/2023");
    addEvent(1, "MOT", "10/05/2024", {{QStringLiteral("FLAG"), true}});
    addEvent(1, "TAX", "01/07/2024");
    addEvent(1, "SRV", "20/06/2023");
    addEvent(1, "INC", "15/11/2024");
    addEvent(1, "INS", "01/09/2024");

    const QVector<Record> rows = made(1);

    EXPECT_EQ(typesAndDates(rows),
              (QStringList{"TAX 01/07/2024", "TAX 01/01/2023", "SRV 20/06/2024", "SRV 20/06/2023", "MOT 10/05/2024",
                           "MOT 10/05/2023", "INS 01/09/2024", "INS 01/09/2023", "INC 15/11/2024", "INC 03/03/2022"}));
    QVector<bool> expected(rows.size(), false);
    // The register has FLAG set on TAX 01/01/2023 and MOT 10/05/2024, and neither may keep it. The
    // first row, TAX 01/07/2024, was not flagged there and has to be flagged here.
    expected[0] = true;
    EXPECT_EQ(flags(rows), expected);
}

TEST_F(TmpEventTest, OneEventIsTheFlaggedRow)
{
    addVehicle(1, QStringLiteral("AAA111"));
    // FLAG is stored as false on purpose, so the true expected below can't have been copied. The
    // single row of a vehicle without events, by contrast, stays unflagged.
    addEvent(1, "INC", "03/03/2022", {{QStringLiteral("FLAG"), false}});

    const QVector<Record> rows = made(1);

    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(typeAndDate(rows.front()), QStringLiteral("INC 03/03/2022"));
    EXPECT_TRUE(rows.front().logical(QStringLiteral("FLAG")));
}

// Comparing only the last two digits of the year would put 2099 and 1990 ahead of 2150 and 2100,
// so the century has to count in the order.
TEST_F(TmpEventTest, DatesBeyond2099StillListLatestFirst)
{
    addVehicle(1, QStringLiteral("AAA111"));
    addEvent(1, "MOT", "31/12/2099");
    addEvent(1, "MOT", "01/01/2150");
    addEvent(1, "MOT", "02/01/2100");
    addEvent(1, "MOT", "01/01/1990");

    EXPECT_EQ(typesAndDates(made(1)),
              (QStringList{"MOT 01/01/2150", "MOT 02/01/2100", "MOT 31/12/2099", "MOT 01/01/1990"}));
}

TEST_F(TmpEventTest, EveryFieldIsCopiedButTheFlag)
{
    addVehicle(1, QStringLiteral("AAA111"));
    // The length is given outright, and the first byte is not ASCII, so a picture treated as text
    // on the way would not come back the same.
    const QByteArray photo("\x89PNG not really", 15);
    const qint64 recno = addEvent(1, "SRV", "20/06/2024",
                                  {{QStringLiteral("COST"), 123.45},
                                   {QStringLiteral("MILEAGE"), 40125},
                                   {QStringLiteral("RENEWAL"), on("20/12/2024")},
                                   {QStringLiteral("COMMENTS"), QStringLiteral("Brakes\nand tyres")},
                                   {QStringLiteral("PHOTO"), photo},
                                   {QStringLiteral("NXTMILEAGE"), 48000},
                                   {QStringLiteral("FLAG"), true}});
    // An older event, flagged in the register as well, makes a second row whose FLAG has to be
    // cleared.
    addEvent(1, "SRV", "20/06/2023", {{QStringLiteral("FLAG"), true}});
    const Record original = stored("VELEVENT", recno);

    const QVector<Record> rows = made(1);

    ASSERT_EQ(rows.size(), 2);
    // The fields come from the schema, so one added to VELEVENT later is checked here with no
    // change to the test. Comparing the counts first catches a field that the copy lacks or has in
    // excess.
    const QVector<FieldDef> fields = schema::registerTable(QStringLiteral("VELEVENT")).def().fields;
    ASSERT_EQ(rows.front().fields().size(), fields.size());
    for (const FieldDef& field : fields) {
        if (field.name != QLatin1String("FLAG")) {
            EXPECT_EQ(rows.front().value(field.name), original.value(field.name)) << field.name.toStdString();
        }
    }
    EXPECT_EQ(rows.front().bytes(QStringLiteral("PHOTO")), photo);
    EXPECT_EQ(flags(rows), (QVector<bool>{true, false}));
}

TEST_F(TmpEventTest, OnlyTheVehiclesLiveEventsAreCopied)
{
    addVehicle(1, QStringLiteral("AAA111"));
    // The number 11 both begins and ends with 1, so a match on part of the code would bring its
    // MOT into vehicle 1's table.
    addVehicle(11, QStringLiteral("KKK111"));
    addVehicle(2, QStringLiteral("BBB222"));
    addEvent(11, "MOT", "01/02/2024");
    addEvent(2, "TAX", "01/02/2024");
    addEvent(1, "MOT", "01/03/2024");
    // If the deleted event were copied it would be listed first, as TAX comes ahead of MOT.
    const qint64 gone = addEvent(1, "TAX", "01/03/2024");
    {
        // The block closes this opening of VELEVENT before made() opens its own.
        auto velevent = open("VELEVENT");
        ASSERT_TRUE(velevent->goRecord(gone));
        velevent->deleteRecord();
    }

    const QVector<Record> rows = made(1);

    EXPECT_EQ(typesAndDates(rows), QStringList{"MOT 01/03/2024"});
    for (const Record& row : rows)
        EXPECT_EQ(row.text(QStringLiteral("ASSETNO")), codeOf(1));
}

TEST_F(TmpEventTest, ASecondRunReplacesTheEarlierTable)
{
    addVehicle(1, QStringLiteral("AAA111"));
    addVehicle(2, QStringLiteral("BBB222"));
    addEvent(1, "MOT", "01/03/2024");
    addEvent(1, "TAX", "01/03/2024");
    addEvent(2, "INS", "05/05/2025");

    // The larger table comes first: with two rows for vehicle 1 and then one for vehicle 2, a row
    // left from the earlier run would show in the count.
    ASSERT_EQ(made(1).size(), 2);
    const QVector<Record> second = made(2);
    EXPECT_EQ(typesAndDates(second), QStringList{"INS 05/05/2025"});
    EXPECT_EQ(flags(second), QVector<bool>{true});

    EXPECT_EQ(made(1).size(), 2);
    // Vehicle 3 was never added to the register, yet it gets its one row with the code, just as a
    // vehicle without events does.
    const QVector<Record> withoutEvents = made(3);
    ASSERT_EQ(withoutEvents.size(), 1);
    EXPECT_EQ(withoutEvents.front().text(QStringLiteral("ASSETNO")), codeOf(3));
}

TEST_F(TmpEventTest, ReplacesAFileOfAnotherStructureLeftFromBefore)
{
    // Leaves a table under the same name with one unrelated field and one row, so the old file can
    // be neither reused nor added to.
    createTableFile(tmpEventPath(), {tmpEventTable, {{QStringLiteral("OTHER"), FieldType::Character, 5}}, {}})
        ->append();
    addVehicle(1, QStringLiteral("AAA111"));
    addEvent(1, "MOT", "01/03/2024");

    const QVector<Record> rows = made(1);

    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().fields().size(), schema::registerTable(QStringLiteral("VELEVENT")).def().fields.size());
    const QVector<TagDef> tags = openTmpEvent()->tags();
    // made() reads its rows through a tag named after the table, and latest first depends on that
    // tag being descending.
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.front().name, tmpEventTable);
    EXPECT_TRUE(tags.front().descending);
}

TEST_F(TmpEventTest, IsClosedOnceMade)
{
    addVehicle(1, QStringLiteral("AAA111"));
    made(1);
    // An exclusive opening fails while another holds the file, so this shows that neither
    // makeTmpEvent() nor the reading in made() has kept it open.
    EXPECT_NO_THROW(openTableFile(tmpEventPath(), OpenMode::Exclusive));
}

TEST_F(TmpEventTest, TempFolderIsMadeWhenMissing)
{
    // The path names a folder "new" inside "elsewhere" that the test does not create, so
    // makeTmpEvent() has to make it before it can write the table.
    pv().tempdir = folder(QStringLiteral("elsewhere")) + QStringLiteral("new/");
    addVehicle(1, QStringLiteral("AAA111"));
    EXPECT_EQ(made(1).size(), 1);
    EXPECT_TRUE(QFile::exists(tmpEventPath()));
}

}  // namespace
}  // namespace velmora
