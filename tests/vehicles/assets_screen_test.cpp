/*
 * Checks the main vehicle register screen: the list with its colours and tool tips, the find box,
 * the comments, the photo and the six tabs. Tests fill the register tables first, open the screen
 * through the fixture and drive it by its widgets or public methods. Stored values are read back
 * through a freshly opened table, so they do not depend on what the screen holds. The list's
 * current row ties the parts together: moving it changes the comments, photo and tab rows. The
 * scripted Ui supplies the day, 15/06/2025 unless a test changes it, and the answers to file and
 * spelling requests.
 */
#include <QBrush>
#include <QBuffer>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "assets_fixture.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "editproj_logo.h"
#include "picture_bytes.h"
#include "widgets_edit_box.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

using test::codeOf;
using test::on;

using AssetsScreenTest = test::AssetsTest;

// Encodes a plain blue picture of the given size; the tests use only its size, its format and its
// bytes.
QByteArray pictureBytes(int width, int height, const char* format)
{
    return test::pictureFileBytes(width, height, Qt::blue, format);
}

// Returns the path so that a file can be written in the middle of an initialiser list.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST_F(AssetsScreenTest, OpensOnTheFirstVehicleInServiceWithItsDetails)
{
    // Codes, registrations and disposal give three different orders: AB12 CDE is first by
    // registration but disposed of, so BC34 DEF, added last, must be the one opened on.
    addVehicle(1, QStringLiteral("ZX99 ABC"), {{QStringLiteral("COMMENTS"), QStringLiteral("third")}});
    addVehicle(2, QStringLiteral("AB12 CDE"), {{QStringLiteral("DISPOSED"), on("01/01/2025")}});
    addVehicle(3, QStringLiteral("BC34 DEF"), {{QStringLiteral("COMMENTS"), QStringLiteral("first\nsecond line")}});
    addEvent(3, "MOT", "01/02/2025");
    addAssignment(3, QStringLiteral("SMITH"), "01/03/2025");
    // Belongs to a vehicle that is not current, so the MOT tab must count one row and not two.
    addEvent(1, "MOT", "01/02/2024");

    ASSETS& assets = openScreen();
    EXPECT_EQ(assets.objectName(), QStringLiteral("ASSETS"));
    EXPECT_EQ(assets.windowTitle(), QStringLiteral("Main Vehicle Register"));
    // In service by registration, then the disposed ones.
    EXPECT_EQ(listedRegistrations(), (QStringList{"BC34 DEF", "ZX99 ABC", "AB12 CDE"}));
    EXPECT_EQ(currentRegistration(), QStringLiteral("BC34 DEF"));
    EXPECT_EQ(assets.currentCode(), codeOf(3));
    EXPECT_EQ(assets.commentsBox()->toPlainText(), QStringLiteral("first\nsecond line"));
    EXPECT_EQ(assets.tabModel(0)->rowCount(), 1);
    EXPECT_EQ(assets.tabModel(2)->index(0, 0).data().toString(), QStringLiteral("SMITH"));
    // Opening the screen and showing a vehicle must not set the program-wide vehicle code.
    EXPECT_EQ(pv().assetno, QString());
}

TEST_F(AssetsScreenTest, TheListShowsThirteenColumnsOfTheVehicle)
{
    // Each field has a value of its own, so two columns swapped by mistake would show.
    addVehicle(1, QStringLiteral("AB12 CDE"),
               {{QStringLiteral("VIN"), QStringLiteral("VIN123")},
                {QStringLiteral("MANUFACT"), QStringLiteral("FORD")},
                {QStringLiteral("MODEL"), QStringLiteral("TRANSIT")},
                {QStringLiteral("MILEAGE"), 12345},
                {QStringLiteral("CARTYPE"), QStringLiteral("VAN")},
                {QStringLiteral("SUPPLIER"), QStringLiteral("DEALER")},
                {QStringLiteral("POWERTYPE"), QStringLiteral("DIESEL")},
                {QStringLiteral("NEXTMOT"), on("01/02/2026")},
                {QStringLiteral("NEXTTAX"), on("03/04/2026")},
                {QStringLiteral("NEXTSRV"), on("05/06/2026")},
                {QStringLiteral("NEXTINS"), on("07/08/2026")},
                {QStringLiteral("NXTMILEAGE"), 24000}});
    ASSETS& assets = openScreen();
    const QStringList captions{"Reg No.",      "V.I.N.",         "Maker",       "Model",    "Mileage",
                               "Vehicle Type", "Supplier",       "Power Type",  "Next MOT", "Next TAX",
                               "Next Service", "Next Insurance", "Next Mileage"};
    const QStringList values{"AB12 CDE", "VIN123",     "FORD",       "TRANSIT",    "12345",      "VAN",  "DEALER",
                             "DIESEL",   "01/02/2026", "03/04/2026", "05/06/2026", "07/08/2026", "24000"};
    ASSERT_EQ(assets.model()->columnCount(), captions.size());
    for (int column = 0; column < captions.size(); ++column) {
        SCOPED_TRACE(captions.at(column).toStdString());
        EXPECT_EQ(assets.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), captions.at(column));
        const QModelIndex cell = assets.model()->index(0, column);
        EXPECT_EQ(cell.data().toString(), values.at(column));
        EXPECT_EQ(bool(cell.flags() & Qt::ItemIsEditable), column == AssetsModel::Mileage);
    }
    // Switched while the screen is open: the model formats dates when asked, so 1 February turns
    // from 01/02/2026 into 02/01/2026 without reopening.
    pv().americanDates = true;
    EXPECT_EQ(assets.model()->index(0, AssetsModel::NextMot).data().toString(), QStringLiteral("02/01/2026"));
}

