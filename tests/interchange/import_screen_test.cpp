/*
 * Drives the CSV import from the chosen file to the stored vehicles, with scripted answers in
 * place of a user. Each screen test queues a file and a step for the IMPORTCSV screen, then calls
 * importCsvFile, which runs the step while the screen is shown. The tests change the matching by
 * mouse or keyboard, and afterwards compare the messages and the register with what was chosen.
 * Files that cannot be imported must end in one message.
 */
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

#include "import_screen.h"
#include "interchange_fixture.h"
#include "modal_steps.h"
#include "text_helpers.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"

namespace velmora {
namespace {

using namespace schema::field;
using schema::table::VELASSET;
using ::testing::ElementsAre;

// Gives the texts in list order, so a test can compare the whole list and notice an extra or
// missing refusal.
QStringList refusedLines(const IMPORTCSV& screen)
{
    QStringList lines;
    for (int i = 0; i < screen.refusedList()->count(); ++i)
        lines << screen.refusedList()->item(i)->text();
    return lines;
}

class ImportScreenTest : public test::InterchangeTest {
protected:
    // A file of vehicles whose "Make" column no heading rule knows.
    QString vehiclesFile()
    {
        const QString path = root() + QStringLiteral("fleet.csv");
        // The third data row repeats AB1, which makes file row 4 a duplicate of row 2 once the
        // other fields are matched.
        test::writeByPython(
            path,
            {{"Registration", "Make", "Model", "Power Type", "Vehicle Type", "First Registered", "Colour"},
             {"AB1", "Ford", "Ka", "Petrol", "Car", "2020-01-01", "red"},
             {"CD2", "Vauxhall", "Corsa", "Petrol", "Car", "2020-02-01", "blue"},
             {"AB1", "Ford", "Ka", "Petrol", "Car", "2020-03-01", "green"},
             {"EF3", "Ford", "Transit", "Diesel", "Van", "2020-04-01", "white"}},
            {"semicolon, BOM", "utf-8-sig", ";"});
        return path;
    }

    // Reads the register afresh on each call, in the order of the VELASS1 tag, and trims the
    // blanks at the end of each number so that it compares with plain text.
    QStringList registrations()
    {
        QStringList numbers;
        for (const Record& vehicle : table(VELASSET)->rows(schema::tag::VELASS1))
            numbers << trimRight(vehicle.text(REGNO));
        return numbers;
    }
};

// The matching shows headings, fields and the first rows; a column's
// field can be chosen, which checks the rows again; "Import" asks about
// the refused rows and then writes the others.
TEST_F(ImportScreenTest, TheMatchingCanBeChangedBeforeTheRowsAreWritten)
{
    scripted.files.push_back(vehiclesFile());
    // Answers are used in order: Yes to the question about the refused row, then Ok to the count
    // of imported vehicles.
    scripted.answers = {Answer::Yes, Answer::Ok};
    test::ModalSteps steps;
    steps.then(QStringLiteral("IMPORTCSV"), [this](QWidget& shown) {
        auto& screen = test::as<IMPORTCSV>(shown);
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("Import Vehicles"));
        QTableWidget* grid = screen.matchingGrid();
        // The grid has one row for each of the seven headings in the file, not for each vehicle.
        ASSERT_EQ(grid->rowCount(), 7);
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Make"));
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Row 2"));
        // File rows are shown from grid column 2 on, so 2 + shownRows - 1 is the last of them.
        // Grid row 2 is the "Model" heading.
        EXPECT_EQ(grid->item(2, 2 + IMPORTCSV::shownRows - 1)->text(), QStringLiteral("Ka"));
        // An empty name marks a column that is skipped, here "Make" and "Colour".
        EXPECT_THAT(screen.matching(), ElementsAre(REGNO, "", MODEL, POWERTYPE, CARTYPE, FIRSTREG, ""));
        EXPECT_EQ(screen.fieldChooser(6)->currentText(), IMPORTCSV::skipCaption());
        EXPECT_EQ(screen.fieldChooser(2)->currentText(), QStringLiteral("MODEL - Model"));
        // With no column for the manufacturer all four rows are refused. Row 4 is listed for that
        // reason alone, its repeated number not yet being reported.
        EXPECT_THAT(refusedLines(screen), ElementsAre("Row 2: You must complete the 'Manufacturer'",
                                                      "Row 3: You must complete the 'Manufacturer'",
                                                      "Row 4: You must complete the 'Manufacturer'",
                                                      "Row 5: You must complete the 'Manufacturer'"));
        // No row is left to import, so the button stays disabled.
        EXPECT_FALSE(screen.importButton()->isEnabled());

        // The entry is found by its field name, not by caption or position. Changing the index is
        // enough to check the rows again.
        screen.fieldChooser(1)->setCurrentIndex(screen.fieldChooser(1)->findData(MANUFACT));
        // The first AB1 is kept and the later one refused, which leaves 3 of the 4 rows.
        EXPECT_THAT(refusedLines(screen), ElementsAre("Row 4: The Reg. No. is also on row 2"));
        EXPECT_EQ(screen.summaryLine()->text(), QStringLiteral("Rows to import: 3. Rows refused: 1."));
        EXPECT_TRUE(registrations().isEmpty());  // nothing written while matching
        screen.importButton()->click();
    });
    importCsvFile(CsvImportKind::Vehicles);
    // Without this check the test could pass with the screen never shown, because the expectations
    // inside the step would not run.
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("IMPORTCSV")});
    ASSERT_EQ(scripted.messages.size(), 2);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Rows refused: 1, left out. Rows to import: 3. Import them?"));
    EXPECT_EQ(scripted.messages[1].text, QStringLiteral("Vehicles imported: 3"));
    EXPECT_THAT(registrations(), ElementsAre("AB1", "CD2", "EF3"));
}

