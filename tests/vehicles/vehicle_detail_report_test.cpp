/*
 * Checks the report previewed by the print button of the vehicle list, reading the blocks of the
 * Report kept in ui.previews rather than a drawn page. A test fills the register tables, then
 * calls printed(), which opens the screen if none is open yet, selects the row of a registration,
 * clicks the button and hands back the newest preview. The static helpers then find a block by the
 * title it stands under and turn its columns or cells into string lists for comparing. The tests
 * add their records before the screen opens, and the project chosen in SetUp has a header record
 * with a title and a logo.
 */
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "assets_fixture.h"
#include "picture_bytes.h"
#include "prnassdetail.h"

namespace velmora {
namespace {

using test::codeOf;
using test::on;

// A comment longer than any line of a page, with line breaks of its own.
QString longComment()
{
    // The 40 numbered sentences come to 2351 characters before the first line break (9 of 58 and
    // 31 of 59), so a report that cuts the text or drops a line break fails the comparison, and
    // the numbers show where it was cut.
    QString text;
    for (int i = 1; i <= 40; ++i)
        text += QStringLiteral("Part %1 of a long remark about the clutch and the gearbox. ").arg(i);
    return text + QStringLiteral("\nSecond paragraph.\nThe end.");
}

class VehicleDetailReportTest : public test::AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // The header record below carries the same PROJECTNO. A test that changes only this
        // variable is left with a project that has no header.
        pv().project = QStringLiteral("FLEET7");
        auto velpj = open("VELPJ");
        Record header = velpj->blankRecord();
        header.set(QStringLiteral("PROJECTNO"), QStringLiteral("FLEET7"));
        header.set(QStringLiteral("PROJTITLE"), QStringLiteral("Northern Depot"));
        // The sides are unequal, so the size check on the logo would also notice width and height
        // being swapped.
        header.set(QStringLiteral("LOGO"), test::pictureFileBytes(40, 20, Qt::red));
        velpj->append(header);
    }

    // Presses the print button with the list on the vehicle of the registration;
    // returns the report previewed.
    Report printed(const QString& regno)
    {
        // The screen is opened on the first call and reused after that, so a test can print twice
        // from one screen or prepare the screen itself beforehand. This has to come before
        // select(), which uses the screen without checking for it.
        ASSETS& assets = screen ? *screen : openScreen();
        select(regno);
        // Counting before the click proves that this click made exactly one preview. In a test
        // that prints twice, the earlier report could otherwise pass for the new one.
        const qsizetype before = ui.previews.size();
        assets.printButton()->click();
        EXPECT_EQ(ui.previews.size(), before + 1);
        // EXPECT_EQ does not leave the function, so the list can still be empty here, and back()
        // needs at least one element.
        return ui.previews.isEmpty() ? Report() : ui.previews.back();
    }
    void select(const QString& regno)
    {
        // An unlisted registration gives -1, which the assertion stops before it becomes a row
        // number. ASSERT macros need a function that returns void, so this step cannot be folded
        // into printed(), which returns a Report.
        const int row = int(listedRegistrations().indexOf(regno));
        ASSERT_GE(row, 0) << regno.toStdString();
        screen->grid()->setCurrentIndex(screen->model()->index(row, 0));
    }

