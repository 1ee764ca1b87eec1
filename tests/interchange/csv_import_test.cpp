/*
 * Imports vehicles and events from CSV and looks at what reaches the register. The way is the same
 * throughout: readCsv splits the text, matchHeader ties headings to fields, a check sorts the rows
 * into accepted and refused, and a write stores the accepted ones. Check and write are separate
 * steps, and two tests change the register between them to see that a failed write leaves nothing
 * behind. Most files are written by Python's csv module, while the last test feeds the program's
 * own export back into an empty register.
 */
#include <gmock/gmock.h>

#include "csv_export.h"
#include "csv_import.h"
#include "interchange_fixture.h"
#include "roll_up.h"
#include "text_helpers.h"

namespace velmora {
namespace {

using namespace schema::field;
using schema::table::VELASSET;
using schema::table::VELEVENT;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Right-aligned in ten characters like the codes in the register, since the tests compare and seek
// codes with their padding.
QString code(int number) { return QStringLiteral("%1").arg(number, 10); }

class CsvImportTest : public test::InterchangeTest {
protected:
    // The file as Python's csv module writes it, read as the import reads it.
    CsvTable pythonFile(const QVector<QStringList>& records, const test::PythonDialect& dialect = {"comma"})
    {
        // The same file is written over on each call. It is read whole before the function
        // returns, so an earlier CsvTable is not affected.
        const QString path = root() + QStringLiteral("import.csv");
        test::writeByPython(path, records, dialect);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return readCsv(file.readAll());
    }

    // Only checks: nothing is stored, so a test can look at the result or change the register
    // before it writes.
    ImportCheck checkVehicles(const CsvTable& file)
    {
        const auto velasset = table(VELASSET);
        return checkVehicleRows(file, matchHeader(CsvImportKind::Vehicles, file.header), *velasset);
    }

    ImportCheck checkEvents(const CsvTable& file)
    {
        const auto velasset = table(VELASSET);
        const auto velevent = table(VELEVENT);
        // The events need both tables: the vehicles to turn a Reg. No. into a code, the stored
        // events to find duplicates.
        return checkEventRows(file, matchHeader(CsvImportKind::Events, file.header), *velasset, *velevent);
    }

    int importVehicles(const CsvTable& file)
    {
        const auto velasset = table(VELASSET);
        // Refused rows are left out without a word here. Callers compare the returned count with
        // the number of rows they gave, so that a refusal does not go unnoticed.
        return writeVehicles(*velasset, checkVehicles(file));
    }

    int importEvents(const CsvTable& file)
    {
        const auto velasset = table(VELASSET);
        const auto velevent = table(VELEVENT);
        return writeEvents(*velasset, *velevent,
                           checkEventRows(file, matchHeader(CsvImportKind::Events, file.header), *velasset, *velevent));
    }

    // Fills the fields that an imported vehicle must have too; the other fields stay unset, among
    // them the next dates that the roll-up fills.
    void addVehicle(int number, const QString& regno, const QDate& firstRegistered = QDate(2020, 5, 1))
    {
        add(VELASSET, {{CODE, code(number)},
                       {REGNO, regno},
                       {MANUFACT, "FORD"},
                       {MODEL, "FIESTA"},
                       {POWERTYPE, "PETROL"},
                       {CARTYPE, "CAR"},
                       {FIRSTREG, firstRegistered}});
    }

