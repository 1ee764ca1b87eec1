/*
 * Prints one vehicle's detail report to a real PDF, reads the file back and checks that its text
 * is complete and in order. The print button leaves the report in ui.previews, writeReportPdf
 * turns it into a file, and the words read from each page are put into reading order and joined
 * into one text. The whole run is done once with day-first and once with month-first dates, so
 * expected dates come from the parameter.
 */
#include <QToolButton>

#include <algorithm>

#include "assets_fixture.h"
#include "report_fixture.h"
#include "report_writer.h"

namespace velmora {
namespace {

using test::on;

struct DateOrderCase {
    bool americanDates;
    QStringList eventDates;  // as the report must show them, in its order
    QString nextMot;
};

// GoogleTest finds this by argument lookup and prints the date order in place of the raw bytes of
// the struct.
void PrintTo(const DateOrderCase& c, std::ostream* os) { *os << (c.americanDates ? "mm/dd/yyyy" : "dd/mm/yyyy"); }

class VehicleDetailPdfTest : public test::AssetsTest, public ::testing::WithParamInterface<DateOrderCase> {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a machine without Poppler
        // reports this and not a failed read.
        ASSERT_TRUE(test::popplerInstalled());
    }
};

// The page's words line by line, top to bottom and each line left to
// right, joined by blanks: the text as a reader reads it.
QString readingOrder(const test::PdfPage& page)
{
    QVector<test::PdfWord> words = page.words;
    std::sort(words.begin(), words.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
        // Words whose middles lie within a few points are on one line.
        const qreal ay = a.box.center().y();
        const qreal by = b.box.center().y();
        if (qAbs(ay - by) > 3)
            return ay < by;
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const test::PdfWord& word : words)
        texts.append(word.text);
    return texts.join(u' ');
}

// Where each text first occurs in the text, from `from` on; -1 when missing.
QVector<qsizetype> positions(const QString& text, const QStringList& parts)
{
    // Each search begins behind the last find, so a part that occurs only earlier counts as
    // missing: in "a b a" the parts b, a give 2 and 4. A missing part leaves the starting point as
    // it was, and those after it are still looked for.
    QVector<qsizetype> found;
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        found.append(at);
        if (at >= 0)
            from = at + part.size();
    }
    return found;
}

TEST_P(VehicleDetailPdfTest, OneVehiclesReportReadsBackInOrder)
{
    pv().americanDates = GetParam().americanDates;
    QString remark;
    // Some 800 characters, enough to run over several lines. The first and last words are checked
    // below, so a text cut short is noticed.
    for (int i = 1; i <= 30; ++i)
        remark += QStringLiteral("Remark%1 about the clutch. ").arg(i);
    remark += QStringLiteral("Finalword");

    addVehicle(1, QStringLiteral("AB12CDE"),
               {{QStringLiteral("MANUFACT"), QStringLiteral("FORD")},
                {QStringLiteral("MODEL"), QStringLiteral("TRANSIT")},
                {QStringLiteral("SUPPLIER"), QStringLiteral("DEPOT MOTORS")},
                {QStringLiteral("NEXTMOT"), on("15/03/2026")}});
    // A second vehicle with an event of its own, so that rows of the wrong vehicle would show in
    // the report.
    addVehicle(2, QStringLiteral("ZZ99ZZZ"));
    addEvent(1, "MOT", "10/05/2023");
    addEvent(1, "MOT", "10/05/2024");
    addEvent(1, "SRV", "20/06/2024");
    addEvent(1, "TAX", "01/07/2024");
    addEvent(1, "INC", "15/11/2024", {{QStringLiteral("COMMENTS"), remark}});
    addEvent(2, "MOT", "03/04/2025");
    addAssignment(1, QStringLiteral("JONES"), "01/02/2023");

    openScreen().printButton()->click();
    ASSERT_EQ(ui.previews.size(), 1);
    const QString path = root() + QStringLiteral("detail.pdf");
    ASSERT_TRUE(writeReportPdf(ui.previews.front(), path));
    const QVector<test::PdfPage> pages = test::readPdf(path);
    ASSERT_FALSE(pages.isEmpty());

    QStringList pageTexts;
    for (const test::PdfPage& page : pages) {
        pageTexts.append(readingOrder(page));
        for (const test::PdfWord& word : page.words)
            EXPECT_LE(word.box.right(), page.size.width()) << word.text.toStdString() << " runs off the page";
    }
    // Pages are joined before the order is checked, so it does not matter where a page break
    // falls.
    const QString text = pageTexts.join(u' ');

    EXPECT_TRUE(text.contains(QStringLiteral("Vehicle Detail Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("AB12CDE")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZZ99ZZZ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Manufacturer FORD"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Next MOT ") + GetParam().nextMot));

    // The order runs over the whole report: the event dates, then the remark of the last event
    // from its first to its last word, then the drivers. The INC event of 15/11/2024 comes after
    // the others although it is the newest.
    QStringList inOrder{QStringLiteral("Events")};
    inOrder += GetParam().eventDates;
    inOrder += QStringList{QStringLiteral("Remark1"), QStringLiteral("Finalword"), QStringLiteral("Drivers"),
                           QStringLiteral("JONES")};
    const QVector<qsizetype> at = positions(text, inOrder);
    for (qsizetype i = 0; i < at.size(); ++i)
        EXPECT_GE(at[i], 0) << inOrder[i].toStdString() << " missing or out of order in: " << text.toStdString();
    // Vehicle 2's event date must be looked for in the format in use; in the other one it would be
    // absent anyway and prove nothing.
    EXPECT_FALSE(text.contains(GetParam().americanDates ? QStringLiteral("04/03/2025") : QStringLiteral("03/04/2025")));
}

INSTANTIATE_TEST_SUITE_P(
    DateOrders, VehicleDetailPdfTest,
    ::testing::Values(
        DateOrderCase{false, {"01/07/2024", "20/06/2024", "10/05/2024", "10/05/2023", "15/11/2024"}, "15/03/2026"},
        DateOrderCase{true, {"07/01/2024", "06/20/2024", "05/10/2024", "05/10/2023", "11/15/2024"}, "03/15/2026"}),
    [](const auto& instance) {
        // Test names may hold only letters, digits and underscores, so the cases are named in
        // words and not by their date patterns.
        return instance.param.americanDates ? std::string("MonthFirst") : std::string("DayFirst");
    });

}  // namespace
}  // namespace velmora
