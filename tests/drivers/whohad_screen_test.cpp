/*
 * Drives the screen that takes a registration and a date and lists who had the vehicle, from the
 * search to the printed statement. The fixture fills the registers and fixes today's date, which
 * the screen offers as its opening date. Message boxes and previews are recorded in scripted,
 * where the tests read them after each step. Findings about assignments appear on the screen's own
 * message line, while an entry that cannot be used raises a message box.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "drivers_fixture.h"
#include "report_fixture.h"
#include "report_writer.h"
#include "whohad.h"
#include "whohad_statement.h"
#include "widgets_date_box.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using namespace schema::field;

// Every row needs an item in column c, because a cell that was never filled gives a null item and
// it is used unchecked.
QStringList listColumn(const QTableWidget* list, int c)
{
    QStringList values;
    for (int r = 0; r < list->rowCount(); ++r)
        values << list->item(r, c)->text();
    return values;
}

// A vehicle with two drivers over the day asked, one of whom also had
// another vehicle then.
class WhoHadScreenTest : public DriversTest {
protected:
    void SetUp() override
    {
        DriversTest::SetUp();
        for (const QString& name : {schema::table::VELASSET, schema::table::VELUSER, schema::table::VELPJ})
            Table::create(openRegisterLocation(), name, schema::registerTable(name).def());
        // A local handle, closed when SetUp returns; the screen is given only a registration and
        // has to reach the table by itself.
        auto velasset = Table::open(openRegisterLocation(), schema::table::VELASSET);
        for (const auto& [code, regno] : {std::pair{1, "AB12 CDE"}, std::pair{2, "XY34 ZZZ"}}) {
            Record car = velasset->blankRecord();
            // Right-aligned in ten characters, the same form as ASSETNO below, so that assignment
            // and vehicle match.
            car.set(CODE, QStringLiteral("%1").arg(code, 10));
            car.set(REGNO, QString::fromLatin1(regno));
            car.set(MANUFACT, QStringLiteral("FORD"));
            car.set(MODEL, QStringLiteral("TRANSIT"));
            velasset->append(car);
        }
        addDriver({"ALICE", "ALICE-LIC"});
        addDriver({"BOB", "BOB-LIC"});
        auto veluser = Table::open(openRegisterLocation(), schema::table::VELUSER);
        // On 10/03/2026 the first two rows both cover vehicle 1, and the third gives BOB vehicle 2
        // as well. A null end means still assigned. On 31/12/2025 none of them has begun.
        const struct {
            int code;
            const char* driver;
            QDate start, end;
        } rows[] = {{1, "ALICE", QDate(2026, 1, 1), QDate()},
                    {1, "BOB", QDate(2026, 3, 1), QDate(2026, 3, 31)},
                    {2, "BOB", QDate(2026, 3, 5), QDate()}};
        for (const auto& a : rows) {
            Record row = veluser->blankRecord();
            row.set(ASSETNO, QStringLiteral("%1").arg(a.code, 10));
            row.set(NAMEREF, QString::fromLatin1(a.driver));
            row.set(STARTDT, a.start);
            row.set(ENDDT, a.end);
            veluser->append(row);
        }
        // Set before a test builds its screen, since the date box already shows this day right
        // after construction.
        scripted.todayValue = QDate(2026, 3, 10);
    }
};

TEST_F(WhoHadScreenTest, FindListsTheDriversAndWarnsWhenMoreThanOneHadIt)
{
    WHOHAD screen(QStringLiteral("ab12 cde"));
    EXPECT_EQ(screen.objectName(), QStringLiteral("WHOHAD"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Who Had the Vehicle"));
    EXPECT_EQ(screen.dateBox()->date(), QDate(2026, 3, 10));
    ASSERT_TRUE(screen.find());
    EXPECT_EQ(listColumn(screen.driversList(), 0), (QStringList{"ALICE", "BOB"}));
    EXPECT_EQ(listColumn(screen.driversList(), 1), (QStringList{"ALICE-LIC", "BOB-LIC"}));
    // ALICE has no other assignment, so the single row here is BOB's second vehicle.
    EXPECT_EQ(listColumn(screen.aroundList(), 1), (QStringList{"XY34 ZZZ"}));
    EXPECT_EQ(screen.messageLine()->text(),
              QStringLiteral("2 driver assignments cover 10/03/2026: check which driver had the vehicle"));

    // One day before ALICE's start. With no driver to list, the around list shows the vehicle's
    // nearest assignment instead: hers from 01/01/2026, but not BOB's later one from 01/03/2026.
    screen.dateBox()->setDate(QDate(2025, 12, 31));
    screen.findButton()->click();
    EXPECT_EQ(screen.driversList()->rowCount(), 0);
    EXPECT_EQ(listColumn(screen.aroundList(), 0), (QStringList{"ALICE"}));
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("No driver assignment covers 31/12/2025"));
    // Neither finding may interrupt the user with a box.
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(WhoHadScreenTest, MissingFieldsAndAnUnknownRegistrationAreRefused)
{
    // A registration of blanks counts as missing. The third entry is complete and fails only at
    // the lookup, which is why its message names the registration.
    const struct {
        const char* registration;
        QDate date;
        const char* message;
    } cases[] = {{"  ", QDate(2026, 3, 10), "You must complete the 'Registration'"},
                 {"AB12 CDE", QDate(), "You must complete the 'Date'"},
                 {"ZZ99 ZZZ", QDate(2026, 3, 10), "No vehicle has the registration ZZ99 ZZZ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WHOHAD screen;
        screen.registrationBox()->setText(QString::fromLatin1(c.registration));
        screen.dateBox()->setDate(c.date);
        // Two answers because two boxes come up: one from find and one from the Print button,
        // which makes the same checks again.
        scripted.answers = {Answer::Ok, Answer::Ok};
        EXPECT_FALSE(screen.find());
        expectMessage(scripted.lastMessage(), c.message, "Problem", Buttons::Ok);
        EXPECT_EQ(screen.driversList()->rowCount(), 0);
        screen.printButton()->click();  // refused the same way, nothing previewed
        EXPECT_TRUE(scripted.previews.isEmpty());
        EXPECT_EQ(scripted.messages.size(), 2);
        // scripted outlives the screen of each case, so without this the count of 2 would fail
        // from the second case on.
        scripted.messages.clear();
    }
}

TEST_F(WhoHadScreenTest, PrintPreviewsAOnePageStatementNamingTheDriversAndLicences)
{
    WHOHAD screen(QStringLiteral("AB12CDE"));
    // Print is clicked with no Find before it, so it has to look up the drivers itself.
    screen.printButton()->click();
    ASSERT_EQ(scripted.previews.size(), 1);
    const Report& statement = scripted.previews[0];
    EXPECT_EQ(statement.title, whoHadStatementTitle);
    EXPECT_EQ(reportPageCount(statement), 1);

    // Reading the PDF back needs Poppler; checked first so that a missing installation shows as
    // such and not as missing text.
    ASSERT_TRUE(popplerInstalled());
    const QString pdf = folder(QStringLiteral("out")) + QStringLiteral("statement.pdf");
    ASSERT_TRUE(writeReportPdf(statement, pdf));
    const QVector<PdfPage> pages = readPdf(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].text();
    // Cells of a row are expected on one line with single blanks between them: driver, licence,
    // registration, start and end. An open end prints as "(still assigned)", and rows of other
    // assignments carry no licence. Only presence is checked, not the order on the page; a failure
    // prints the whole page text.
    for (const char* expected :
         {"Vehicle AB12 CDE FORD TRANSIT", "Date 10/03/2026", "ALICE ALICE-LIC AB12 CDE 01/01/2026 (still assigned)",
          "BOB BOB-LIC AB12 CDE 01/03/2026 31/03/2026", "Warning: 2 driver assignments cover 10/03/2026",
          "Drivers assigned on 10/03/2026", "Other assignments of BOB around that date", "BOB XY34 ZZZ 05/03/2026"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

}  // namespace
}  // namespace velmora::test
