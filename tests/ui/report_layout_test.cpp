/*
 * Checks laid-out reports in two ways. The PDF tests pass a report through writeAndRead and
 * examine the words it returns, with their boxes in points; the image tests paint one page with
 * renderReportPage and look for pixels of a given colour. Expected positions come from
 * reportPageLayout(), turned into points by contentAreaPt or into pixels by px. Tests that need a
 * nearly full page find one by adding filler until reportPageCount of a trial copy passes 1. The
 * wrapping and logo tests run one body over several block kinds or image shapes.
 */
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "qt_print.h"
#include "report_fixture.h"
#include "report_writer.h"

namespace velmora::test {
namespace {

// A point is 1/72 inch and an inch 25.4 mm, so one millimetre is about 2.83 points and a 210 mm
// wide sheet about 595.
constexpr qreal pointsPerMm = 72.0 / 25.4;

// The content area of the standard page, in points.
QRectF contentAreaPt()
{
    const QRectF mm = reportPageLayout().paintRect(QPageLayout::Millimeter);
    // Corner and size are scaled by the same factor, so the result keeps its offset from the
    // sheet's top left corner and can be compared directly with PdfWord boxes.
    return QRectF(mm.topLeft() * pointsPerMm, mm.size() * pointsPerMm);
}

// Gives the first exact match in the page's word order, or -1. Text that occurs twice on a page is
// found only at its first place, so the tests look for words that are distinct there.
int indexOfWord(const PdfPage& page, const QString& text)
{
    for (int i = 0; i < page.words.size(); ++i) {
        if (page.words[i].text == text)
            return i;
    }
    return -1;
}

// The pointer refers into page.words, so it is good only while that page lives unchanged; callers
// keep the pages in a local vector. Null means the word is not on the page, which some tests
// expect.
const PdfWord* findWord(const PdfPage& page, const QString& text)
{
    const int i = indexOfWord(page, text);
    return i < 0 ? nullptr : &page.words[i];
}

// Joins the pages in order, keeping each page's own word order, so callers can check that text
// runs on correctly from one page to the next.
QVector<PdfWord> allWords(const QVector<PdfPage>& pages)
{
    QVector<PdfWord> words;
    for (const PdfPage& page : pages)
        words += page.words;
    return words;
}

// Every word lies inside the content area, allowing for glyph overhang.
void expectWordsInsideContent(const QVector<PdfPage>& pages)
{
    const QRectF area = contentAreaPt().adjusted(-1, -1, 1, 1);
    // EXPECT rather than ASSERT, so one run reports each stray word with its page and position.
    for (const PdfWord& word : allWords(pages))
        EXPECT_TRUE(area.contains(word.box)) << "page " << word.page + 1 << " word " << word.text.toStdString()
                                             << " at x " << word.box.left() << ".." << word.box.right();
}

using ReportLayoutTest = ReportPdfTest;

TEST_F(ReportLayoutTest, LongTableBreaksIntoPagesWithHeadingHeadingsAndNumbersOnEach)
{
    // Enough rows for more than three pages, so there are middle pages to check as well as a first
    // and a last one.
    const Report report = fleetReport(300);
    const QVector<PdfPage> pages = writeAndRead(report);
    const int count = reportPageCount(report);
    ASSERT_GT(count, 3);
    ASSERT_EQ(pages.size(), count);
    EXPECT_EQ(pdfInfoField(pdfPath(QStringLiteral("report.pdf")), QStringLiteral("Pages")), QString::number(count));

    // Kept outside the page loop: a row lost or repeated at a page break puts the numbering out of
    // step and fails at the next row.
    int nextRow = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const PdfPage& page = pages[p];
        const QString text = page.text();
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("Vehicle Summary Report Register 0007 Northern Depot From 01/01/2026 "
                                           "To 31/12/2026 Registration Maker Mileage REG")))
            << text.left(160).toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Page %1 of %2").arg(p + 1).arg(count)))
            << text.right(40).toStdString();