TEST_F(AssetsScreenTest, EveryColumnButMileageTakesTheRowsStatusColour)
{
    // Today is 15/06/2025, so this MOT is one day overdue. The next mileage of 50000 keeps the
    // mileage rule out of the first three rows.
    addVehicle(1, QStringLiteral("A RED"),
               {{QStringLiteral("NEXTMOT"), on("14/06/2025")}, {QStringLiteral("NXTMILEAGE"), 50000}});
    // Five days ahead, which is near enough to count as due.
    addVehicle(2, QStringLiteral("B YELLOW"),
               {{QStringLiteral("NEXTTAX"), on("20/06/2025")}, {QStringLiteral("NXTMILEAGE"), 50000}});
    // Thirty-five days ahead, beyond the warning period in force at first, so the row stays in
    // order.
    addVehicle(3, QStringLiteral("C WHITE"),
               {{QStringLiteral("NEXTINS"), on("20/07/2025")}, {QStringLiteral("NXTMILEAGE"), 50000}});
    addVehicle(4, QStringLiteral("D GREY"), {{QStringLiteral("DISPOSED"), on("01/01/2025")}});
    ASSETS& assets = openScreen();
    // Indexed by row: the registrations begin with A to D, and the disposed vehicle would come
    // last in any case.
    const QColor expected[] = {overdueColor, dueColor, inOrderColor, disposedColor};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < AssetsModel::ColumnCount; ++column) {
            const QVariant background = assets.model()->index(row, column).data(Qt::BackgroundRole);
            // The mileage cell gives no background at all, not even the colour for a vehicle in
            // order.
            if (column == AssetsModel::Mileage)
                EXPECT_FALSE(background.isValid()) << row;
            else
                EXPECT_EQ(background.value<QBrush>().color(), expected[row]) << row << ' ' << column;
        }
    }
    // The colour is worked out at drawing, with the day and thresholds of then.
    ui.todayValue = on("21/06/2025");
    // On 21/06 the tax of 20/06 is a day late, and the insurance of 20/07 is 29 days off, inside
    // the new period of 60. The next two checks read exactly these rows.
    pv().warningperiod = 60;
    EXPECT_EQ(assets.model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), overdueColor);
    EXPECT_EQ(assets.model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), dueColor);
}

TEST_F(AssetsScreenTest, ADrawingOfTheListColoursEveryRowUnderOneDayAndTheNextOneUnderItsOwn)
{
    addVehicle(1, QStringLiteral("B YELLOW"),
               {{QStringLiteral("NEXTTAX"), on("20/06/2025")}, {QStringLiteral("NXTMILEAGE"), 50000}});
    ASSETS& assets = openScreen();
    // Asks the model afresh on each call, so a change of day shows as soon as the model takes it
    // up.
    const auto colour = [&] { return assets.model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(); };
    EXPECT_EQ(colour(), dueColor);
    {
        // While this object lives the model keeps judging by the day it began with. It must exist
        // before the day changes, and the end of the block lets the new day in.
        const AssetsModel::SameJudging drawing(*assets.model());
        ui.todayValue = on("21/06/2025");
        EXPECT_EQ(colour(), dueColor);
    }
    EXPECT_EQ(colour(), overdueColor);
    // From 20/06 to 21/06 is one day, which also tries the singular "day".
    EXPECT_EQ(assets.model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("TAX due 20/06/2025, 1 day ago"));
}