TEST_F(ImportScreenTest, SayingNoToTheRefusedRowsOrClosingWritesNothing)
{
    scripted.files.push_back(vehiclesFile());
    // Only one answer is queued, as no count of imported vehicles follows a No.
    scripted.answers = {Answer::No};
    test::ModalSteps steps;
    steps.then(QStringLiteral("IMPORTCSV"), [](QWidget& shown) {
        auto& screen = test::as<IMPORTCSV>(shown);
        screen.fieldChooser(1)->setCurrentIndex(screen.fieldChooser(1)->findData(MANUFACT));
        screen.importButton()->click();
        // Answering No returns to the matching instead of ending the import, so the step has to
        // close the screen itself.
        EXPECT_TRUE(screen.isVisible());
        screen.closeButton()->click();
    });
    importCsvFile(CsvImportKind::Vehicles);
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("IMPORTCSV")});
    EXPECT_TRUE(registrations().isEmpty());
}

TEST_F(ImportScreenTest, TheFieldsAreChosenByKeyboard)
{
    scripted.files.push_back(vehiclesFile());
    test::ModalSteps steps;
    steps.then(QStringLiteral("IMPORTCSV"), [](QWidget& shown) {
        auto& screen = test::as<IMPORTCSV>(shown);
        screen.matchingGrid()->setFocus();
        // Tab leaves the grid for the chooser of the first heading instead of moving between
        // cells; the next Tab goes to the chooser one row down, and the grid's current row
        // follows.
        QTest::keyClick(screen.matchingGrid(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), screen.fieldChooser(0));
        QTest::keyClick(screen.fieldChooser(0), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), screen.fieldChooser(1));
        EXPECT_EQ(screen.matchingGrid()->currentRow(), 1);
        QTest::keyClick(screen.fieldChooser(1), Qt::Key_Down);  // from "(skip)" past REGNO
        QTest::keyClick(screen.fieldChooser(1), Qt::Key_Down);
        // Each Down changes the choice at once, so two presses lead from "(skip)" to MANUFACT and
        // the rows are checked without a confirming key.
        EXPECT_EQ(screen.matching().value(1), MANUFACT);
        EXPECT_THAT(refusedLines(screen), ElementsAre("Row 4: The Reg. No. is also on row 2"));
        // Escape in a chooser closes the screen without importing, so no answer needs to be
        // scripted.
        QTest::keyClick(screen.fieldChooser(1), Qt::Key_Escape);
    });
    importCsvFile(CsvImportKind::Vehicles);
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("IMPORTCSV")});
    EXPECT_TRUE(registrations().isEmpty());
}

TEST_F(ImportScreenTest, AFileThatCannotBeReadOpensNoScreen)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // The first message wraps the row and reason of the reader's error. The second file has a
    // header but nothing to import.
    const QVector<Case> cases{
        {"quote left open", "REGNO\r\n\"AB1\r\n", "The file cannot be read: row 2: A quoted field is not closed"},
        {"header only", "REGNO;MODEL\r\n", "The file holds no rows below its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root() + QStringLiteral("bad.csv");
        QFile file(path);
        // Both cases use the same path, so the earlier contents are truncated.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // Cleared for each case, so that the count of one below covers this file alone.
        scripted.messages.clear();
        scripted.files.push_back(path);
        scripted.answers.push_back(Answer::Ok);
        importCsvFile(CsvImportKind::Events);
        ASSERT_EQ(scripted.messages.size(), 1);
        EXPECT_EQ(scripted.messages[0].text, c.message);
    }
}

}  // namespace
}  // namespace velmora