        // Rows continue in order from the previous page, each whole on one page.
        const PdfWord* heading = findWord(page, QStringLiteral("Mileage"));
        ASSERT_NE(heading, nullptr);
        int rowsHere = 0;
        for (int i = 0; i < page.words.size(); ++i) {
            const PdfWord& word = page.words[i];
            if (!word.text.startsWith(QStringLiteral("REG")))
                continue;
            // Padded to four digits with zeros, so row 7 must read REG0007, while its maker is
            // plain Maker7 and its mileage 7000.
            EXPECT_EQ(word.text, QStringLiteral("REG%1").arg(nextRow, 4, 10, QLatin1Char('0')));
            // Guards the two reads that follow: the maker and mileage must come right after the
            // registration on this same page, which also shows that the row was not split.
            ASSERT_LT(i + 2, page.words.size());
            EXPECT_EQ(page.words[i + 1].text, QStringLiteral("Maker%1").arg(nextRow));
            EXPECT_EQ(page.words[i + 2].text, QString::number(nextRow * 1000));
            EXPECT_GT(word.box.top(), heading->box.bottom());
            ++nextRow;
            ++rowsHere;
        }
        // A page carrying only headings and no rows would fail here.
        EXPECT_GT(rowsHere, 0);
    }
    // The counter starts at 1 and moves on once a row, so 300 rows leave it at 301.
    EXPECT_EQ(nextRow, 301);
    expectWordsInsideContent(pages);
}

TEST_F(ReportLayoutTest, RightAlignedColumnEndsAtItsRightEdge)
{
    // Thirty rows give mileages from 1000 to 30000, numbers of different widths in one column.
    const QVector<PdfPage> pages = writeAndRead(fleetReport(30));
    ASSERT_FALSE(pages.isEmpty());
    const PdfWord* small = findWord(pages[0], QStringLiteral("1000"));
    const PdfWord* large = findWord(pages[0], QStringLiteral("30000"));
    ASSERT_TRUE(small && large);
    EXPECT_NEAR(small->box.right(), large->box.right(), 0.8);
    // The wider number must begin further left; together with the equal right edges this rules out
    // left alignment and centring.
    EXPECT_LT(large->box.left(), small->box.left());
    EXPECT_NEAR(large->box.right(), contentAreaPt().right(), 6);
}

TEST_F(ReportLayoutTest, EmptyReportIsOnePageWithItsHeadingAndNumber)
{
    Report report;
    report.title = QStringLiteral("Nothing To Show");
    const QVector<PdfPage> pages = writeAndRead(report);
    ASSERT_EQ(pages.size(), 1);
    // The whole text of the page is compared, so a stray word from an absent block or logo would
    // show up too.
    EXPECT_EQ(pages[0].text(), QStringLiteral("Nothing To Show Page 1 of 1"));
    EXPECT_EQ(reportPageCount(report), 1);
}

TEST_F(ReportLayoutTest, DocumentTitleIsTheReportTitle)
{
    const Report report = fleetReport(3);
    // Called for the file it leaves behind; the title is then read from the PDF's own information,
    // not from the words on the page.
    writeAndRead(report);
    EXPECT_EQ(pdfInfoField(pdfPath(QStringLiteral("report.pdf")), QStringLiteral("Title")), report.title);
}

TEST_F(ReportLayoutTest, PdfThatCannotBeWrittenIsRefused)
{
    EXPECT_FALSE(writeReportPdf(fleetReport(3), root() + QStringLiteral("no/such/folder/report.pdf")));
}

// Long words, paragraphs, field values and cells wrap inside the page and
// lose nothing.
struct WrapCase {
    const char* name;
    // Puts the given text into the report as one kind of block, so the same test body can run over
    // each kind.
    std::function<void(Report&, const QString& text)> add;
};

// ReportLayoutTest already brings gtest's Test base, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class ReportWrapTest : public ReportLayoutTest, public ::testing::WithParamInterface<WrapCase> {};

// Makes 180 numbered words, word0 to word179, then an unbroken run of 263 characters and a last
// short word. The numbers make each word distinct, the run can only fit by being broken inside the
// word, and "after" shows that text following such a break is kept.
QString longComment()
{
    QStringList words;
    for (int i = 0; i < 180; ++i)
        words << QStringLiteral("word%1").arg(i);
    words << QString(260, u'X') + QStringLiteral("END");  // one word wider than the page
    words << QStringLiteral("after");
    return words.join(u' ');
}