TEST_F(AssetsScreenTest, EachColouredRowTellsInItsToolTipWhichRuleColouredIt)
{
    // Coloured by mileage alone: 12000 is past the next service at 10000, and no date is set.
    addVehicle(1, QStringLiteral("A RED"), {{QStringLiteral("MILEAGE"), 12000}, {QStringLiteral("NXTMILEAGE"), 10000}});
    addVehicle(2, QStringLiteral("B YELLOW"),
               {{QStringLiteral("NEXTMOT"), on("25/06/2025")}, {QStringLiteral("NXTMILEAGE"), 50000}});
    addVehicle(3, QStringLiteral("C WHITE"), {{QStringLiteral("NXTMILEAGE"), 50000}});
    ASSETS& assets = openScreen();
    // In row order. The MOT text counts from 15/06 to 25/06, which is 10 days; the vehicle in
    // order has no reason to give.
    const char* reasons[] = {"Mileage 12,000 past next service at 10,000", "MOT due 25/06/2025, in 10 days", ""};
    for (int row = 0; row < 3; ++row) {
        // The tip is the same across the whole row, even on the mileage cell, which has no colour
        // itself.
        for (int column = 0; column < AssetsModel::ColumnCount; ++column) {
            const QVariant tip = assets.model()->index(row, column).data(Qt::ToolTipRole);
            EXPECT_EQ(tip.toString(), QString::fromLatin1(reasons[row])) << row << ' ' << column;
        }
    }
    // An invalid value and an empty string both read as "" above, so this separately requires that
    // there be no tip at all.
    EXPECT_FALSE(assets.model()->index(2, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(AssetsScreenTest, TypedMileageIsStoredAtOnceAndTheColourFollows)
{
    // The next service is at 24000, so the mileages typed below can be placed just under and just
    // over it.
    const qint64 first = addVehicle(1, QStringLiteral("AB12"),
                                    {{QStringLiteral("MILEAGE"), 100}, {QStringLiteral("NXTMILEAGE"), 24000}});
    addVehicle(2, QStringLiteral("CD34"), {{QStringLiteral("MILEAGE"), 5}});
    ASSETS& assets = openScreen();
    assets.show();
    // The editor is found further down through the application's focus widget, which needs an
    // active window.
    QApplication::setActiveWindow(&assets);
    assets.grid()->setFocus();
    assets.grid()->setCurrentIndex(assets.model()->index(0, AssetsModel::Mileage));
    // Typing replaces the shown value.
    QTest::keyClick(assets.grid(), Qt::Key_2);
    // The first digit opened the editor and moved the focus into it, so further keys must go there
    // and no longer to the grid.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, assets.grid());
    EXPECT_EQ(editor->objectName(), QStringLiteral("mileageEditor"));
    // The 2 typed into the grid is already in the editor, so these four digits make 23500 and the
    // old 100 is gone.
    QTest::keyClicks(editor, QStringLiteral("3500"));
    EXPECT_EQ(static_cast<QLineEdit*>(editor)->text(), QStringLiteral("23500"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets any work that Return left in the event queue finish before the table is read.
    QApplication::processEvents();
    EXPECT_EQ(vehicle(first).number(QStringLiteral("MILEAGE")), 23500);
    EXPECT_EQ(assets.model()->index(0, AssetsModel::Mileage).data().toString(), QStringLiteral("23500"));
    // 500 short of 24000 is close enough to count as due.
    EXPECT_EQ(assets.model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), dueColor);

    // One past 24000 turns the row overdue. The value goes in through the model, without an
    // editor.
    EXPECT_TRUE(assets.model()->setData(assets.model()->index(0, AssetsModel::Mileage), 24001, Qt::EditRole));
    EXPECT_EQ(vehicle(first).number(QStringLiteral("MILEAGE")), 24001);
    EXPECT_EQ(assets.model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), overdueColor);
    EXPECT_FALSE(
        assets.model()->setData(assets.model()->index(0, AssetsModel::Maker), QStringLiteral("X"), Qt::EditRole));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(AssetsScreenTest, TheListHoldsWhatItShowsAndReadsMemosAndPhotosForTheCurrentVehicle)
{
    // Disposed of, so it is listed after CD34 in spite of its registration and becomes row 1.
    addVehicle(1, QStringLiteral("AB12"),
               {{QStringLiteral("COMMENTS"), QStringLiteral("one")},
                {QStringLiteral("PHOTO"), pictureBytes(20, 10, "PNG")},
                {QStringLiteral("DISPOSED"), on("01/01/2025")}});
    addVehicle(2, QStringLiteral("CD34"), {{QStringLiteral("COMMENTS"), QStringLiteral("two")}});
    ASSETS& assets = openScreen();
    // The listed record holds the thirteen columns and two more fields. The model still answers
    // for the code and the disposal date, which are not columns.
    const auto holdsOnlyTheList = [&](int row) {
        const Record& listed = assets.model()->recordAt(row);
        EXPECT_EQ(listed.fields().size(), AssetsModel::ColumnCount + 2);
        // An index of -1 means that the record has no such field, which is stricter than finding
        // it empty.
        EXPECT_EQ(listed.fieldIndex(QStringLiteral("COMMENTS")), -1);
        EXPECT_EQ(listed.fieldIndex(QStringLiteral("PHOTO")), -1);
    };
    holdsOnlyTheList(0);
    holdsOnlyTheList(1);
    EXPECT_EQ(assets.model()->codeAt(1), codeOf(1));
    EXPECT_EQ(assets.model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), disposedColor);
    EXPECT_EQ(assets.model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Disposed of 01/01/2025"));

    assets.grid()->setCurrentIndex(assets.model()->index(1, 3));
    // Since the list does not hold the comments or the photo, moving here must have fetched both
    // from the table.
    EXPECT_EQ(assets.commentsBox()->toPlainText(), QStringLiteral("one"));
    EXPECT_TRUE(assets.photoFrame()->hasPicture());
    // A row read again after a change keeps only the list's fields too.
    EXPECT_TRUE(assets.model()->setData(assets.model()->index(1, AssetsModel::Mileage), 700, Qt::EditRole));
    holdsOnlyTheList(1);
    EXPECT_EQ(assets.model()->index(1, AssetsModel::Mileage).data().toString(), QStringLiteral("700"));
}

TEST_F(AssetsScreenTest, FindSelectsTheFirstRegistrationBeginningWithTheText)
{
    addVehicle(1, QStringLiteral("AB99"), {{QStringLiteral("COMMENTS"), QStringLiteral("AB99 notes")}});
    addVehicle(
        2, QStringLiteral("AB12"),
        {{QStringLiteral("DISPOSED"), on("01/01/2025")}, {QStringLiteral("COMMENTS"), QStringLiteral("AB12 notes")}});
    addVehicle(3, QStringLiteral("CD34"));
    addVehicle(4, QStringLiteral("AC10"));
    ASSETS& assets = openScreen();
    // The order matters: each search starts from the vehicle the one before it selected, which is
    // how "ZZ" can show that AB99 stays.
    const struct {
        const char* typed;
        const char* selected;
    } steps[] = {
        {"C", "CD34"},    {"A", "AB12"},  // disposed vehicles count, in registration order
        {"AB9", "AB99"},  {"ZZ", "AB99"},  // nothing begins with it: the selection stays
        {" AC ", "AC10"},  // blanks around the text do not count
        {"ab", "AB12"},  // typed letters are upper case
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        // Selecting the old text makes the first key replace it, so each search starts afresh.
        assets.findBox()->selectAll();
        // Keys arrive one at a time and the selection must be right after the last: "AB9" passes
        // through "A" and "AB", which both fit AB12, before only AB99 is left.
        QTest::keyClicks(assets.findBox(), QString::fromLatin1(step.typed));
        EXPECT_EQ(currentRegistration(), QString::fromLatin1(step.selected));
    }
    // The list keeps its order; the details follow the vehicle found.
    EXPECT_EQ(listedRegistrations(), (QStringList{"AB99", "AC10", "CD34", "AB12"}));
    EXPECT_EQ(assets.commentsBox()->toPlainText(), QStringLiteral("AB12 notes"));
    // The last search was typed as "ab", so the box itself turns letters into capitals.
    EXPECT_EQ(assets.findBox()->text(), QStringLiteral("AB"));
    EXPECT_TRUE(assets.findBox()->upperCase());
    EXPECT_EQ(assets.findBox()->maxLength(), 30);
}

// Follows comments through the two ways of leaving them, losing the focus and closing the screen,
// and checks that each text lands in its own vehicle.
TEST_F(AssetsScreenTest, CommentsAreStoredIntoTheirVehicleOnLeavingTheBox)
{
    const qint64 first = addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("COMMENTS"), QStringLiteral("old")}});
    const qint64 second =
        addVehicle(2, QStringLiteral("CD34"), {{QStringLiteral("COMMENTS"), QStringLiteral("other")}});
    ASSETS& assets = openScreen();
    assets.commentsBox()->setPlainText(QStringLiteral("new notes"));
    // Changing the text alone stores nothing yet.
    EXPECT_EQ(vehicle(first).text(QStringLiteral("COMMENTS")), QStringLiteral("old"));
    // The event is sent straight to the box, so the test needs neither a shown window nor real
    // focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(assets.commentsBox(), &leave);
    EXPECT_EQ(vehicle(first).text(QStringLiteral("COMMENTS")), QStringLiteral("new notes"));

    // Moving on shows the next vehicle's comments; those typed and left by
    // Esc are kept too.
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));
    EXPECT_EQ(assets.commentsBox()->toPlainText(), QStringLiteral("other"));
    assets.commentsBox()->setPlainText(QStringLiteral("typed then Esc"));
    // QDialog calls reject() when Esc is pressed. No focus event is sent here, so closing must
    // store the text itself.
    assets.reject();
    EXPECT_EQ(vehicle(second).text(QStringLiteral("COMMENTS")), QStringLiteral("typed then Esc"));
    // Guards against the second text having been written over the first vehicle's comments.
    EXPECT_EQ(vehicle(first).text(QStringLiteral("COMMENTS")), QStringLiteral("new notes"));
}

