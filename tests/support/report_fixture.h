#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>

#include "report.h"
#include "temp_root.h"

namespace velmora::test {

// A word of a PDF page as poppler reads it, in points from the sheet's top-left.
struct PdfWord {
    int page = 0;  // from 0
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size;  // points
    QVector<PdfWord> words;
    QString text() const;  // the words joined by single blanks
};

// Reading PDF files back with poppler-utils (pdftotext, pdfinfo); a test
// that reads one asserts popplerInstalled() first.
::testing::AssertionResult popplerInstalled();
QVector<PdfPage> readPdf(const QString& path);
QString pdfInfoField(const QString& path, const QString& field);

// The bounding box of the pixels matching a test; empty when none does.
QRect pixelBox(const QImage& image, const std::function<bool(QRgb)>& matches);
int pixelCount(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches);

// A report's file written and read back.
class ReportPdfTest : public TempRootTest {
protected:
    void SetUp() override;

    // Writes the report as a PDF in the test's folder and reads it back.
    QVector<PdfPage> writeAndRead(const Report& report, const QString& name = QStringLiteral("report.pdf"));
    QString pdfPath(const QString& name) const;
};

// A plain report: the title, two heading lines, one table of rows rows
// with cells "REGnnnn", "Maker n", "Model n".
Report fleetReport(int rows);

}  // namespace velmora::test