    // One text for each refused row, with its number. The header counts as row 1, so the first row
    // of data is row 2.
    static QStringList reasons(const ImportCheck& check)
    {
        QStringList list;
        for (const RefusedRow& row : check.refused)
            list << QStringLiteral("%1: %2").arg(row.row).arg(row.reason);
        return list;
    }
};

// Captions as a user would type them. Other tests head their columns with field names such as
// REGNO, so both ways of naming a column are covered.
const QStringList vehicleHeader{"Reg No.",      "Manufacturer",     "Model",   "Power Type",
                                "Vehicle Type", "First Registered", "Mileage", "Comments"};

// A spreadsheet's vehicles in every dialect spreadsheets write: headings
// matched by caption, texts trimmed and in capitals as the entry boxes
// keep them, quoted commas and line breaks kept, codes given in order.
TEST_F(CsvImportTest, VehiclesFromSpreadsheetDialectsAreStoredWithNewCodes)
{
    const QVector<test::PythonDialect> dialects{
        {"comma, CRLF"},
        {"semicolon", "utf-8", ";"},
        {"byte-order mark, every field quoted", "utf-8-sig", ",", "\r\n", true},
        {"byte-order mark and semicolon, line feeds", "utf-8-sig", ";", "\n"},
    };
    for (const test::PythonDialect& dialect : dialects) {
        SCOPED_TRACE(dialect.name);
        // Each dialect gets a register of its own. In a shared one the second round would be
        // refused for Reg. Nos. that exist already, and the codes would not start at 1 again.
        makeRegister(register_.place(folder(QString::fromLatin1(dialect.name))));
        // Where the semicolon separates fields, the point groups thousands: 12.345 there and
        // 12,345 in a comma file are both 12345.
        const bool semicolons = dialect.delimiter[0] == ';';
        const CsvTable file = pythonFile({vehicleHeader,
                                          {" ab12 cde ", "Ford", "Focus, 1.6", "Petrol", "Car", "2021-03-15",
                                           semicolons ? "12.345" : "12,345", "bought at auction\nfrom \"Smith; Co\""},
                                          {"šk01 oda", "Škoda", "Octavia", "Diesel", "Van", "15/03/2019", "0", ""}},
                                         dialect);
        EXPECT_EQ(importVehicles(file), 2);
        const QVector<Record> vehicles = table(VELASSET)->rows(schema::tag::VELASS1);
        ASSERT_EQ(vehicles.size(), 2);
        // The register was empty, so the first row of the file gets code 1 and the second code 2.
        EXPECT_EQ(vehicles[0].text(CODE), code(1));
        EXPECT_EQ(trimRight(vehicles[0].text(REGNO)), QStringLiteral("AB12 CDE"));
        EXPECT_EQ(trimRight(vehicles[0].text(MANUFACT)), QStringLiteral("FORD"));
        EXPECT_EQ(trimRight(vehicles[0].text(MODEL)), QStringLiteral("FOCUS, 1.6"));
        EXPECT_EQ(vehicles[0].date(FIRSTREG), QDate(2021, 3, 15));
        EXPECT_EQ(vehicles[0].number(MILEAGE), 12345);
        // Comments keep their small letters, unlike the maker and the model above.
        EXPECT_EQ(vehicles[0].text(COMMENTS), QStringLiteral("bought at auction\nfrom \"Smith; Co\""));
        EXPECT_EQ(vehicles[1].text(CODE), code(2));
        EXPECT_EQ(trimRight(vehicles[1].text(REGNO)), QStringLiteral("ŠK01 ODA"));
        // 15/03/2019 is read with the day first, beside the ISO date of the other row.
        EXPECT_EQ(vehicles[1].date(FIRSTREG), QDate(2019, 3, 15));
    }
}

TEST_F(CsvImportTest, DatesAreReadInTheRegistersOrder)
{
    // Set before the file is checked, as that is when dates are read. With the month first,
    // 03/15/2019 is 15 March; with the day first it would be no date, as there is no month 15. The
    // ISO date in ACQUIRED is read as 1 April all the same.
    pv().americanDates = true;
    const CsvTable file = pythonFile({{"REGNO", "MANUFACT", "MODEL", "POWERTYPE", "CARTYPE", "FIRSTREG", "ACQUIRED"},
                                      {"AB1", "FORD", "KA", "PETROL", "CAR", "03/15/2019", "2019-04-01"}});
    EXPECT_EQ(importVehicles(file), 1);
    const Record vehicle = table(VELASSET)->rows().front();
    EXPECT_EQ(vehicle.date(FIRSTREG), QDate(2019, 3, 15));
    EXPECT_EQ(vehicle.date(ACQUIRED), QDate(2019, 4, 1));
}

TEST_F(CsvImportTest, VehicleRowsAreRefusedByTheRulesOfAddVehicle)
{
    // Takes the Reg. No. that row 4 asks for in small letters.
    addVehicle(1, "IN REG");
    // The first row is complete and the others each break one rule. Row 5 repeats row 2 in other
    // letters, so the file is also checked against itself. A model of one space counts as empty,
    // 29 February 2021 and 31 April do not exist, and the maker on row 15 has 36 characters where
    // 30 fit.
    const CsvTable file = pythonFile({
        vehicleHeader,
        {"OK1", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "10", ""},
        {"", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "10", ""},
        {"in reg", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "10", ""},
        {"ok1", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "10", ""},
        {"NOMAKER", "", "KA", "PETROL", "CAR", "2020-01-01", "10", ""},
        {"NOMODEL", "FORD", " ", "PETROL", "CAR", "2020-01-01", "10", ""},
        {"NOPOWER", "FORD", "KA", "", "CAR", "2020-01-01", "10", ""},
        {"NOTYPE", "FORD", "KA", "PETROL", "", "2020-01-01", "10", ""},
        {"NOFIRST", "FORD", "KA", "PETROL", "CAR", "", "10", ""},
        {"BADDATE", "FORD", "KA", "PETROL", "CAR", "2021-02-29", "10", ""},
        {"BADDAY", "FORD", "KA", "PETROL", "CAR", "31/04/2021", "10", ""},
        {"WIDE", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "1000000000000", ""},
        {"NOTNUM", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "ten", ""},
        {"LONGMAKER", "FORD MOTOR COMPANY OF DAGENHAM ESSEX", "KA", "PETROL", "CAR", "2020-01-01", "1", ""},
        {"EXTRA", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "1", "", "surplus"},
    });
    const ImportCheck check = checkVehicles(file);
    // Fatal, since the next line takes the first accepted row.
    ASSERT_EQ(check.accepted.size(), 1);
    EXPECT_EQ(check.accepted[0].row, 2);
    // ElementsAre wants the whole list in this order: one reason for each refused row, in the
    // order of the file.
    EXPECT_THAT(
        reasons(check),
        ElementsAre("3: You must complete the Reg. No. to add a vehicle",
                    "4: A vehicle with that Reg. No. already exists.", "5: The Reg. No. is also on row 2",
                    "6: You must complete the 'Manufacturer'", "7: You must complete the 'Model'",
                    "8: You must complete the 'Power Type'", "9: You must complete the 'Vehicle Type'",
                    "10: You must complete 'First Registered'", "11: The 'First Registered' is not a date: 2021-02-29",
                    "12: The 'First Registered' is not a date: 31/04/2021", "13: The 'Mileage' is too large",
                    "14: The 'Mileage' is not a number: ten", "15: The 'Manufacturer' is longer than 30 characters",
                    "16: The row has more fields than the header row"));
}

// Some headings differ from the captions used in the reasons: a column headed Cost is called
// 'Total Cost' when a row is refused, and Next Mileage 'Next Service at Mileage'.
const QStringList eventHeader{"Reg No.", "Type", "Date", "Renewal Date", "Mileage", "Next Mileage", "Cost", "Notes"};

TEST_F(CsvImportTest, EventsAreStoredAndEveryVehicleReceivingThemIsRolledUp)
{
    addVehicle(1, "AB1");
    addVehicle(2, "CD2");
    // Gets no event from the file, to show that the import leaves other vehicles alone.
    addVehicle(3, "EF3");
    // The Reg. No. and the type may be in small letters, numbers may be grouped, and an incident
    // needs no renewal date, mileage or cost.
    const CsvTable file =
        pythonFile({eventHeader,
                    {"ab1", "mot", "2024-03-01", "2025-03-01", "50,000", "0", "54.85", "pass"},
                    {"CD2", "SRV", "01/06/2024", "2025-06-01", "20000", "30000", "1,234.50", "oil, filters\nbrakes"},
                    {"AB1", "INC", "2024-04-02", "", "", "", "", ""}});
    EXPECT_EQ(importEvents(file), 3);
    // Read in the order of the tag, not of the file: the incident on the last row comes first,
    // before the MOT of the same vehicle, and the service of vehicle 2 is last.
    const QVector<Record> events = table(VELEVENT)->rows(schema::tag::VELEVNT1);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].text(ASSETNO), code(1));
    EXPECT_EQ(trimRight(events[0].text(ETYPE)), QStringLiteral("INC"));
    EXPECT_EQ(events[1].text(ASSETNO), code(1));
    EXPECT_EQ(trimRight(events[1].text(ETYPE)), QStringLiteral("MOT"));
    EXPECT_EQ(events[1].date(RENEWAL), QDate(2025, 3, 1));
    EXPECT_EQ(events[1].number(MILEAGE), 50000);
    EXPECT_EQ(events[1].number(COST), 54.85);
    EXPECT_EQ(events[2].text(ASSETNO), code(2));
    EXPECT_EQ(events[2].number(NXTMILEAGE), 30000);
    EXPECT_EQ(events[2].number(COST), 1234.5);
    EXPECT_EQ(events[2].text(COMMENTS), QStringLiteral("oil, filters\nbrakes"));