TEST_F(AssetsScreenTest, SpellCheckedCommentsComeBackIntoTheBox)
{
    const qint64 first =
        addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("COMMENTS"), QStringLiteral("teh van")}});
    // Plays the spelling dialog: it corrects the text in place and returns true to report that the
    // result is to be used.
    ui.spellChecker = [](QString& text, const QString&) {
        text.replace(QStringLiteral("teh"), QStringLiteral("the"));
        return true;
    };
    ASSETS& assets = openScreen();
    assets.spellButton()->click();
    EXPECT_EQ(ui.spellCaptions, QStringList{QStringLiteral("Checking Spelling in 'Comments'")});
    EXPECT_EQ(assets.commentsBox()->toPlainText(), QStringLiteral("the van"));
    // Stores directly, in place of leaving the box, so the corrected text is shown to reach the
    // table.
    assets.storeComments();
    EXPECT_EQ(vehicle(first).text(QStringLiteral("COMMENTS")), QStringLiteral("the van"));
}

TEST_F(AssetsScreenTest, SetPhotoStoresThePictureFileAndShowsItInProportion)
{
    const qint64 first = addVehicle(1, QStringLiteral("AB12"));
    // Four times as wide as high, so any stretching to the square frame below would show.
    const QByteArray wide = pictureBytes(400, 100, "PNG");
    const QString picture = writeFile(folder(QStringLiteral("pictures")) + QStringLiteral("van.png"), wide);
    ASSETS& assets = openScreen();
    assets.photoFrame()->resize(300, 300);
    ui.files = {picture};
    assets.setPhotoButton()->click();
    EXPECT_EQ(ui.fileCaptions, QStringList{QStringLiteral("Select Logo file")});
    // Byte for byte the chosen file: the picture is stored as read and not encoded again.
    EXPECT_EQ(vehicle(first).bytes(QStringLiteral("PHOTO")), wide);
    ASSERT_TRUE(assets.photoFrame()->hasPicture());
    const QSize shown = assets.photoFrame()->shownSize();
    // One pixel of rounding in the height is worth four in the width, hence the tolerance of 4.
    EXPECT_NEAR(shown.width(), 4 * shown.height(), 4);
    // In a square frame a wide picture is limited by the width, so it must fill that exactly.
    EXPECT_EQ(shown.width(), assets.photoFrame()->contentsRect().width());

    // Clearing must empty the stored field as well as the frame.
    assets.clearPhotoButton()->click();
    EXPECT_TRUE(vehicle(first).bytes(QStringLiteral("PHOTO")).isEmpty());
    EXPECT_FALSE(assets.photoFrame()->hasPicture());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(AssetsScreenTest, APhotoFileThatCannotBeShownLeavesThePhotoUnchanged)
{
    // The photo already stored, which must survive each of the choices below.
    const QByteArray kept = pictureBytes(10, 10, "PNG");
    const qint64 first = addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("PHOTO"), kept}});
    const QString pictures = folder(QStringLiteral("pictures"));
    QByteArray broken = pictureBytes(50, 50, "PNG");
    // Forty bytes keep the PNG signature of 8 and the header chunk of 25 but no complete picture
    // data, so the file starts like a picture and cannot be decoded.
    broken.truncate(40);
    const QString choices[] = {
        QString(),  // cancelled
        pictures + QStringLiteral("missing.png"),  // gone
        writeFile(pictures + QStringLiteral("notes.png"), "plain text, not a picture"),  // not a picture
        writeFile(pictures + QStringLiteral("broken.png"), broken),  // cut short
    };
    ASSETS& assets = openScreen();
    for (const QString& choice : choices) {
        SCOPED_TRACE(choice.toStdString());
        // An empty path is how the scripted Ui plays a cancelled file dialog.
        ui.files = {choice};
        assets.setPhoto();
        EXPECT_EQ(vehicle(first).bytes(QStringLiteral("PHOTO")), kept);
        EXPECT_TRUE(assets.photoFrame()->hasPicture());
    }
    // Each of the four choices is passed over without a message to the user.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(AssetsScreenTest, AVeryLargePictureIsStoredAndShown)
{
    const qint64 first = addVehicle(1, QStringLiteral("AB12"));
    // About 20 MB as an uncompressed bitmap.
    const QByteArray large = pictureBytes(2600, 2600, "BMP");
    // Three bytes a pixel give 2600 x 2600 x 3 = 20,280,000. The check makes sure the size really
    // is over 20 million before the result is relied on.
    ASSERT_GT(large.size(), 20 * 1000 * 1000);
    const QString path = writeFile(folder(QStringLiteral("pictures")) + QStringLiteral("large.bmp"), large);
    ASSETS& assets = openScreen();
    assets.photoFrame()->resize(200, 100);
    ui.files = {path};
    assets.setPhoto();
    EXPECT_EQ(vehicle(first).bytes(QStringLiteral("PHOTO")).size(), large.size());
    // boundedTo() takes the smaller of each dimension, so the two sizes are equal only if the
    // picture fits within 200 by 100.
    EXPECT_EQ(assets.photoFrame()->shownSize(), assets.photoFrame()->shownSize().boundedTo(QSize(200, 100)));
    EXPECT_TRUE(assets.photoFrame()->hasPicture());
}

