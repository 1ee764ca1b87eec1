/*
 * Exports a small register to CSV and compares the file, as Python's csv module reads it, with the
 * records in the tables. SetUp stores the records, exportAndRead makes the file and reads it back,
 * and expectTableInFile goes through it cell by cell, deriving each expected text from the type of
 * the field. The tests add a few values spelt out by hand, so that a mistake shared by the export
 * and the comparison still shows. The last two tests run the whole export action with scripted
 * dialogs in place of a user.
 */
#include <QDir>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include "csv_export.h"
#include "export_action.h"
#include "interchange_fixture.h"
#include "text_helpers.h"

namespace velmora {
namespace {

using namespace schema::field;
using schema::table::VELASSET;
using schema::table::VELDRIVE;
using schema::table::VELEVENT;
using schema::table::VELUSER;

// Codes are right-aligned in ten characters: code(7) is nine spaces and 7, code(10) is eight
// spaces and 10. Sorted as text they therefore keep the order of the numbers.
QString code(int number) { return QStringLiteral("%1").arg(number, 10); }

class CsvExportTest : public test::InterchangeTest {
protected:
    void SetUp() override
    {
        InterchangeTest::SetUp();
        // The comma in the model and the line break and quotes in the comments can only come back
        // whole if the export quotes those fields.
        add(VELASSET, {{CODE, code(1)},
                       {REGNO, "AB12 CDE"},
                       {MANUFACT, "FORD"},
                       {MODEL, "FOCUS, 1.6"},
                       {FIRSTREG, QDate(2021, 3, 15)},
                       {NEXTMOT, QDate(2024, 3, 15)},
                       {COMMENTS, "first line\nsecond \"quoted\" line"},
                       {MILEAGE, 123456},
                       {NXTMILEAGE, 132000},
                       {MNRSRVMNTH, 6},
                       {PHOTO, QByteArray("\x89PNG not exported")}});
        // Has letters beyond ASCII and leaves most fields unset, so that empty dates and zero
        // numbers are exported too.
        add(VELASSET, {{CODE, code(10)},
                       {REGNO, "ŠK01 ODA"},
                       {MANUFACT, "ŠKODA"},
                       {DISPOSED, QDate(2025, 12, 31)},
                       {SOLDTO, "A; B & C"}});
        add(VELEVENT, {{ASSETNO, code(1)},
                       {ETYPE, "MOT"},
                       {EDATE, QDate(2024, 3, 1)},
                       {RENEWAL, QDate(2025, 3, 1)},
                       {COST, 1234.5},
                       {MILEAGE, 120000},
                       {COMMENTS, "advisory: tyres, brakes\nretest"}});
        add(VELEVENT, {{ASSETNO, code(10)}, {ETYPE, "INC"}, {EDATE, QDate(2023, 7, 9)}, {COST, 40}});
        add(VELEVENT, {{ASSETNO, code(7)}, {ETYPE, "TAX"}, {EDATE, QDate(2022, 1, 1)}});  // its vehicle is gone
        add(VELDRIVE, {{NAMEREF, "SMITH, JOHN"}, {LICENCENO, "SMITH801019J99AB"}, {CONVICTS, "SP30\n2019"}});
        add(VELDRIVE, {{NAMEREF, "O'NEILL"}});
        add(VELUSER, {{ASSETNO, code(10)}, {NAMEREF, "SMITH, JOHN"}, {STARTDT, QDate(2024, 1, 2)}, {COMMENTS, "pool"}});
    }

    // Exports to a file and reads it back with Python's csv module.
    QVector<QStringList> exportAndRead(CsvExportKind kind, int expectedRecords)
    {
        // Each call writes over the same file. The records are returned in memory, so a test may
        // export one kind after another. The count that writeCsvExport returns leaves out the
        // header row.
        const QString path = root() + QStringLiteral("export.csv");
        EXPECT_EQ(writeCsvExport(kind, path), expectedRecords);
        return test::readByPython(path);
    }

