/*
 * Reads finished PDF files back for the tests and measures rendered images. readPdf() runs
 * pdftotext through runTool(), turns its tagged lines into pages of words, then has
 * sortIntoLines() put each page in reading order so that its text can be compared. A tool that
 * fails marks the test failed and gives empty text, so callers get no pages or an empty field
 * instead of an exception. ReportPdfTest joins writing and reading, and fleetReport() supplies a
 * report to write.
 */
#include "report_fixture.h"

#include <QProcess>

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <algorithm>

#include "installed.h"
#include "report_writer.h"

namespace velmora::test {

namespace {

// Waits at most 60 seconds. A program that cannot start, crashes or exits with a code other than 0
// counts as failed too; the failure is not fatal, so the caller goes on with the empty text.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words come out of pdftotext as HTML text, so "&amp;amp;" has to become "&amp;" again before
// a test compares it.
QString unescaped(const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); }

// Words in reading order: lines from the top, each from the left (poppler
// gives table columns one after the other).
void sortIntoLines(QVector<PdfWord>& words)
{
    // Ordering by the top edge first brings the words of a line next to each other, so that one
    // pass can cut the list into lines.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
    QVector<PdfWord> sorted;
    int lineStart = 0;
    qreal lineBottom = -1;
    // Runs one step past the last word, so that the last line is sorted as well; the size is
    // tested first, which keeps words[i] in range.
    for (int i = 0; i <= words.size(); ++i) {
        // A word belongs to the line while its middle is not below the line's bottom. With a line
        // from 100 to 112, a word from 101 to 113 (middle 107) joins it and one from 114 to 126
        // (middle 120) starts the next.
        const bool newLine = i == words.size() || words[i].box.center().y() > lineBottom;
        if (newLine && i > lineStart) {
            std::stable_sort(words.begin() + lineStart, words.begin() + i,
                             [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
            lineStart = i;
        }
        // The line reaches down to its lowest word so far, so a tall word keeps smaller ones
        // beside it in the line.
        if (i < words.size())
            lineBottom = newLine ? words[i].box.bottom() : std::max(lineBottom, words[i].box.bottom());
    }
}

}  // namespace

QString PdfPage::text() const
{
    QStringList parts;
    for (const PdfWord& word : words)
        parts << word.text;
    return parts.join(u' ');
}

::testing::AssertionResult popplerInstalled()
{
    if (::testing::AssertionResult pdftotext = installed("pdftotext", "poppler-utils"); !pdftotext)
        return pdftotext;
    return installed("pdfinfo", "poppler-utils");
}

QVector<PdfPage> readPdf(const QString& path)
{
    // The "-" sends the result to standard output, where runTool() picks it up.
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageTag(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QVector<PdfPage> pages;
    const QStringList lines = html.split(u'\n');
    for (const QString& line : lines) {
        // Tags are matched line by line, so each must stand whole on one line; other lines are
        // passed over, as is a word before the first page.
        if (const auto page = pageTag.match(line); page.hasMatch()) {
            pages.append({QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble()), {}});
        } else if (const auto word = wordTag.match(line); word.hasMatch() && !pages.isEmpty()) {
            const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
            const QPointF bottomRight(word.captured(3).toDouble(), word.captured(4).toDouble());
            pages.back().words.append(
                {int(pages.size()) - 1, unescaped(word.captured(5)), QRectF(topLeft, bottomRight)});
        }
    }
    for (PdfPage& page : pages)
        sortIntoLines(page.words);
    return pages;
}

// The colon is part of the match, so "Pages" does not find "Page size:". The first such line
// counts, and a field that is absent gives an empty string.
QString pdfInfoField(const QString& path, const QString& field)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

QRect pixelBox(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read as QRgb, so the image must be in a format of 32 bits a pixel.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (matches(row[x]))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int pixelCount(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches)
{
    int count = 0;
    // Parts of the area outside the image are cut off, so no pixel beyond a row is read; an area
    // wholly outside counts 0.
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += matches(row[x]) ? 1 : 0;
    }
    return count;
}

void ReportPdfTest::SetUp()
{
    TempRootTest::SetUp();
    ASSERT_TRUE(popplerInstalled());
}

QString ReportPdfTest::pdfPath(const QString& name) const { return root() + name; }

QVector<PdfPage> ReportPdfTest::writeAndRead(const Report& report, const QString& name)
{
    const QString path = pdfPath(name);
    // A failed write is recorded but does not stop the test here, so a failure of pdftotext may
    // follow it.
    EXPECT_TRUE(writeReportPdf(report, path));
    return readPdf(path);
}

Report fleetReport(int rows)
{
    Report report;
    report.title = QStringLiteral("Vehicle Summary Report");
    report.headingLines = {QStringLiteral("Register 0007 Northern Depot"),
                           QStringLiteral("From 01/01/2026 To 31/12/2026")};
    ReportBlock& table = report.addTable({{QStringLiteral("Registration"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Maker"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Mileage"), 1, Qt::AlignRight}});
    // Numbered from 1: row 7 holds "REG0007", "Maker7" and "7000". With rows at 0 the table has
    // its columns only.
    for (int i = 1; i <= rows; ++i) {
        table.rows.append({{QStringLiteral("REG%1").arg(i, 4, 10, QLatin1Char('0'))},
                           {QStringLiteral("Maker%1").arg(i)},
                           {QString::number(i * 1000)}});
    }
    return report;
}

}  // namespace velmora::test