TEST_F(AssetsScreenTest, TheSixTabsListTheVehiclesRowsNewestFirst)
{
    addVehicle(1, QStringLiteral("AB12"));
    // Longer than either limit on the comments column, which shows 255 characters for an MOT and
    // 250 for a driver.
    const QString longLine = QString(300, u'x');
    // The older MOT is added first, so a tab that kept the order of adding would fail the
    // newest-first checks.
    addEvent(1, "MOT", "01/02/2023",
             {{QStringLiteral("RENEWAL"), on("01/02/2024")},
              {QStringLiteral("MILEAGE"), 1000},
              {QStringLiteral("COMMENTS"), QStringLiteral("older")}});
    addEvent(1, "MOT", "01/02/2024",
             {{QStringLiteral("RENEWAL"), on("01/02/2025")},
              {QStringLiteral("MILEAGE"), 2000},
              {QStringLiteral("COMMENTS"), longLine + QStringLiteral("\r\nsecond")}});
    addEvent(1, "TAX", "05/05/2024",
             {{QStringLiteral("RENEWAL"), on("05/05/2025")}, {QStringLiteral("MILEAGE"), 1500}});
    addAssignment(1, QStringLiteral("JONES"), "01/01/2024", longLine);
    addEvent(1, "SRV", "10/10/2024",
             {{QStringLiteral("RENEWAL"), on("10/10/2025")},
              {QStringLiteral("MILEAGE"), 3000},
              {QStringLiteral("NXTMILEAGE"), 15000},
              {QStringLiteral("COST"), 199.5}});
    addEvent(1, "INC", "11/11/2024", {{QStringLiteral("COST"), 50}, {QStringLiteral("MILEAGE"), 3100}});
    addEvent(1, "XYZ", "12/11/2024");  // a type of none of the others lists with the incidents
    addEvent(1, "INS", "01/12/2024", {{QStringLiteral("COST"), 400}, {QStringLiteral("RENEWAL"), on("01/12/2025")}});
    addEvent(2, "MOT", "01/02/2024");  // another vehicle's

    ASSETS& assets = openScreen();
    // In tab order. firstRow is the newest row in full, and the headers differ from tab to tab
    // because each has its own choice and order of columns.
    const struct {
        const char* caption;
        QStringList headers;
        QStringList firstRow;
        int rows;
        const char* add;
    } expected[] = {
        {"MOT",
         {"Date", "Renewal", "Mileage", "Comments"},
         {"01/02/2024", "01/02/2025", "2000", QString(255, u'x')},
         2,
         "Add MOT"},
        {"TAX", {"Date", "Mileage", "Renewal", "Comments"}, {"05/05/2024", "1500", "05/05/2025", ""}, 1, "Add TAX"},
        {"Drivers",
         {"Driver", "From", "To", "Comments"},
         {"JONES", "01/01/2024", "", QString(250, u'x')},
         1,
         "Add Driver"},
        {"Servicing",
         {"Date", "Mileage", "Next Service", "Next Mileage", "Comments", "Cost"},
         {"10/10/2024", "3000", "10/10/2025", "15000", "", "199.50"},
         1,
         "Add Service"},
        {"Incidents", {"Date", "Cost", "Mileage", "Comments"}, {"12/11/2024", "0.00", "0", ""}, 2, "Add Incident"},
        {"Insurance",
         {"Date", "Cost", "Renewal", "Comments"},
         {"01/12/2024", "400.00", "01/12/2025", ""},
         1,
         "Add Insurance"},
    };
    ASSERT_EQ(assets.tabs()->count(), 6);
    // The tab's number reaches its caption, model, list and buttons, so all of them must follow
    // the same order.
    for (int tab = 0; tab < 6; ++tab) {
        const auto& e = expected[tab];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(assets.tabs()->tabText(tab), QString::fromLatin1(e.caption));
        TabListModel* model = assets.tabModel(tab);
        ASSERT_EQ(model->rowCount(), e.rows);
        QStringList headers;
        QStringList firstRow;
        for (int column = 0; column < model->columnCount(); ++column) {
            headers.append(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            firstRow.append(model->index(0, column).data().toString());
        }
        EXPECT_EQ(headers, e.headers);
        EXPECT_EQ(firstRow, e.firstRow);
        // The newest row is current from the start, before anyone has clicked in the tab.
        EXPECT_EQ(assets.tabList(tab)->currentIndex().row(), 0);
        EXPECT_EQ(assets.tabDeleteButton(tab)->text(), QStringLiteral("&Delete"));
        EXPECT_EQ(assets.tabAddButton(tab)->text(), QString::fromLatin1(e.add));
        EXPECT_EQ(assets.tabEditButton(tab)->text(), QStringLiteral("&Edit"));
    }
    // The older MOT comes second, and its short comment is shown uncut.
    EXPECT_EQ(assets.tabModel(0)->index(1, 3).data().toString(), QStringLiteral("older"));
    EXPECT_EQ(assets.addButton()->text(), QStringLiteral("&Add Vehicle"));
    EXPECT_EQ(assets.editButton()->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(assets.deleteButton()->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(assets.setPhotoButton()->text(), QStringLiteral("Set Photo"));
    EXPECT_EQ(assets.clearPhotoButton()->text(), QStringLiteral("Clear Photo"));
}

TEST_F(AssetsScreenTest, MovingToAnotherVehicleShowsItsDetails)
{
    addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("COMMENTS"), QStringLiteral("one")}});
    addVehicle(
        2, QStringLiteral("CD34"),
        {{QStringLiteral("COMMENTS"), QStringLiteral("two")}, {QStringLiteral("PHOTO"), pictureBytes(20, 10, "PNG")}});
    // One MOT for the first vehicle and two taxes for the second, so each tab's count tells whose
    // rows it shows.
    addEvent(1, "MOT", "01/02/2024");
    addEvent(2, "TAX", "01/02/2024");
    addEvent(2, "TAX", "01/02/2023");
    ASSETS& assets = openScreen();
    EXPECT_FALSE(assets.photoFrame()->hasPicture());
    // A cell in a middle column is enough, since the vehicle follows the row and not the column.
    assets.grid()->setCurrentIndex(assets.model()->index(1, 3));
    EXPECT_EQ(assets.commentsBox()->toPlainText(), QStringLiteral("two"));
    EXPECT_TRUE(assets.photoFrame()->hasPicture());
    // The first vehicle's MOT must be gone, although the new vehicle has none to put in its place.
    EXPECT_EQ(assets.tabModel(0)->rowCount(), 0);
    EXPECT_EQ(assets.tabModel(1)->rowCount(), 2);
}