    const QVector<Record> vehicles = table(VELASSET)->rows(schema::tag::VELASS1);
    // The roll-up carries the renewal date of an event to the matching date of its vehicle: the
    // MOT's to NEXTMOT, the service's to NEXTSRV together with its next mileage.
    EXPECT_EQ(vehicles[0].date(NEXTMOT), QDate(2025, 3, 1));
    EXPECT_EQ(vehicles[1].date(NEXTSRV), QDate(2025, 6, 1));
    EXPECT_EQ(vehicles[1].number(NXTMILEAGE), 30000);
    EXPECT_TRUE(vehicles[2].date(NEXTMOT).isNull());  // received nothing: not rolled up
}

TEST_F(CsvImportTest, NumbersAreReadAsTheFilesSeparatorSuggests)
{
    addVehicle(1, "AB1");
    struct Case {
        const char* delimiter;
        QString text;
        double cost;
    };
    // In a comma file the point is the decimal sign and the comma groups; in a semicolon file it
    // is the other way round. There 12.345 is 12345, because three digits follow the point, but
    // 54.85 stays 54.85, as two digits cannot be a group of thousands. Spaces group as well, and
    // an empty cell is 0.
    const QVector<Case> cases{
        {",", "1,234.50", 1234.5}, {",", "54.85", 54.85}, {",", " 1 234 ", 1234}, {";", "1.234,50", 1234.5},
        {";", "54,85", 54.85},     {";", "54.85", 54.85}, {";", "12.345", 12345}, {";", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " separated by " + c.delimiter);
        // The file has just these four columns, so the others may be left out of an event file
        // altogether. The writer quotes a cost that contains the separator.
        const CsvTable file = pythonFile({{"REGNO", "ETYPE", "EDATE", "COST"}, {"AB1", "INC", "2024-01-01", c.text}},
                                         {"dialect", "utf-8", c.delimiter});
        // Checked but not written, so the same vehicle, type and date can come back in each case
        // without being a duplicate.
        const ImportCheck check = checkEvents(file);
        ASSERT_EQ(check.accepted.size(), 1) << reasons(check).join(u'|').toStdString();
        // Compared exactly: the number read must be the same double that the compiler makes of the
        // literal.
        EXPECT_EQ(check.accepted[0].record.number(COST), c.cost);
    }
}