    // Every record of the file against the table's records in the order,
    // field by field, by the field's type.
    void expectTableInFile(const QString& tableName, const QString& order, const QVector<QStringList>& file,
                           const QStringList& header)
    {
        // ASSERT macros return from the function they stand in, which is why this helper is void.
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(file.front(), header);
        const auto t = table(tableName);
        const QVector<Record> records = t->rows(order);
        ASSERT_EQ(file.size(), records.size() + 1);
        // Digits with an optional sign and decimals: 1234.5 matches, while 1,234.5, an exponent,
        // padding or an empty text does not. A number that was never set must therefore be written
        // as 0.
        static const QRegularExpression plainNumber(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Record& record = records[i];
            for (qsizetype column = 0; column < header.size(); ++column) {
                // The header is row 0 of the file, so record i is on row i + 1. For a row that is
                // too short value() gives an empty text instead of failing on the index.
                const QString& value = file[i + 1].value(column);
                const int index = record.fieldIndex(header[column]);
                SCOPED_TRACE(header[column].toStdString() + " of record " + std::to_string(i + 1));
                // The headings are the field names themselves. REGNO is a field of the vehicles
                // but not of events and assignments, where the export has to look it up through
                // ASSETNO.
                if (index < 0) {  // the vehicle's registration
                    expectRegistrationOf(record.text(ASSETNO), value);
                    continue;
                }
                const FieldDef& def = record.fields().at(index);
                switch (def.type) {
                case FieldType::Character:
                    // Trimmed on both sides, because codes are padded on the left: nine spaces and
                    // 1 are expected as 1.
                    EXPECT_EQ(value, trimRight(record.text(def.name)).trimmed());
                    break;
                case FieldType::Memo:
                    // Memos are compared untrimmed, so spaces and line breaks in them must come
                    // through.
                    EXPECT_EQ(value, record.text(def.name));
                    break;
                case FieldType::Numeric:
                    EXPECT_TRUE(plainNumber.match(value).hasMatch()) << value.toStdString();
                    EXPECT_EQ(value.toDouble(), record.number(def.name));
                    break;
                case FieldType::Date:
                    // An unset date is an empty cell, not a zero date or a placeholder.
                    EXPECT_EQ(value, record.date(def.name).isNull()
                                         ? QString()
                                         : record.date(def.name).toString(QStringLiteral("yyyy-MM-dd")));
                    break;
                default:
                    ADD_FAILURE() << "a field that is not exported";
                }
            }
        }
    }