    // The titles keep the order of the blocks, so comparing the list also fixes the order of the
    // sections.
    static QStringList titles(const Report& report)
    {
        QStringList list;
        for (const ReportBlock& block : report.blocks) {
            if (block.kind == ReportBlock::Kind::Title)
                list.append(block.text);
        }
        return list;
    }
    // The first block of the kind after the title; fails when there is none.
    static const ReportBlock& after(const Report& report, const QString& title, ReportBlock::Kind kind)
    {
        // Static, because the function returns a reference and this block must outlive the call
        // when nothing is found. A block that is found belongs to the report passed in, so the
        // caller has to keep that report alive while using it.
        static const ReportBlock none;
        bool seen = false;
        for (const ReportBlock& block : report.blocks) {
            if (seen && block.kind == kind)
                return block;
            // The next title ends the section. With the blocks Title "Events", Text, Title
            // "Drivers", Table, asking for a Table after "Events" passes the Text, stops at
            // "Drivers" and fails, instead of borrowing the drivers' table.
            if (seen && block.kind == ReportBlock::Kind::Title)
                break;
            // Updated at the end of the pass, so the title block that matches is not itself taken
            // for a block after the title.
            seen = seen || (block.kind == ReportBlock::Kind::Title && block.text == title);
        }
        ADD_FAILURE() << "nothing after " << title.toStdString();
        return none;
    }
    static QString fieldValue(const Report& report, const QString& title, const QString& label)
    {
        // Looks only in the first Fields block of the section and compares the label exactly, so a
        // label that moved to another section counts as missing. The test then fails with the
        // label named and gets a null string to go on with.
        for (const auto& [l, v] : after(report, title, ReportBlock::Kind::Fields).fields) {
            if (l == label)
                return v;
        }
        ADD_FAILURE() << "no field " << label.toStdString();
        return {};
    }
    static QStringList headings(const ReportBlock& table)
    {
        QStringList list;
        for (const ReportColumn& column : table.columns)
            list.append(column.heading);
        return list;
    }
    static QStringList column(const ReportBlock& table, int index)
    {
        QStringList list;
        // value() gives a default cell when a row is shorter than the index, so a missing column
        // shows up as a failed comparison and not as a read past the end.
        for (const QVector<ReportCell>& row : table.rows)
            list.append(row.value(index).text);
        return list;
    }
};

TEST_F(VehicleDetailReportTest, HeadingNamesTheRegisterAndTheVehicle)
{
    addVehicle(1, QStringLiteral("AB12CDE"));

    const Report report = printed(QStringLiteral("AB12CDE"));

    EXPECT_EQ(report.title, vehicleDetailReportTitle);
    // The first line joins the project code with PROJTITLE from the header record, and the second
    // comes from the row selected in the list.
    EXPECT_EQ(report.headingLines,
              (QStringList{"Database FLEET7: Northern Depot", "Vehicle Registration No. AB12CDE"}));
    EXPECT_EQ(report.logo.size(), QSize(40, 20));
}

