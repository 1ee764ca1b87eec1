/*
 * Checks readCsv and CsvWriter against each other and against Python's csv module, so that an
 * error shared by reader and writer cannot hide. One awkward set of records goes from Python to
 * the reader, and from the writer to both Python and the reader. Smaller tests then pin down
 * quoting, row numbering and the row and reason carried by a CsvError.
 */
#include <gmock/gmock.h>

#include "csv_reader.h"
#include "csv_writer.h"
#include "interchange_fixture.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

using CsvReaderTest = test::InterchangeTest;

// What a spreadsheet's cells may hold: separators of both kinds, quotes,
// line breaks, blanks at the ends, letters beyond ASCII, empty cells.
const QVector<QStringList> awkwardRecords{
    {"REGNO", "MODEL", "COMMENTS"},
    {"AB12 CDE", "Focus, 1.6", "first line\nsecond line"},
    {"XY99 ZZZ", "The \"Big\" One; long", ""},
    {"ŠK01 ODA", " Octavia ", "a\n\nb, \"c\""},
    {"", "", "last"},
};

// Files written by Python's csv module as spreadsheets write them are read
// back record for record.
TEST_F(CsvReaderTest, ReadsWhatPythonWritesInTheDialectsSpreadsheetsUse)
{
    // Members left out take the defaults of PythonDialect, so the first entry means UTF-8, comma,
    // CRLF and quotes only where needed.
    const QVector<test::PythonDialect> dialects{
        {"comma, CRLF"},
        {"semicolon", "utf-8", ";"},
        {"byte-order mark", "utf-8-sig"},
        {"byte-order mark and semicolon, every field quoted", "utf-8-sig", ";", "\r\n", true},
        {"line feeds only", "utf-8", ",", "\n"},
    };
    for (const test::PythonDialect& dialect : dialects) {
        SCOPED_TRACE(dialect.name);
        const QString path = root() + QStringLiteral("file.csv");
        test::writeByPython(path, awkwardRecords, dialect);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is opened without QIODevice::Text, so the reader gets the line ends exactly as
        // Python wrote them.
        const CsvTable table = readCsv(file.readAll());
        EXPECT_EQ(table.separator, QChar::fromLatin1(dialect.delimiter[0]));
        EXPECT_EQ(table.header, awkwardRecords[0]);
        // Rows exclude the header, so row i is compared with record i + 1. The size is asserted
        // first because the code below indexes into the rows.
        ASSERT_EQ(table.rows.size(), awkwardRecords.size() - 1);
        for (qsizetype i = 0; i < table.rows.size(); ++i)
            EXPECT_EQ(table.rows[i].fields, awkwardRecords[i + 1]) << "record " << i + 1;
        // A quoted line break stays inside its row: rows are numbered as a
        // spreadsheet numbers them.
        EXPECT_EQ(table.rows[1].number, 3);
    }
}

TEST_F(CsvReaderTest, WhatTheWriterWritesPythonReadsBackAndSoDoesTheReader)
{
    CsvWriter writer;
    for (const QStringList& record : awkwardRecords)
        writer.writeRecord(record);
    const QString path = root() + QStringLiteral("written.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.bytes());
    // Closing flushes what QFile still buffers; Python opens the same path in another process and
    // could otherwise find it incomplete.
    file.close();
    EXPECT_EQ(test::readByPython(path), awkwardRecords);
    const CsvTable table = readCsv(writer.bytes());
    EXPECT_EQ(table.header, awkwardRecords[0]);
    EXPECT_EQ(table.rows.back().fields, awkwardRecords.back());
}

TEST_F(CsvReaderTest, WriterQuotesOnlyWhatNeedsIt)
{
    struct Case {
        QString value;
        QString written;
    };
    // The writer separates with commas, so a semicolon needs no quotes, whereas a leading blank
    // does. A quote inside a field is doubled.
    const QVector<Case> cases{
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" padded", "\" padded\""},
        {"semi;colon", "semi;colon"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvWriter::field(c.value), c.written) << c.value.toStdString();
    CsvWriter writer;
    writer.writeRecord({"1", "x,y"});
    EXPECT_EQ(writer.bytes(), QByteArray("1,\"x,y\"\r\n"));
}

TEST_F(CsvReaderTest, BlankLinesArePassedOverButKeepTheirRowNumbers)
{
    // The header is row 1, the empty line row 2, AB1 row 3, the line of nothing but a separator
    // row 4 and CD2 row 5. Rows 2 and 4 are dropped but still counted.
    const CsvTable table = readCsv("REGNO;MODEL\r\n\r\nAB1;KA\r\n;\r\nCD2;FIESTA\r\n");
    EXPECT_EQ(table.separator, u';');
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0].number, 3);
    EXPECT_EQ(table.rows[1].number, 5);
    EXPECT_THAT(table.rows[1].fields, ElementsAre("CD2", "FIESTA"));
}

TEST_F(CsvReaderTest, UnreadableFilesAreRefusedWithRowAndReason)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int row;
        QString reason;
    };
    // Row 0 stands for a fault of the whole file. The open quote on row 2 swallows the line after
    // it, and the error names row 2.
    const QVector<Case> cases{
        {"quote left open", "A,B\r\n1,\"open\r\n2,3\r\n", 2, "A quoted field is not closed"},
        {"text after a closing quote", "A,B\r\n\"x\"y,1\r\n", 2, "Text follows a closing quote"},
        {"not UTF-8", "A,B\r\n\xe9t\xe9,1\r\n", 0, "The file is not UTF-8 text"},
        {"empty", "", 0, "The file has no header row"},
        {"blank lines only", "\r\n,,\r\n", 0, "The file has no header row"},
    };
    for (const Case& c : cases) {
        try {
            readCsv(c.bytes);
            // Reached only when readCsv returns without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << " was read";
        } catch (const CsvError& error) {
            EXPECT_EQ(error.row(), c.row) << c.name;
            EXPECT_EQ(error.reason(), c.reason) << c.name;
        }
    }
}

}  // namespace
}  // namespace velmora
