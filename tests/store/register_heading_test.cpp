/*
 * Checks how a register's heading (number, title and logo) is read from its VELPJ table and then
 * put into a line of text and onto a report. Each test starts with an empty VELPJ in a new folder
 * and adds rows through the fixture's open table. One form of readRegisterHeading searches a given
 * table for a given number; the other takes no arguments and depends on the program variables for
 * the place and the project, so those have to be set first.
 */
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include "picture_bytes.h"
#include "program_variables.h"
#include "qt_print.h"
#include "register_heading.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"

namespace velmora {
namespace {

class RegisterHeadingTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = folder(QStringLiteral("register"));
        const QString path = tablePath(pv().datalocation, QStringLiteral("VELPJ"));
        // The table has to be created before it is opened. It is opened shared, so that other code
        // can open it too while the fixture keeps it.
        createTableFile(path, schema::registerTable(QStringLiteral("VELPJ")).def());
        velpj_ = openTableFile(path, OpenMode::Shared);
        velpj_->setOrder(QStringLiteral("VELPJ"));
    }

    void addHeader(const QString& number, const QString& title, const QByteArray& logo = {})
    {
        Record row = velpj_->blankRecord();
        row.set(QStringLiteral("PROJECTNO"), number);
        row.set(QStringLiteral("PROJTITLE"), title);
        row.set(QStringLiteral("LOGO"), logo);
        velpj_->append(row);
    }

    static QByteArray png() { return test::pictureFileBytes(30, 10, Qt::green); }

    std::unique_ptr<Table> velpj_;
};

TEST_F(RegisterHeadingTest, ReadsNumberTitleAndLogoOfTheRegister)
{
    addHeader(QStringLiteral("ABC"), QStringLiteral("Other Register"));
    // AB is also the start of ABC, which was added first, so a search that compared only the
    // beginning could stop at the wrong row. The spaces after the title are there to be trimmed.
    addHeader(QStringLiteral("AB"), QStringLiteral("Fleet  "), png());
    velpj_->goTop();
    // The caller's position has to survive the reading, so it is noted here and compared at the
    // end.
    const qint64 cursor = velpj_->recno();

    const RegisterHeading heading = readRegisterHeading(*velpj_, QStringLiteral("AB"));

    EXPECT_EQ(heading.number, QStringLiteral("AB"));
    EXPECT_EQ(heading.title, QStringLiteral("Fleet"));
    EXPECT_EQ(heading.logo.size(), QSize(30, 10));
    EXPECT_EQ(velpj_->recno(), cursor);
}

TEST_F(RegisterHeadingTest, NumberOfNoHeaderGivesAnEmptyHeading)
{
    addHeader(QStringLiteral("ABC"), QStringLiteral("Other Register"), png());

    // AB is shorter than the stored ABC and ABCD is longer, so a match on the common part in
    // either direction would be caught.
    for (const QString& number : {QStringLiteral("AB"), QStringLiteral(""), QStringLiteral("ABCD")}) {
        const RegisterHeading heading = readRegisterHeading(*velpj_, number);
        EXPECT_TRUE(heading.number.isEmpty()) << number.toStdString();
        EXPECT_TRUE(heading.title.isEmpty());
        EXPECT_TRUE(heading.logo.isNull());
    }
}

TEST_F(RegisterHeadingTest, UnreadableLogoIsNoLogo)
{
    addHeader(QStringLiteral("AB"), QStringLiteral("Fleet"), QByteArray("not a picture"));
    const RegisterHeading heading = readRegisterHeading(*velpj_, QStringLiteral("AB"));
    // A bad picture costs only the logo; the rest of the heading is still read.
    EXPECT_EQ(heading.title, QStringLiteral("Fleet"));
    EXPECT_TRUE(heading.logo.isNull());
}

TEST_F(RegisterHeadingTest, OpenRegistersHeadingFollowsTheProject)
{
    addHeader(QStringLiteral("ONE"), QStringLiteral("First"));
    addHeader(QStringLiteral("TWO"), QStringLiteral("Second"));
    // TWO is the second row, so simply taking the first header would give the wrong title.
    pv().project = QStringLiteral("TWO");
    EXPECT_EQ(readRegisterHeading().title, QStringLiteral("Second"));
}

TEST_F(RegisterHeadingTest, HeadingLineAndReportHeading)
{
    EXPECT_EQ(registerHeadingLine({QStringLiteral("AB"), QStringLiteral("Fleet"), {}}),
              QStringLiteral("Database AB: Fleet"));
    // Without a title the colon goes too, and a heading with no number gives no line at all.
    EXPECT_EQ(registerHeadingLine({QStringLiteral("AB"), QString(), {}}), QStringLiteral("Database AB"));
    EXPECT_EQ(registerHeadingLine({}), QString());

    QImage logo(5, 5, QImage::Format_RGB32);
    logo.fill(Qt::red);
    Report report;
    // An old line is put in first, to show that the heading lines are replaced and not added to.
    report.headingLines = {QStringLiteral("left from before")};
    setReportHeading(report, QStringLiteral("Some Report"), {QStringLiteral("AB"), QStringLiteral("Fleet"), logo});
    EXPECT_EQ(report.title, QStringLiteral("Some Report"));
    EXPECT_EQ(report.headingLines, QStringList{"Database AB: Fleet"});
    EXPECT_EQ(report.logo, logo);

    // An empty heading also clears the line and logo set above, so a report used again keeps
    // nothing of the last register.
    setReportHeading(report, QStringLiteral("Some Report"), {});
    EXPECT_TRUE(report.headingLines.isEmpty());
    EXPECT_TRUE(report.logo.isNull());
}

}  // namespace
}  // namespace velmora