TEST_P(ReportWrapTest, TextStaysInsideThePageAndIsComplete)
{
    Report report;
    report.title = QStringLiteral("Wrapping");
    const QString text = longComment();
    GetParam().add(report, text);
    const QVector<PdfPage> pages = writeAndRead(report);
    ASSERT_FALSE(pages.isEmpty());
    expectWordsInsideContent(pages);

    // A word broken over two lines comes back as two words, so both sides are compared without
    // spaces. The match must be unbroken, which also means that no footer or other cell may fall
    // inside the text.
    QString joined;
    for (const PdfWord& word : allWords(pages))
        joined += word.text;
    QString expected = text;
    expected.remove(u' ');
    EXPECT_TRUE(joined.contains(expected)) << joined.left(300).toStdString();

    // Several lines: the paragraph really wrapped.
    QSet<int> lineTops;
    // Words on one line share a top once rounded, so the number of different tops counts the
    // lines. More than three are needed.
    for (const PdfWord& word : pages[0].words) {
        if (word.text.startsWith(QStringLiteral("word")))
            lineTops.insert(qRound(word.box.top()));
    }
    EXPECT_GT(lineTops.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ReportWrapTest,
    ::testing::Values(WrapCase{"Paragraph", [](Report& r, const QString& text) { r.addText(text); }},
                      WrapCase{"FieldValue",
                               [](Report& r, const QString& text) {
                                   r.addFields({{QStringLiteral("Comments"), text}});
                               }},
                      WrapCase{"TableCell",
                               [](Report& r, const QString& text) {
                                   // The numbers 1 and 4 are width shares: the comments column
                                   // gets four fifths of the width, so the text wraps in less room
                                   // than a paragraph has.
                                   ReportBlock& table = r.addTable({{QStringLiteral("Date"), 1, Qt::AlignLeft},
                                                                    {QStringLiteral("Comments"), 4, Qt::AlignLeft}});
                                   table.rows.append({{QStringLiteral("01/02/2026")}, {text}});
                               }},
                      WrapCase{"HeadingLine", [](Report& r, const QString& text) { r.headingLines << text; }}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ReportLayoutTest, TableCellsWrapWithinTheirColumns)
{
    Report report;
    report.title = QStringLiteral("Columns");
    ReportBlock& table =
        report.addTable({{QStringLiteral("Left"), 1, Qt::AlignLeft}, {QStringLiteral("Right"), 1, Qt::AlignLeft}});
    // The first 600 characters end among the numbered words, at the first letter of word87, so the
    // 263-character run stays out and this test covers ordinary wrapping alone.
    table.rows.append({{longComment().left(600)}, {QStringLiteral("beside")}});
    const QVector<PdfPage> pages = writeAndRead(report);
    ASSERT_EQ(pages.size(), 1);
    const PdfWord* right = findWord(pages[0], QStringLiteral("Right"));
    ASSERT_NE(right, nullptr);
    for (const PdfWord& word : pages[0].words) {
        // Picks out the left cell's words; each must end before the right column starts, or the
        // two cells would print over each other.
        if (word.text.startsWith(QStringLiteral("word"))) {
            EXPECT_LT(word.box.right(), right->box.left()) << word.text.toStdString();
        }
    }
    const PdfWord* beside = findWord(pages[0], QStringLiteral("beside"));
    ASSERT_NE(beside, nullptr);
    // The neighbouring cell keeps to its own column, in line with the heading above it, however
    // many lines the left cell takes.
    EXPECT_NEAR(beside->box.left(), right->box.left(), 0.5);
}

TEST_F(ReportLayoutTest, RowTallerThanAPageIsSplitAcrossPages)
{
    Report report;
    report.title = QStringLiteral("Tall");
    ReportBlock& table = report.addTable({{QStringLiteral("Notes"), 1, Qt::AlignLeft}});
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("line%1").arg(i);
    // Short rows before and after the tall one show that the split neither swallows its neighbours
    // nor changes their order.
    table.rows.append({{QStringLiteral("before")}});
    table.rows.append({{lines.join(u'\n')}});
    table.rows.append({{QStringLiteral("after")}});
    const QVector<PdfPage> pages = writeAndRead(report);
    ASSERT_GE(pages.size(), 2);
    // In order, each line once, and the first part starts on the first page.
    QStringList seen;
    for (const PdfWord& word : allWords(pages)) {
        if (word.text.startsWith(QStringLiteral("line")) || word.text == QStringLiteral("before") ||
            word.text == QStringLiteral("after"))
            seen << word.text;
    }
    // Comparing whole lists catches a line that is missing, doubled or out of order at the page
    // break.
    EXPECT_EQ(seen, QStringList{QStringLiteral("before")} + lines + QStringList{QStringLiteral("after")});
    // The tall row must start in the room left on the first page, not move to the next page as a
    // whole.
    EXPECT_NE(findWord(pages[0], QStringLiteral("line1")), nullptr);
    for (const PdfPage& page : pages)
        EXPECT_NE(findWord(page, QStringLiteral("Notes")), nullptr) << "headings on page " << &page - pages.data() + 1;
    expectWordsInsideContent(pages);
}

TEST_F(ReportLayoutTest, SectionTitleIsNotLeftAloneAtTheFootOfAPage)
{
    Report report = fleetReport(0);
    // fleetReport(0) still brings blocks of its own; clearing them keeps its title and heading
    // lines but leaves the body empty for the filler.
    report.blocks.clear();
    // Fill the first page almost to the foot with lines of text.
    for (int i = 0; i < 200; ++i) {
        // The trial copy takes the title and text while the report itself gets only filler. The
        // loop stops at the first copy that spills, so the report built after it has exactly that
        // copy's content and must come to two pages.
        Report probe = report;
        probe.addTitle(QStringLiteral("Drivers"));
        probe.addText(QStringLiteral("Driver text"));
        if (reportPageCount(probe) > 1)
            break;
        report.addText(QStringLiteral("filler%1").arg(i));
    }
    report.addTitle(QStringLiteral("Drivers"));
    report.addText(QStringLiteral("Driver text"));
    const QVector<PdfPage> pages = writeAndRead(report);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(findWord(pages[0], QStringLiteral("Drivers")), nullptr);
    EXPECT_NE(findWord(pages[1], QStringLiteral("Drivers")), nullptr);
}

// A table's headings (and the title above them) move with a first row that
// is too tall for what is left of the page, rather than stay behind alone.
TEST_F(ReportLayoutTest, TableHeadingsAndTheirTitleGoWithATallFirstRow)
{
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "with a title" : "without a title");
        // Here lines counts remark sentences, not printed lines: they are joined by spaces into a
        // single cell, which wraps them. One makes a short row, twelve a tall one.
        auto addTable = [titled](Report& report, int lines) {
            if (titled)
                report.addTitle(QStringLiteral("Incidents"));
            QStringList words;
            for (int i = 0; i < lines; ++i)
                words << QStringLiteral("Remark%1 about the clutch and the brakes and the lights.").arg(i);
            ReportBlock& table = report.addTable({{QStringLiteral("Dated"), 1}, {QStringLiteral("Remarks"), 3}});
            table.rows.append({{QStringLiteral("15/11/2024")}, {words.join(u' ')}});
        };
        Report report = fleetReport(0);
        report.blocks.clear();
        // Fill the first page until the headings and a one-line row only just fit.
        for (int i = 0; i < 200; ++i) {
            // Unlike the section title test, the copy includes the next filler line, and that line
            // is kept only if everything still fits. The report thus ends with room for the
            // headings and a one-remark row, so only the height of the twelve-remark row can push
            // the headings over.
            Report probe = report;
            probe.addText(QStringLiteral("filler%1").arg(i));
            addTable(probe, 1);
            if (reportPageCount(probe) > 1)
                break;
            report.addText(QStringLiteral("filler%1").arg(i));
        }
        addTable(report, 12);
        const QVector<PdfPage> pages = writeAndRead(report);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(findWord(pages[0], QStringLiteral("Remarks")), nullptr);
        EXPECT_EQ(findWord(pages[0], QStringLiteral("Incidents")), nullptr);
        EXPECT_NE(findWord(pages[1], QStringLiteral("Remarks")), nullptr);
        EXPECT_NE(findWord(pages[1], QStringLiteral("Remark0")), nullptr);
        // The title must be on the second page when there is one, and absent in the untitled
        // round.
        EXPECT_EQ(findWord(pages[1], QStringLiteral("Incidents")) != nullptr, titled);
    }
}