TEST_F(VehicleDetailReportTest, VehicleFieldsUnderTheEntryScreensLabels)
{
    // Nearly every value differs from the others, so a field printed under the wrong label is
    // noticed. The day-first dates include 02/03/2020, which would still be a valid date if day
    // and month were swapped.
    addVehicle(1, QStringLiteral("AB12CDE"),
               {{QStringLiteral("MANUFACT"), QStringLiteral("FORD")},
                {QStringLiteral("MODEL"), QStringLiteral("TRANSIT")},
                {QStringLiteral("VIN"), QStringLiteral("WF0XXXTTGXAB12345")},
                {QStringLiteral("POWERTYPE"), QStringLiteral("DIESEL")},
                {QStringLiteral("CARTYPE"), QStringLiteral("VAN")},
                {QStringLiteral("ORIGREGNO"), QStringLiteral("OLD1")},
                {QStringLiteral("DATEREG"), on("02/03/2020")},
                {QStringLiteral("FIRSTREG"), on("15/03/2019")},
                {QStringLiteral("MILEAGE"), 40125},
                {QStringLiteral("SUPPLIER"), QStringLiteral("DEPOT MOTORS")},
                {QStringLiteral("ACQUIRED"), on("20/03/2019")},
                {QStringLiteral("DISPOSED"), on("01/04/2025")},
                {QStringLiteral("SOLDTO"), QStringLiteral("AUCTION")},
                {QStringLiteral("MJRSRVDIST"), 24},
                {QStringLiteral("MJRSRVMNTH"), 12},
                {QStringLiteral("MNRSRVDIST"), 0},
                {QStringLiteral("MNRSRVMNTH"), 6},
                {QStringLiteral("NEXTMOT"), on("15/03/2026")},
                {QStringLiteral("NEXTTAX"), on("01/07/2025")},
                {QStringLiteral("NEXTSRV"), on("20/12/2025")},
                {QStringLiteral("NEXTINS"), on("01/09/2025")},
                {QStringLiteral("NXTMILEAGE"), 48000},
                {QStringLiteral("PHOTO"), test::pictureFileBytes(300, 200, Qt::blue)},
                {QStringLiteral("COMMENTS"), QStringLiteral("Roof rack fitted.\nSpare key in the office.")}});

    const Report report = printed(QStringLiteral("AB12CDE"));

    // Just the first four titles are compared, since the events and drivers sections follow even
    // for a vehicle that has neither. "Comments" is among them because this vehicle has comments.
    EXPECT_EQ(titles(report).mid(0, 4), (QStringList{"Vehicle", "Ownership", "Servicing and Renewals", "Comments"}));
    // The service distances are printed as the stored number followed by 000's, so 24 reads "24
    // 000's". A stored 0 is printed as "0 000's" and not left blank.
    const struct {
        const char* title;
        const char* label;
        const char* value;
    } expected[] = {
        {"Vehicle", "Vehicle Registration No.", "AB12CDE"},
        {"Vehicle", "Manufacturer", "FORD"},
        {"Vehicle", "Model", "TRANSIT"},
        {"Vehicle", "V.I.N.", "WF0XXXTTGXAB12345"},
        {"Vehicle", "Power Type", "DIESEL"},
        {"Vehicle", "Vehicle Type", "VAN"},
        {"Vehicle", "Original Reg. No.", "OLD1"},
        {"Vehicle", "Reg. Changed", "02/03/2020"},
        {"Vehicle", "First Registered", "15/03/2019"},
        {"Vehicle", "Mileage", "40125"},
        {"Ownership", "Supplier", "DEPOT MOTORS"},
        {"Ownership", "Acquired", "20/03/2019"},
        {"Ownership", "Disposed", "01/04/2025"},
        {"Ownership", "Disposed of to", "AUCTION"},
        {"Servicing and Renewals", "Major Service - Mileage", "24 000's"},
        {"Servicing and Renewals", "Major Service - Months", "12"},
        {"Servicing and Renewals", "Minor Service - Mileage", "0 000's"},
        {"Servicing and Renewals", "Minor Service - Months", "6"},
        {"Servicing and Renewals", "Next MOT", "15/03/2026"},
        {"Servicing and Renewals", "Next TAX", "01/07/2025"},
        {"Servicing and Renewals", "Next Service", "20/12/2025"},
        {"Servicing and Renewals", "Next Insurance", "01/09/2025"},
        {"Servicing and Renewals", "Next Mileage", "48000"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(fieldValue(report, QString::fromLatin1(e.title), QString::fromLatin1(e.label)),
                  QString::fromLatin1(e.value))
            << e.label;
    }
    EXPECT_EQ(after(report, QStringLiteral("Comments"), ReportBlock::Kind::Text).text,
              QStringLiteral("Roof rack fitted.\nSpare key in the office."));
    const ReportBlock& photo = after(report, QStringLiteral("Vehicle"), ReportBlock::Kind::Image);
    EXPECT_EQ(photo.image.size(), QSize(300, 200));
    // The block holds the picture at its full 300 by 200 pixels and carries a separate limit in
    // millimetres for the page. The test asks only that the limit is above zero, which leaves the
    // layout free to change.
    EXPECT_GT(photo.maxSizeMm.width(), 0);
    EXPECT_GT(photo.maxSizeMm.height(), 0);
}

TEST_F(VehicleDetailReportTest, DatesFollowTheRegistersDateOrder)
{
    // Only the printed form changes: on() still reads day first, so 10/05/2024 is the tenth of May
    // and must come out as 05/10/2024. The checks cover a vehicle field, an event table and the
    // drivers' table.
    pv().americanDates = true;
    addVehicle(1, QStringLiteral("AB12CDE"), {{QStringLiteral("NEXTMOT"), on("15/03/2026")}});
    addEvent(1, "MOT", "10/05/2024", {{QStringLiteral("RENEWAL"), on("09/05/2025")}});
    addAssignment(1, QStringLiteral("JONES"), "01/02/2024");

    const Report report = printed(QStringLiteral("AB12CDE"));

    EXPECT_EQ(fieldValue(report, QStringLiteral("Servicing and Renewals"), QStringLiteral("Next MOT")),
              QStringLiteral("03/15/2026"));
    const ReportBlock& mot = after(report, QStringLiteral("MOT"), ReportBlock::Kind::Table);
    EXPECT_EQ(column(mot, 0), QStringList{"05/10/2024"});
    EXPECT_EQ(column(mot, 1), QStringList{"05/09/2025"});
    EXPECT_EQ(column(after(report, QStringLiteral("Drivers"), ReportBlock::Kind::Table), 0), QStringList{"02/01/2024"});
}

TEST_F(VehicleDetailReportTest, EventsGroupedByTypeLatestFirstWithTheirColumns)
{
    addVehicle(1, QStringLiteral("AB12CDE"));
    addVehicle(2, QStringLiteral("ZZ99ZZZ"));
    // The older MOT is added first, so the latest-first order expected below cannot come from the
    // order of the records.
    addEvent(1, "MOT", "10/05/2023",
             {{QStringLiteral("RENEWAL"), on("09/05/2024")}, {QStringLiteral("MILEAGE"), 30000}});
    addEvent(1, "MOT", "10/05/2024",
             {{QStringLiteral("RENEWAL"), on("09/05/2025")},
              {QStringLiteral("MILEAGE"), 38000},
              {QStringLiteral("COST"), 54.85},
              {QStringLiteral("COMMENTS"), QStringLiteral("Pass")}});
    addEvent(1, "INC", "15/11/2024", {{QStringLiteral("COST"), 420.0}, {QStringLiteral("COMMENTS"), longComment()}});
    addEvent(1, "TAX", "01/07/2024", {{QStringLiteral("RENEWAL"), on("01/07/2025")}, {QStringLiteral("COST"), 290.0}});
    addEvent(1, "SRV", "20/06/2024",
             {{QStringLiteral("RENEWAL"), on("20/12/2024")},
              {QStringLiteral("MILEAGE"), 37000},
              {QStringLiteral("NXTMILEAGE"), 48000},
              {QStringLiteral("COST"), 180.5}});
    addEvent(1, "INS", "01/09/2024", {{QStringLiteral("RENEWAL"), on("01/09/2025")}, {QStringLiteral("COST"), 612.0}});
    // This MOT of the other vehicle is later than both of the first one's. If the report mixed
    // vehicles, it would head the table as a third row.
    addEvent(2, "MOT", "01/01/2025");

    const Report report = printed(QStringLiteral("AB12CDE"));

    const QStringList all = titles(report);
    const qsizetype events = all.indexOf(QStringLiteral("Events"));
    // A missing title would give -1, which is no usable start for mid() below.
    ASSERT_GE(events, 0);
    // The types were added as MOT, INC, TAX, SRV, INS, so the order of the sections is the
    // report's own. "Drivers" appears although no driver was assigned.
    EXPECT_EQ(all.mid(events), (QStringList{"Events", "TAX", "Servicing", "MOT", "Insurance", "Incidents", "Drivers"}));

    const ReportBlock& mot = after(report, QStringLiteral("MOT"), ReportBlock::Kind::Table);
    EXPECT_EQ(headings(mot), (QStringList{"Date of MOT", "Renewal Date", "Mileage", "Cost", "Comments"}));
    ASSERT_EQ(mot.rows.size(), 2);
    EXPECT_EQ(column(mot, 0), (QStringList{"10/05/2024", "10/05/2023"}));
    EXPECT_EQ(column(mot, 1), (QStringList{"09/05/2025", "09/05/2024"}));
    EXPECT_EQ(column(mot, 2), (QStringList{"38000", "30000"}));
    // The 2023 MOT was stored without a cost or a comment: the number is printed as 0.00, while
    // the text stays empty.
    EXPECT_EQ(column(mot, 3), (QStringList{"54.85", "0.00"}));
    EXPECT_EQ(column(mot, 4), (QStringList{"Pass", ""}));

    const ReportBlock& service = after(report, QStringLiteral("Servicing"), ReportBlock::Kind::Table);
    EXPECT_EQ(headings(service), (QStringList{"Service Date", "Next Service Due", "Mileage", "Next Service at Mileage",
                                              "Cost", "Comments"}));
    // Servicing has a column for the mileage of the next service, at index 3, which the MOT table
    // lacks.
    EXPECT_EQ(service.rows.value(0).value(3).text, QStringLiteral("48000"));

    const ReportBlock& incidents = after(report, QStringLiteral("Incidents"), ReportBlock::Kind::Table);
    EXPECT_EQ(headings(incidents), (QStringList{"Date of INCIDENT", "Mileage", "Cost", "Comments"}));
    // Incidents have no renewal column, so the comments stand at index 3 instead of 4. The long
    // text has to arrive whole, in a single cell.
    EXPECT_EQ(column(incidents, 3), QStringList{longComment()});

    EXPECT_EQ(headings(after(report, QStringLiteral("Insurance"), ReportBlock::Kind::Table)).value(0),
              QStringLiteral("Date Policy Starts"));
    EXPECT_EQ(headings(after(report, QStringLiteral("TAX"), ReportBlock::Kind::Table)).value(0),
              QStringLiteral("Date of Tax"));
}

TEST_F(VehicleDetailReportTest, AnEventOfNoKnownTypeIsShownLikeTheIncidents)
{
    addVehicle(1, QStringLiteral("AB12CDE"));
    addEvent(1, "XYZ", "01/02/2024", {{QStringLiteral("COMMENTS"), QStringLiteral("Odd")}});

    const Report report = printed(QStringLiteral("AB12CDE"));

    // A type code without a section of its own still reaches the report: the code is put in
    // brackets after "Incidents", and the table takes the incident columns.
    const ReportBlock& odd = after(report, QStringLiteral("Incidents (XYZ)"), ReportBlock::Kind::Table);
    EXPECT_EQ(headings(odd), (QStringList{"Date of INCIDENT", "Mileage", "Cost", "Comments"}));
    EXPECT_EQ(column(odd, 3), QStringList{"Odd"});
}

TEST_F(VehicleDetailReportTest, DriversOfTheVehicleInDateOrder)
{
    addVehicle(1, QStringLiteral("AB12CDE"));
    addVehicle(2, QStringLiteral("ZZ99ZZZ"));
    // SMITH is added before JONES but starts later, so date order differs from record order. BROWN
    // drives the other vehicle from a date between the two and would show up in the middle if
    // vehicles were mixed.
    addAssignment(1, QStringLiteral("SMITH"), "01/06/2024", longComment());
    addAssignment(2, QStringLiteral("BROWN"), "01/01/2024");
    addAssignment(1, QStringLiteral("JONES"), "01/02/2023");
    {
        auto veluser = open("VELUSER");
        // The seek below is by driver name, so the order has to be chosen first. replace() then
        // changes the record the seek stopped on.
        veluser->setOrder(QStringLiteral("VELUSER2"));
        ASSERT_TRUE(veluser->seek(QStringLiteral("JONES")));
        veluser->replace(QStringLiteral("ENDDT"), on("31/05/2024"));
    }

    const Report report = printed(QStringLiteral("AB12CDE"));

    const ReportBlock& drivers = after(report, QStringLiteral("Drivers"), ReportBlock::Kind::Table);
    EXPECT_EQ(headings(drivers), (QStringList{"From", "To", "Driver", "Comments"}));
    EXPECT_EQ(column(drivers, 0), (QStringList{"01/02/2023", "01/06/2024"}));
    // SMITH's assignment has no end date, and its cell stays empty.
    EXPECT_EQ(column(drivers, 1), (QStringList{"31/05/2024", ""}));
    EXPECT_EQ(column(drivers, 2), (QStringList{"JONES", "SMITH"}));
    EXPECT_EQ(column(drivers, 3), (QStringList{"", longComment()}));
}

TEST_F(VehicleDetailReportTest, VehicleWithoutEventsOrDriversSaysSo)
{
    addVehicle(1, QStringLiteral("AB12CDE"));
    addVehicle(2, QStringLiteral("ZZ99ZZZ"));
    // The other vehicle has an event and a driver, so the tables are not empty and the report has
    // to look at the vehicle, not merely at whether records exist.
    addEvent(2, "MOT", "01/01/2025");
    addAssignment(2, QStringLiteral("BROWN"), "01/01/2024");

    const Report report = printed(QStringLiteral("AB12CDE"));

    EXPECT_EQ(after(report, QStringLiteral("Events"), ReportBlock::Kind::Text).text,
              QStringLiteral("No events recorded."));
    EXPECT_EQ(after(report, QStringLiteral("Drivers"), ReportBlock::Kind::Text).text,
              QStringLiteral("No drivers recorded."));
    for (const ReportBlock& block : report.blocks)
        EXPECT_NE(block.kind, ReportBlock::Kind::Table);
    // Unlike events and drivers, which keep their title and a sentence, empty comments leave out
    // the whole section.
    EXPECT_FALSE(titles(report).contains(QStringLiteral("Comments")));
    for (const ReportBlock& block : report.blocks)
        EXPECT_NE(block.kind, ReportBlock::Kind::Image) << "no photo, no picture";
}

TEST_F(VehicleDetailReportTest, RegisterWithoutHeaderOrLogo)
{
    pv().project = QStringLiteral("OTHER");
    addVehicle(1, QStringLiteral("AB12CDE"));

    const Report report = printed(QStringLiteral("AB12CDE"));

    // The database line is dropped entirely, not printed with blanks, so the registration moves up
    // to be the first line.
    EXPECT_EQ(report.headingLines, QStringList{"Vehicle Registration No. AB12CDE"});
    EXPECT_TRUE(report.logo.isNull());
}

TEST_F(VehicleDetailReportTest, PrintLeavesTheListAndCurrentVehicleAsTheyWere)
{
    // The disposed vehicle sorts first by registration but lists last.
    addVehicle(1, QStringLiteral("AAA111"), {{QStringLiteral("DISPOSED"), on("01/01/2024")}});
    addVehicle(2, QStringLiteral("CCC333"));
    addVehicle(3, QStringLiteral("BBB222"));
    addEvent(3, "MOT", "01/01/2025");
    openScreen();
    const QStringList listed = listedRegistrations();
    // Record order would be AAA111, CCC333, BBB222 and plain registration order AAA111, BBB222,
    // CCC333. The list matches neither, so a print that left another order behind would be seen.
    ASSERT_EQ(listed, (QStringList{"BBB222", "CCC333", "AAA111"}));

    const Report report = printed(QStringLiteral("CCC333"));

    EXPECT_EQ(report.headingLines.value(1), QStringLiteral("Vehicle Registration No. CCC333"));
    // The vehicle printed stands in the middle of the list, so a move to the first or last row
    // would show here and in the registration below.
    EXPECT_EQ(pv().assetno, codeOf(2));
    EXPECT_EQ(currentRegistration(), QStringLiteral("CCC333"));
    EXPECT_EQ(listedRegistrations(), listed);
    // The tabs show the current vehicle again after the print.
    EXPECT_EQ(screen->tabModel(0)->rowCount(), 0);

    // A later re-read of the list keeps the display order.
    screen->addButton()->click();
    EXPECT_EQ(listedRegistrations(), listed);
    EXPECT_EQ(currentRegistration(), QStringLiteral("CCC333"));

    EXPECT_EQ(printed(QStringLiteral("BBB222")).headingLines.value(1),
              QStringLiteral("Vehicle Registration No. BBB222"));
    // The only event belongs to BBB222, so the first tab goes from no rows to one once that
    // vehicle is selected.
    EXPECT_EQ(screen->tabModel(0)->rowCount(), 1);
}

TEST_F(VehicleDetailReportTest, PrintButtonShowsAPictureAndNoCaption)
{
    openScreen();
    // Either is enough: a button with no text, or one whose style hides the text it has.
    EXPECT_TRUE(screen->printButton()->text().isEmpty() ||
                screen->printButton()->toolButtonStyle() == Qt::ToolButtonIconOnly);
    EXPECT_FALSE(screen->printButton()->icon().isNull());
}

TEST_F(VehicleDetailReportTest, PrintWithAnEmptyListShowsNothing)
{
    openScreen();
    // Clicked directly, because printed() needs a listed registration and expects a new preview.
    screen->printButton()->click();
    EXPECT_TRUE(ui.previews.isEmpty());
}

TEST_F(VehicleDetailReportTest, PrintTakesTheCommentsBeingTyped)
{
    addVehicle(1, QStringLiteral("AB12CDE"));
    openScreen();
    // The text is put in the box but not saved by the test, and the vehicle was stored without
    // comments. printed() reuses this open screen, so the words can only come from the box.
    screen->commentsBox()->setPlainText(QStringLiteral("Typed just now"));

    const Report report = printed(QStringLiteral("AB12CDE"));

    EXPECT_EQ(after(report, QStringLiteral("Comments"), ReportBlock::Kind::Text).text,
              QStringLiteral("Typed just now"));
}

}  // namespace
}  // namespace velmora