TEST_F(AssetsScreenTest, ATabListsOnlyTheRowsOfTheVehicleMovedToWhetherItHasMoreOrFewer)
{
    // Row counts of three, one, two and none, with no date used twice, so a row left over from
    // another vehicle can be recognised.
    const struct {
        const char* regno;
        QStringList dates;  // its MOTs, newest first
    } vehicles[] = {
        {"AB12", {"03/03/2024", "02/02/2024", "01/01/2024"}},
        {"CD34", {"05/05/2023"}},
        {"EF56", {"07/07/2022", "06/06/2022"}},
        {"GH78", {}},
    };
    qint64 recnos[4];
    for (int v = 0; v < 4; ++v) {
        // Codes start at 1 while the array starts at 0. The record numbers are kept to find each
        // vehicle in the list later.
        recnos[v] = addVehicle(v + 1, QString::fromLatin1(vehicles[v].regno));
        for (const QString& date : vehicles[v].dates)
            addEvent(v + 1, "MOT", date.toLatin1().constData());
    }
    ASSETS& assets = openScreen();
    TabListModel* mot = assets.tabModel(0);
    // The counts run 3, 1, 2, 0, 2, 3, 1, so the tab shrinks, grows, empties and fills again.
    for (const int v : {0, 1, 2, 3, 2, 0, 1}) {
        SCOPED_TRACE(vehicles[v].regno);
        // Finds the row by record number, so the test does not depend on how the list is sorted.
        assets.grid()->setCurrentIndex(assets.model()->index(assets.model()->rowOf(recnos[v]), 0));
        QStringList shown;
        for (int r = 0; r < mot->rowCount(); ++r)
            shown.append(mot->index(r, 0).data().toString());
        EXPECT_EQ(shown, vehicles[v].dates);
        const QModelIndexList selected = assets.tabList(0)->selectionModel()->selectedRows();
        // A vehicle without MOTs must leave no selection behind from the one before.
        if (vehicles[v].dates.isEmpty()) {
            EXPECT_TRUE(selected.isEmpty());
        } else {
            // Exactly one row is selected, the newest, and it is also the current one.
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().row(), 0);
            EXPECT_EQ(assets.tabList(0)->currentIndex().row(), 0);
        }
    }
}