TEST_F(CsvImportTest, EventRowsAreRefusedByTheRulesOfTheEventScreens)
{
    addVehicle(1, "AB1");
    // The stored MOT that row 7 repeats. Row 2 has its vehicle and date too but is a TAX, and is
    // accepted: an event is a duplicate only if the type is the same as well.
    add(VELEVENT, {{ASSETNO, code(1)}, {ETYPE, "MOT"}, {EDATE, QDate(2024, 3, 1)}, {RENEWAL, QDate(2025, 3, 1)}});
    // Row 2 is the one good row. Row 8 repeats its vehicle, type and date with another renewal
    // date and is refused, so the renewal date does not make an event a new one. Rows 14 and 15
    // are incidents, which need no renewal date, so the cost is the only thing left to refuse them
    // for.
    const CsvTable file = pythonFile({
        eventHeader,
        {"AB1", "TAX", "2024-03-01", "2024-09-01", "", "", "", ""},
        {"", "TAX", "2024-03-02", "2024-09-01", "", "", "", ""},
        {"ZZ9", "TAX", "2024-03-02", "2024-09-01", "", "", "", ""},
        {"AB1", "", "2024-03-02", "2024-09-01", "", "", "", ""},
        {"AB1", "OIL", "2024-03-02", "2024-09-01", "", "", "", ""},
        {"AB1", "MOT", "2024-03-01", "2025-03-01", "", "", "", ""},
        {"AB1", "TAX", "2024-03-01", "2025-03-01", "", "", "", ""},
        {"AB1", "INS", "", "2025-03-01", "", "", "", ""},
        {"AB1", "INS", "2024-03-05", "", "", "", "", ""},
        {"AB1", "INS", "2023-02-29", "2024-02-28", "", "", "", ""},
        {"AB1", "SRV", "2024-03-06", "2025-03-06", "1000000000", "", "", ""},
        {"AB1", "SRV", "2024-03-07", "2025-03-07", "", "1000000000", "", ""},
        {"AB1", "INC", "2024-03-08", "", "", "", "10000000", ""},
        {"AB1", "INC", "2024-03-09", "", "", "", "-5", ""},
    });
    const ImportCheck check = checkEvents(file);
    ASSERT_EQ(check.accepted.size(), 1);
    EXPECT_EQ(check.accepted[0].row, 2);
    // A negative cost is reported as not being a number, not as too small.
    EXPECT_THAT(reasons(check),
                ElementsAre("3: You must complete the Reg. No.", "4: No vehicle has the Reg. No. ZZ9",
                            "5: You must complete the 'Type'",
                            "6: 'OIL' is not a type of event: MOT, TAX, INS, SRV or INC",
                            "7: An MOT on that date already exists",
                            "8: A TAX renewal on that date already exists on row 2", "9: You must complete the 'Date'",
                            "10: You must complete the 'Renewal Date'", "11: The 'Date' is not a date: 2023-02-29",
                            "12: The 'Mileage' is too large", "13: The 'Next Service at Mileage' is too large",
                            "14: The 'Total Cost' is too large", "15: The 'Total Cost' is not a number: -5"));
}