TEST_F(ReportLayoutTest, FieldsShowLabelsBesideTheirValues)
{
    Report report;
    report.title = QStringLiteral("Vehicle");
    report.addFields({{QStringLiteral("Registration:"), QStringLiteral("AB12CDE")},
                      {QStringLiteral("Make:"), QStringLiteral("Ford")}});
    const QVector<PdfPage> pages = writeAndRead(report);
    ASSERT_EQ(pages.size(), 1);
    const PdfWord* label = findWord(pages[0], QStringLiteral("Registration:"));
    const PdfWord* value = findWord(pages[0], QStringLiteral("AB12CDE"));
    const PdfWord* make = findWord(pages[0], QStringLiteral("Make:"));
    const PdfWord* ford = findWord(pages[0], QStringLiteral("Ford"));
    ASSERT_TRUE(label && value && make && ford);
    EXPECT_NEAR(label->box.top(), value->box.top(), 1.5);
    EXPECT_GT(value->box.left(), label->box.right());
    // The labels differ in length, yet both values must start at the same place, so the value
    // column is shared by the fields and does not follow each label.
    EXPECT_NEAR(value->box.left(), ford->box.left(), 0.5);
    EXPECT_GT(make->box.top(), label->box.bottom() - 1);
}

// Rendered images.

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
// Limits rather than an exact colour, so slight blending still counts; stronger blending at an
// edge does not, which is one reason the size checks allow two pixels.
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }
// The limit of 110 lies well below the tint's grey of 218, so a tinted ground is not counted as
// ink.
bool isInk(QRgb c) { return qGray(c) < 110; }
bool isTint(QRgb c) { return qRed(c) == 218 && qGreen(c) == 218 && qBlue(c) == 218; }