TEST_F(AssetsScreenTest, ATabShownAfterAMoveHasItsColumnsFittedToTheVehiclesRows)
{
    const QString shortName = QStringLiteral("AL");
    const QString longName = QStringLiteral("MONTGOMERY-WORTHINGTON");
    addVehicle(1, QStringLiteral("AB12"));
    addVehicle(2, QStringLiteral("CD34"));
    addAssignment(1, shortName, "01/01/2024");
    addAssignment(2, longName, "01/01/2024");
    ASSETS& assets = openScreen();
    const int drivers = 2;
    QTableView* list = assets.tabList(drivers);
    // Compares the driver column with the width of the name in the list's own font, so no pixel
    // widths need to be written down.
    const auto fitsName = [&](const QString& name) {
        return list->columnWidth(0) >= list->fontMetrics().horizontalAdvance(name);
    };
    EXPECT_TRUE(fitsName(shortName));
    // The long name comes first and the short one after it, so the column has to grow and then
    // shrink.
    for (const int row : {1, 0}) {
        SCOPED_TRACE(row);
        // Leaves the Drivers tab before the move, so its rows change while it is hidden and its
        // columns must be right when it is shown again.
        assets.tabs()->setCurrentIndex(0);
        assets.grid()->setCurrentIndex(assets.model()->index(row, 0));
        assets.tabs()->setCurrentIndex(drivers);
        const QString shown = row == 1 ? longName : shortName;
        EXPECT_EQ(assets.tabModel(drivers)->index(0, 0).data().toString(), shown);
        EXPECT_TRUE(fitsName(shown));
        // Columns judged from these rows alone: narrower again for the short name.
        EXPECT_EQ(fitsName(longName), row == 1);
    }
}

// Presses the buttons and calls the storing methods with no vehicle to act on; each must return
// without opening a screen or asking a question.
TEST_F(AssetsScreenTest, AnEmptyRegisterOpensWithEverythingEmpty)
{
    ASSETS& assets = openScreen();
    EXPECT_EQ(assets.model()->rowCount(), 0);
    // A record number of 0 stands for no current vehicle.
    EXPECT_EQ(assets.currentRecno(), 0);
    assets.editButton()->click();
    assets.deleteButton()->click();
    assets.tabAddButton(0)->click();
    assets.tabDeleteButton(0)->click();
    assets.clearPhoto();
    // With no vehicle there is nowhere to put the comments, so this must pass without a message
    // too.
    assets.storeComments();
    // Checked after all the actions, since any one of them could have left an entry in these
    // lists.
    EXPECT_TRUE(assetnoSeen.isEmpty());
    EXPECT_TRUE(eventCalls.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

}  // namespace
}  // namespace velmora