TEST_F(CsvImportTest, AVehicleTakenMeanwhileFailsTheWholeWrite)
{
    const CsvTable file = pythonFile({vehicleHeader,
                                      {"FIRST", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "1", ""},
                                      {"SECOND", "FORD", "KA", "PETROL", "CAR", "2020-01-01", "1", ""}});
    // Both rows pass here. The result is kept and used below, although the register has changed by
    // then.
    const ImportCheck check = checkVehicles(file);
    ASSERT_EQ(check.accepted.size(), 2);
    addVehicle(1, "SECOND");  // another workstation, between the check and the write
    const auto velasset = table(VELASSET);
    // Caught by hand and not with EXPECT_THROW, because the reason is compared too. It names the
    // row of the file, 3, which the accepted row has carried along from the check.
    try {
        writeVehicles(*velasset, check);
        ADD_FAILURE() << "the write went through";
    } catch (const ImportError& error) {
        EXPECT_EQ(error.reason(), QStringLiteral("Row 3: A vehicle with that Reg. No. already exists."));
    }
    // FIRST stands before SECOND in the file and was free, yet it must not be stored: a write
    // takes all of the accepted rows or none. The one vehicle left is the one added in between.
    const QVector<Record> vehicles = table(VELASSET)->rows();
    ASSERT_EQ(vehicles.size(), 1);
    EXPECT_EQ(trimRight(vehicles[0].text(REGNO)), QStringLiteral("SECOND"));
}