// The tinted ground's inside: tint with tint on all four sides (an
// antialiased edge of a glyph may happen to hit the colour, a fill does not
// stop there).
QRect tintedGround(const QImage& image)
{
    // Starts null and grows by each pixel that passes, so it stays null when there is no fill. The
    // fill's outer rim fails the four-neighbour test: a 10 by 6 fill gives an 8 by 4 box. The
    // loops keep one pixel off the image's edge so that each neighbour exists.
    QRect box;
    for (int y = 1; y + 1 < image.height(); ++y) {
        for (int x = 1; x + 1 < image.width(); ++x) {
            if (isTint(image.pixel(x, y)) && isTint(image.pixel(x - 1, y)) && isTint(image.pixel(x + 1, y)) &&
                isTint(image.pixel(x, y - 1)) && isTint(image.pixel(x, y + 1)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Millimetres to whole pixels: at 96 dpi a 210 by 297 mm sheet is 794 by 1123.
int px(qreal mm, int dpi = 96) { return qRound(mm * dpi / 25.4); }

TEST(ReportImageTest, PageImageIsTheWholeSheetWithInkOnlyInsideTheMargins)
{
    Report report = fleetReport(120);
    report.addText(longComment());
    const int count = reportPageCount(report);
    ASSERT_GE(count, 2);
    const QRectF content = reportPageLayout().paintRect(QPageLayout::Millimeter);
    for (int page : {0, count - 1}) {
        const QImage image = renderReportPage(report, page, 96);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(px(210), px(297)));
        // Anything slightly darker than white counts here, so faint edges and tints must keep to
        // the margins as well as black text.
        const QRect ink = pixelBox(image, [](QRgb c) { return qGray(c) < 250; });
        ASSERT_FALSE(ink.isEmpty());
        // Two pixels of slack on each side: the corner moves out by 2, so width and height grow by
        // 4.
        const QRect allowed(px(content.left()) - 2, px(content.top()) - 2, px(content.width()) + 4,
                            px(content.height()) + 4);
        EXPECT_TRUE(allowed.contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    // Pages are numbered from 0, so count is the first number past the end; both ends of the range
    // must give a null image.
    EXPECT_TRUE(renderReportPage(report, count, 96).isNull());
    EXPECT_TRUE(renderReportPage(report, -1, 96).isNull());
}

struct LogoCase {
    const char* name;
    QSize size;
};

class ReportLogoTest : public ::testing::TestWithParam<LogoCase> {};

TEST_P(ReportLogoTest, LogoSitsAtTheHeadingsRightKeepingItsProportionsOnEveryPage)
{
    Report report = fleetReport(150);
    // Pure red sets the logo apart from the text, so its box can be found by colour alone.
    report.logo = solid(GetParam().size.width(), GetParam().size.height(), Qt::red);
    const int count = reportPageCount(report);
    ASSERT_GE(count, 2);
    const QRectF content = reportPageLayout().paintRect(QPageLayout::Millimeter);
    QRect first;
    for (int page : {0, count - 1}) {
        const QImage image = renderReportPage(report, page, 150);
        const QRect logo = pixelBox(image, isRed);
        ASSERT_FALSE(logo.isEmpty()) << "page " << page + 1;
        const qreal aspect = qreal(logo.width()) / logo.height();
        const qreal expected = qreal(GetParam().size.width()) / GetParam().size.height();
        // The tolerance is relative, because the aspects range from 0.25 for the tall logo to 4
        // for the wide one.
        EXPECT_NEAR(aspect, expected, expected * 0.05);
        // QRect::right() is the last pixel inside the box, so one is added to compare it with the
        // margin's edge.
        EXPECT_NEAR(logo.right() + 1, px(content.right(), 150), 2);
        EXPECT_NEAR(logo.top(), px(content.top(), 150), 2);
        EXPECT_LE(logo.height(), px(40, 150));
        if (page == 0) {
            first = logo;
        } else {
            // Page 0 comes first in the loop and sets the box; the last page must match it to the
            // pixel.
            EXPECT_EQ(logo, first);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReportLogoTest,
                         ::testing::Values(LogoCase{"Wide", QSize(400, 100)}, LogoCase{"Tall", QSize(60, 240)},
                                           LogoCase{"Tiny", QSize(4, 3)}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(ReportImageTest, BodyImageIsScaledToFitItsBoxKeepingProportions)
{
    // Only the proportions of the pixels matter; the box sets the size. 400 by 200 in a 40 mm
    // square is limited by width to 40 by 20, 100 by 300 in 60 by 45 by height to 15 by 45, and 50
    // by 25 is enlarged to 80 by 40. The last box is wider than the page, so the content width
    // takes its place and the height is a quarter of it.
    struct Case {
        QSize pixels;
        QSizeF boxMm;
        QSizeF expectedMm;
    };
    const QSizeF contentMm = reportPageLayout().paintRect(QPageLayout::Millimeter).size();
    for (const Case& c :
         {Case{QSize(400, 200), QSizeF(40, 40), QSizeF(40, 20)}, Case{QSize(100, 300), QSizeF(60, 45), QSizeF(15, 45)},
          Case{QSize(50, 25), QSizeF(80, 80), QSizeF(80, 40)},
          Case{QSize(4000, 1000), QSizeF(1000, 1000), QSizeF(contentMm.width(), contentMm.width() / 4)}}) {
        Report report;
        report.title = QStringLiteral("Photo");
        report.addImage(solid(c.pixels.width(), c.pixels.height(), Qt::blue), c.boxMm);
        const QImage image = renderReportPage(report, 0, 150);
        const QRect box = pixelBox(image, isBlue);
        SCOPED_TRACE(std::to_string(c.pixels.width()) + "x" + std::to_string(c.pixels.height()));
        EXPECT_NEAR(box.width(), px(c.expectedMm.width(), 150), 2);
        EXPECT_NEAR(box.height(), px(c.expectedMm.height(), 150), 2);
    }
}

TEST(ReportImageTest, MarkedCellIsBoldOnATintedGround)
{
    // The two reports differ only in the mark, so differences between their images come from it
    // and the same rectangle can be compared in both.
    auto report = [](bool marked) {
        Report r;
        r.title = QStringLiteral("Marks");
        ReportBlock& table = r.addTable({{QStringLiteral("Due"), 1, Qt::AlignLeft}, {QString(), 3, Qt::AlignLeft}});
        table.rows.append({{QStringLiteral("12/03/2026"), marked}, {QStringLiteral("plain")}});
        return r;
    };
    const QImage plain = renderReportPage(report(false), 0, 150);
    const QImage marked = renderReportPage(report(true), 0, 150);
    EXPECT_TRUE(tintedGround(plain).isEmpty());
    // Gives back the one-pixel rim that tintedGround leaves out.
    const QRect tint = tintedGround(marked).adjusted(-1, -1, 1, 1);
    ASSERT_FALSE(tint.isEmpty());
    // The tinted ground covers the first column of the row only.
    const QRectF content = reportPageLayout().paintRect(QPageLayout::Millimeter);
    EXPECT_NEAR(tint.left(), px(content.left(), 150), 2);
    // The column shares are 1 and 3, so the first column is a quarter of the content width.
    EXPECT_NEAR(tint.width(), px(content.width() / 4, 150), 3);
    // Bolder: more ink inside the cell than the same text unmarked.
    EXPECT_GT(pixelCount(marked, tint, isInk), pixelCount(plain, tint, isInk) * 1.15);
    // The other cell is the same in both.
    const QRect rest(tint.right() + 1, tint.top(), px(content.right(), 150) - tint.right(), tint.height());
    // Equal counts show that the bold type stays within its own cell.
    EXPECT_EQ(pixelCount(marked, rest, isInk), pixelCount(plain, rest, isInk));
}

}  // namespace
}  // namespace velmora::test