    // Looks the vehicle up with its padded code, as stored, since that is the key of the order. A
    // code that no vehicle has must give an empty cell and must not drop the row.
    void expectRegistrationOf(const QString& vehicleCode, const QString& value)
    {
        const auto vehicles = table(VELASSET);
        vehicles->setOrder(schema::tag::VELASS1);
        EXPECT_EQ(value, vehicles->seek(vehicleCode) ? trimRight(vehicles->record().text(REGNO)) : QString());
    }
};

TEST_F(CsvExportTest, VehiclesAreWrittenWithEveryFieldButPhotoAndFlag)
{
    const QVector<QStringList> file = exportAndRead(CsvExportKind::Vehicles, 2);
    const QStringList header{CODE,       VIN,        REGNO,      ORIGREGNO, DATEREG,  MANUFACT, MODEL,
                             CARTYPE,    SUPPLIER,   POWERTYPE,  FIRSTREG,  NEXTMOT,  NEXTTAX,  NEXTINS,
                             NEXTSRV,    ACQUIRED,   DISPOSED,   SOLDTO,    COMMENTS, MILEAGE,  NXTMILEAGE,
                             MNRSRVMNTH, MJRSRVMNTH, MNRSRVDIST, MJRSRVDIST};
    expectTableInFile(VELASSET, schema::tag::VELASS1, file, header);
    // Spelt out once: codes and numbers plain, dates ISO, memos whole.
    EXPECT_EQ(file[1][0], QStringLiteral("1"));
    // Vehicle 10 comes second because of the padding.
    EXPECT_EQ(file[2][0], QStringLiteral("10"));
    EXPECT_EQ(file[1][header.indexOf(MILEAGE)], QStringLiteral("123456"));
    EXPECT_EQ(file[1][header.indexOf(FIRSTREG)], QStringLiteral("2021-03-15"));
    EXPECT_EQ(file[1][header.indexOf(NEXTTAX)], QString());
    EXPECT_EQ(file[1][header.indexOf(COMMENTS)], QStringLiteral("first line\nsecond \"quoted\" line"));
    EXPECT_EQ(file[2][header.indexOf(MANUFACT)], QStringLiteral("ŠKODA"));
}

TEST_F(CsvExportTest, EventsAreWrittenWithTheirTypeAndTheirVehiclesRegistration)
{
    // All three events are expected, the one of the missing vehicle included. In order of vehicle
    // code they belong to 1, 7 and 10, so rows 2 and 3 below are those of vehicles 7 and 10.
    const QVector<QStringList> file = exportAndRead(CsvExportKind::Events, 3);
    const QStringList header{ASSETNO, REGNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL, COMMENTS, NXTMILEAGE};
    expectTableInFile(VELEVENT, schema::tag::VELEVNT1, file, header);
    // NXTMILEAGE was not set for this event and is written as 0. The comments keep their comma and
    // line break within one field.
    EXPECT_THAT(file[1], ::testing::ElementsAre("1", "AB12 CDE", "2024-03-01", "MOT", "1234.5", "120000", "2025-03-01",
                                                "advisory: tyres, brakes\nretest", "0"));
    EXPECT_EQ(file[2][header.indexOf(REGNO)], QString());  // vehicle 7 is not in the register
    EXPECT_EQ(file[3][header.indexOf(COST)], QStringLiteral("40"));
}

TEST_F(CsvExportTest, DriversAndAssignmentsAreWrittenInTheirRegisterOrder)
{
    expectTableInFile(VELDRIVE, schema::tag::VELDRIV1, exportAndRead(CsvExportKind::Drivers, 2),
                      {NAMEREF, LICENCENO, CONVICTS, COMMENTS});
    const QVector<QStringList> assignments = exportAndRead(CsvExportKind::Assignments, 1);
    expectTableInFile(VELUSER, schema::tag::VELUSER1, assignments, {ASSETNO, REGNO, NAMEREF, STARTDT, ENDDT, COMMENTS});
    // The empty text is ENDDT, which the assignment does not have yet.
    EXPECT_THAT(assignments[1], ::testing::ElementsAre("10", "ŠK01 ODA", "SMITH, JOHN", "2024-01-02", "", "pool"));
}

TEST_F(CsvExportTest, TheChosenFileIsWrittenAndTheCountSaid)
{
    const QString path = root() + QStringLiteral("chosen.csv");
    // The path and the answer are queued first, because exportCsvFile asks for the file and shows
    // its message within the one call.
    scripted.saveFiles.push_back(path);
    scripted.answers.push_back(Answer::Ok);
    exportCsvFile(CsvExportKind::Drivers);
    EXPECT_THAT(scripted.saveFileCaptions, ::testing::ElementsAre("Export Drivers"));
    // The chooser is offered a file in the home folder, named after the kind of record.
    EXPECT_THAT(scripted.saveFileStarts, ::testing::ElementsAre(QDir::homePath() + QStringLiteral("/drivers.csv")));
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Records written to %1: 2").arg(path));
    EXPECT_EQ(scripted.messages[0].title, QStringLiteral("Done"));
    // Two drivers and the header row.
    EXPECT_EQ(test::readByPython(path).size(), 3);
}

TEST_F(CsvExportTest, NothingChosenWritesNothingAndAFileThatCannotBeWrittenIsSaidSo)
{
    exportCsvFile(CsvExportKind::Vehicles);  // the chooser cancelled
    EXPECT_TRUE(scripted.messages.isEmpty());

    // The folder does not exist and is not created for the export, so opening the file fails.
    scripted.saveFiles.push_back(root() + QStringLiteral("no such folder/vehicles.csv"));
    scripted.answers.push_back(Answer::Ok);
    exportCsvFile(CsvExportKind::Vehicles);
    // Exactly one message over both calls: the cancelled export above added none.
    ASSERT_EQ(scripted.messages.size(), 1);
    // Only the start is compared; the reason after the colon is left open.
    EXPECT_THAT(scripted.messages[0].text.toStdString(), ::testing::StartsWith("The file could not be written: "));
    EXPECT_EQ(scripted.messages[0].title, QStringLiteral("Problem"));
}

}  // namespace
}  // namespace velmora