TEST_F(CsvImportTest, AFailureDuringTheRollUpLeavesNoEventAndNoNextDate)
{
    addVehicle(1, "AB1");
    addVehicle(2, "CD2");
    const CsvTable file = pythonFile({eventHeader,
                                      {"AB1", "MOT", "2024-03-01", "2025-03-01", "", "", "", ""},
                                      {"CD2", "MOT", "2024-03-01", "2025-03-01", "", "", "", ""}});
    // The same two tables serve the check, the deletion and the write, so the write works on the
    // register as the deletion left it.
    const auto velasset = table(VELASSET);
    const auto velevent = table(VELEVENT);
    const ImportCheck check =
        checkEventRows(file, matchHeader(CsvImportKind::Events, file.header), *velasset, *velevent);
    ASSERT_EQ(check.accepted.size(), 2);
    // The order by code has to be set before seek, which then finds the vehicle by its padded code
    // and makes it the current record, the one deleteRecord removes.
    velasset->setOrder(schema::tag::VELASS1);
    ASSERT_TRUE(velasset->seek(code(2)));
    velasset->deleteRecord();  // gone before its events are written
    EXPECT_THROW(writeEvents(*velasset, *velevent, check), ImportError);
    // The event of AB1 must be gone too, though its vehicle still exists and its row comes first.
    EXPECT_THAT(table(VELEVENT)->rows(), IsEmpty());
    const QVector<Record> vehicles = table(VELASSET)->rows();
    ASSERT_EQ(vehicles.size(), 1);
    // The vehicle left is AB1, and its NEXTMOT must not show the renewal date of an event that was
    // not kept.
    EXPECT_TRUE(vehicles[0].date(NEXTMOT).isNull());
}

// The vehicles and events of a register, exported, imported into an empty
// register, come back field for field, but for the codes the import gives,
// the photo and the flag.
TEST_F(CsvImportTest, AnExportedRegisterImportedIntoAnEmptyOneGivesTheSameVehiclesAndEvents)
{
    // The codes 3 and 8 are not those an empty register gives, so a comparison that forgot to
    // translate them would fail. The texts apart from the comments are in capitals, since the
    // import would change small letters and the fields would differ. Next dates are not set here,
    // as they come from the events below.
    add(VELASSET, {{CODE, code(3)},
                   {REGNO, "AB12 CDE"},
                   {VIN, "WF0XXXGCDX1234567"},
                   {ORIGREGNO, "Q123 ABC"},
                   {DATEREG, QDate(2022, 2, 2)},
                   {MANUFACT, "FORD"},
                   {MODEL, "FOCUS, 1.6 \"ZETEC\""},
                   {SUPPLIER, "DEALER; NORTH"},
                   {POWERTYPE, "PETROL"},
                   {CARTYPE, "CAR"},
                   {FIRSTREG, QDate(2021, 3, 15)},
                   {ACQUIRED, QDate(2021, 3, 20)},
                   {COMMENTS, "first line\nsecond, \"quoted\" line"},
                   {MILEAGE, 123456},
                   {MNRSRVMNTH, 6},
                   {MJRSRVMNTH, 12},
                   {MNRSRVDIST, 10},
                   {MJRSRVDIST, 20},
                   {PHOTO, QByteArray("\x89PNG")}});
    // A vehicle that has been disposed of, so that DISPOSED and SOLDTO are carried over as well,
    // with a comma in the buyer's name.
    add(VELASSET, {{CODE, code(8)},
                   {REGNO, "ŠK01 ODA"},
                   {MANUFACT, "ŠKODA"},
                   {MODEL, "OCTAVIA"},
                   {POWERTYPE, "DIESEL"},
                   {CARTYPE, "VAN"},
                   {FIRSTREG, QDate(2019, 1, 31)},
                   {DISPOSED, QDate(2025, 12, 31)},
                   {SOLDTO, "A, B & C"}});
    // Holds each of the five types of event once, spread over both vehicles, with some fields left
    // unset. The lists are kept as data so that one loop can add them.
    const QVector<QVector<std::pair<QString, QVariant>>> events{
        {{ASSETNO, code(3)},
         {ETYPE, "MOT"},
         {EDATE, QDate(2024, 3, 1)},
         {RENEWAL, QDate(2025, 3, 1)},
         {COST, 54.85},
         {MILEAGE, 120000},
         {COMMENTS, "advisory: tyres\nretest"}},
        {{ASSETNO, code(3)},
         {ETYPE, "SRV"},
         {EDATE, QDate(2024, 6, 1)},
         {RENEWAL, QDate(2024, 12, 1)},
         {MILEAGE, 125000},
         {NXTMILEAGE, 135000},
         {COST, 1234.5}},
        {{ASSETNO, code(8)}, {ETYPE, "TAX"}, {EDATE, QDate(2024, 1, 1)}, {RENEWAL, QDate(2025, 1, 1)}},
        {{ASSETNO, code(8)}, {ETYPE, "INC"}, {EDATE, QDate(2024, 7, 9)}, {COST, 40}, {COMMENTS, "kerb"}},
        {{ASSETNO, code(8)}, {ETYPE, "INS"}, {EDATE, QDate(2024, 2, 1)}, {RENEWAL, QDate(2025, 2, 1)}},
    };
    for (const auto& event : events)
        add(VELEVENT, event);
    {
        // The next dates as the register keeps them: rolled up from the events.
        const auto velasset = table(VELASSET);
        const auto velevent = table(VELEVENT);
        velasset->setOrder(schema::tag::VELASS1);
        // The import rolls up the vehicles it gives events to. Without the same roll-up here,
        // NEXTMOT and the other next values would be empty before and filled after, and the
        // comparison at the end would fail.
        for (const QString& vehicle : {code(3), code(8)}) {
            // HidProcessDates is given the tables but no code, so the vehicle has to be the
            // current record first.
            ASSERT_TRUE(velasset->seek(vehicle));
            HidProcessDates(*velasset, *velevent);
        }
    }
    const QString vehiclesFile = root() + QStringLiteral("vehicles.csv");
    const QString eventsFile = root() + QStringLiteral("events.csv");
    writeCsvExport(CsvExportKind::Vehicles, vehiclesFile);
    writeCsvExport(CsvExportKind::Events, eventsFile);
    // Read before the register is replaced: after that, table() opens the tables of the new one.
    const QVector<Record> vehiclesBefore = table(VELASSET)->rows(schema::tag::VELASS1);
    const QVector<Record> eventsBefore = table(VELEVENT)->rows(schema::tag::VELEVNT1);

    // From here on the tables are those of an empty register in a folder of its own. The two CSV
    // files lie outside it, under root().
    makeRegister(register_.place(folder(QStringLiteral("empty register"))));
    const auto readFile = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return readCsv(file.readAll());
    };
    // The vehicles have to come first, because an event is refused when no vehicle has its Reg.
    // No.
    EXPECT_EQ(importVehicles(readFile(vehiclesFile)), vehiclesBefore.size());
    EXPECT_EQ(importEvents(readFile(eventsFile)), eventsBefore.size());

    // The new codes in the order of the old ones.
    QHash<QString, QString> newCode;
    // The export writes vehicles in order of code and the import numbers them in order of the
    // file, so the same index is the same vehicle in both lists: 3 becomes 1 and 8 becomes 2.
    const QVector<Record> vehiclesAfter = table(VELASSET)->rows(schema::tag::VELASS1);
    ASSERT_EQ(vehiclesAfter.size(), vehiclesBefore.size());
    for (qsizetype i = 0; i < vehiclesBefore.size(); ++i)
        newCode.insert(vehiclesBefore[i].text(CODE), vehiclesAfter[i].text(CODE));
    // As the new codes rise with the old ones, the events keep their order as well and can be
    // compared index by index.
    const QVector<Record> eventsAfter = table(VELEVENT)->rows(schema::tag::VELEVNT1);
    ASSERT_EQ(eventsAfter.size(), eventsBefore.size());

    // Goes through the fields of the record and not a list of names, so a field added to the table
    // is compared without a change here. Pictures and flags are skipped because the export does
    // not write them.
    const auto expectSame = [](const Record& before, const Record& after, const QStringList& leftOut) {
        for (const FieldDef& field : before.fields()) {
            if (leftOut.contains(field.name) || field.type == FieldType::Picture || field.type == FieldType::Logical)
                continue;
            SCOPED_TRACE(field.name.toStdString());
            EXPECT_EQ(after.value(field.name), before.value(field.name));
        }
    };
    for (qsizetype i = 0; i < vehiclesBefore.size(); ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i + 1));
        expectSame(vehiclesBefore[i], vehiclesAfter[i], {CODE});
    }
    for (qsizetype i = 0; i < eventsBefore.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        // The code itself differs, so it is compared through the map: an event of vehicle 3 must
        // now belong to vehicle 1. The other fields must be equal as they stand.
        EXPECT_EQ(eventsAfter[i].text(ASSETNO), newCode.value(eventsBefore[i].text(ASSETNO)));
        expectSame(eventsBefore[i], eventsAfter[i], {ASSETNO});
    }
}

}  // namespace
}  // namespace velmora
