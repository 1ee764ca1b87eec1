/*
 * Checks how windows are kept inside the desktop, how their size, position and column widths are
 * saved and restored, and how the columns of a list get their widths. The fitting rules are first
 * tested as plain arithmetic on rectangles, against a fixed desktop, and then on real windows.
 * Saved state goes to a settings file under a name given by the caller, and restoring returns
 * false when nothing usable is kept there. Tests with shown windows wait on the event loop, since
 * frames and layouts settle only after show().
 */
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "program_variables.h"
#include "temp_root.h"
#include "widgets_columns.h"
#include "widgets_screen.h"
#include "window_state.h"

namespace velmora::test {

namespace {

struct FitCase {
    const char* what;
    QRect frame;
    QRect expected;
};

const QRect room(0, 0, 1366, 768);

// Moving comes before shrinking. A frame at y 200 with height 700 would end at 900, so it moves up
// to 768 - 700 = 68. Just where a side is longer than the desktop is it cut to the desktop's
// length and placed at 0.
const FitCase fitCases[] = {
    {"inside: left alone", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
    {"grown below the bottom: moved up", QRect(300, 200, 700, 700), QRect(300, 68, 700, 700)},
    {"off the right: moved left", QRect(1200, 10, 400, 300), QRect(966, 10, 400, 300)},
    {"above and left: moved in", QRect(-50, -20, 400, 300), QRect(0, 0, 400, 300)},
    {"taller than the desktop: shrunk and moved to the top", QRect(100, 50, 500, 900), QRect(100, 0, 500, 768)},
    {"larger both ways: fills the desktop", QRect(-10, -10, 2000, 1000), QRect(0, 0, 1366, 768)},
};

// Here the rectangle given is the inside of the window, and the margins say how far its frame
// reaches beyond it on each side.
struct ClientFitCase {
    const char* what;
    QRect client;
    QMargins frame;
    QRect expected;
};

// A title bar of 20 and borders of 1, as a window manager frames a window.
const QMargins titled(1, 20, 1, 1);

// The frame must fit, not just the client. A client of 1366 by 768 loses 1 + 1 in width and 20 + 1
// in height, giving 1364 by 747 at (1, 20). With empty margins the result is the same as for a
// frame.
const ClientFitCase clientFitCases[] = {
    {"frame inside: left alone", QRect(100, 100, 400, 300), titled, QRect(100, 100, 400, 300)},
    {"client at the top, its title bar above it: moved down by the title bar", QRect(100, 0, 500, 700), titled,
     QRect(100, 20, 500, 700)},
    {"client as large as the desktop: shrunk by its frame", QRect(0, 0, 1366, 768), titled, QRect(1, 20, 1364, 747)},
    {"no frame: placed as its frame", QRect(1200, 10, 400, 300), QMargins(), QRect(966, 10, 400, 300)},
};

}  // namespace

TEST(WindowFit, AClientAreaIsPlacedSoThatItsFrameIsInsideTheDesktop)
{
    for (const ClientFitCase& c : clientFitCases)
        EXPECT_EQ(fittedClient(c.client, c.frame, room), c.expected) << c.what;
}

TEST(WindowFit, AWindowIsMovedAndShrunkIntoTheDesktop)
{
    for (const FitCase& c : fitCases)
        EXPECT_EQ(fittedFrame(c.frame, room), c.expected) << c.what;
}

// The offscreen platform's screen is smaller than these screens grow to.
TEST(WindowFit, AScreenThatGrowsWhileShownIsFittedAgain)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    Screen screen(QStringLiteral("GROWING"), QStringLiteral("Growing"));
    auto* layout = new QVBoxLayout(&screen);
    auto* more = new QWidget(&screen);
    // Once visible, this widget forces the screen to nearly the height of the desktop. While
    // hidden it takes no room in the layout.
    more->setMinimumSize(200, desktop.height() - 100);
    more->hide();
    layout->addWidget(new QWidget(&screen));
    layout->addWidget(more);
    screen.resize(300, 150);
    // The top is placed about 200 pixels above the bottom of the desktop. The first size fits
    // there, but the grown one cannot without moving up.
    screen.move(desktop.left() + 50, desktop.bottom() - 200);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ASSERT_TRUE(desktop.contains(screen.frameGeometry()));

    more->show();  // the second stage of a screen: it grows downward
    // Growth is awaited first. The small screen is already inside the desktop, so the next check
    // alone could pass before anything had happened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.height() >= desktop.height() - 100; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.contains(screen.frameGeometry()); }))
        << "frame " << screen.frameGeometry().y() << "+" << screen.frameGeometry().height();
}

// The preview's way of opening: as large as the desktop, the frame known
// only once shown (the offscreen platform frames its windows too).
TEST(WindowFit, AWindowOpenedAsLargeAsTheDesktopIsShrunkByItsFrame)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog window;
    // Called before the window is shown, so that it is in force when the frame becomes known.
    keepOnDesktop(window);
    openCentred(window, desktop.size() + QSize(200, 200));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without a frame the next check would not show that its size is taken into account.
    ASSERT_FALSE(frameMarginsOf(window).isNull());
    // Adding the margins to the client area gives the outer rectangle. It is polled because the
    // correction may come some events after the window is exposed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return desktop.contains(window.geometry().marginsAdded(frameMarginsOf(window)));
    })) << "client "
        << window.geometry().y() << "+" << window.geometry().height();
}

class WindowStateTest : public TempRootTest {};

TEST_F(WindowStateTest, TheSettingsFileIsInTheDocumentLocationNamedAfterTheHost)
{
    const QString path = WindowState::filePath();
    EXPECT_TRUE(path.startsWith(pv().doclocation + QStringLiteral("WindowState/"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".ini")));
    const QString host = QSysInfo::machineHostName();
    // A machine may report no host name, and then there is nothing to look for. The check asks for
    // the first eight characters, so a shortened name in the path also passes.
    if (!host.isEmpty()) {
        EXPECT_TRUE(path.contains(host.left(8))) << path.toStdString();
    }
    // Window state must not be written into the program's own settings file.
    EXPECT_NE(path, pv().inifile);
}

TEST_F(WindowStateTest, SizePositionAndColumnsComeBackAsLeft)
{
    QStandardItemModel model(3, 4);
    QDialog window;
    auto* list = new QTableView(&window);
    list->setModel(&model);
    window.resize(420, 310);
    window.move(30, 40);
    for (int i = 0; i < 4; ++i)
        list->horizontalHeader()->resizeSection(i, 50 + 10 * i);
    // Geometry and columns are saved under the same name and must not overwrite each other.
    WindowState::saveGeometry(window, QStringLiteral("LIST"));
    WindowState::saveColumns(*list->horizontalHeader(), QStringLiteral("LIST"));
    EXPECT_TRUE(QFile::exists(WindowState::filePath()));

    // A second dialog and list take no part in the saving, so matching sizes can only come from
    // the file. The widths were 50, 60, 70 and 80, so columns restored in the wrong order would
    // show.
    QDialog again;
    auto* listAgain = new QTableView(&again);
    listAgain->setModel(&model);
    ASSERT_TRUE(WindowState::restoreGeometry(again, QStringLiteral("LIST")));
    ASSERT_TRUE(WindowState::restoreColumns(*listAgain->horizontalHeader(), QStringLiteral("LIST")));
    EXPECT_EQ(again.size(), QSize(420, 310));
    EXPECT_EQ(again.pos(), QPoint(30, 40));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(listAgain->horizontalHeader()->sectionSize(i), 50 + 10 * i);

    EXPECT_FALSE(WindowState::restoreGeometry(again, QStringLiteral("NEVERKEPT")));
}

TEST_F(WindowStateTest, AKeptGeometryIsClampedToTheScreen)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog window;
    // Larger than the desktop both ways and starting near its bottom right corner, so it has to be
    // both shrunk and moved.
    window.resize(desktop.width() + 300, desktop.height() + 200);
    window.move(desktop.right() - 10, desktop.bottom() - 10);
    WindowState::saveGeometry(window, QStringLiteral("BIG"));

    QDialog again;
    ASSERT_TRUE(WindowState::restoreGeometry(again, QStringLiteral("BIG")));
    EXPECT_TRUE(desktop.contains(QRect(again.pos(), again.size())));
}

TEST_F(WindowStateTest, ColumnsKeptForAnotherNumberOfColumnsAreNotUsed)
{
    QStandardItemModel three(1, 3), four(1, 4);
    QTableView list;
    list.setModel(&three);
    WindowState::saveColumns(*list.horizontalHeader(), QStringLiteral("COLS"));
    // The same header now has four sections while three widths are kept under the name, so
    // restoring must refuse them rather than apply some.
    list.setModel(&four);
    EXPECT_FALSE(WindowState::restoreColumns(*list.horizontalHeader(), QStringLiteral("COLS")));
}

TEST(ListColumns, AColumnTakesTheWidthOfItsWidestSampledText)
{
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Driver"), QStringLiteral("Licence No.")});
    model.setData(model.index(0, 0), QStringLiteral("SMITH"));
    // The long text is in the second row and wider than its heading, so neither the heading nor
    // the first row alone would give enough width.
    model.setData(model.index(1, 1), QStringLiteral("MORGA657054SM9IJ"));  // a full licence number
    QTableView list;
    list.setModel(&model);
    fitColumnsToContents(list);
    const int licence = list.fontMetrics().horizontalAdvance(QStringLiteral("MORGA657054SM9IJ"));
    // Strictly greater, as a cell needs some room around its text.
    EXPECT_GT(list.columnWidth(1), licence);
    EXPECT_GE(list.columnWidth(0), list.horizontalHeader()->sectionSizeHint(0));
}

TEST(ListColumns, RowsBeyondTheSampleAreNotMeasured)
{
    // Sized from the constant, so the test still has 50 unmeasured rows if the sample size
    // changes.
    QStandardItemModel model(columnSampleRows + 50, 1);
    for (int row = 0; row < model.rowCount(); ++row)
        model.setData(model.index(row, 0), row < columnSampleRows ? QStringLiteral("AB") : QString(60, u'W'));
    QTableView list;
    list.setModel(&model);
    fitColumnsToContents(list);
    // The rows past the sample hold 60 wide letters. A column narrower than 20 of them cannot have
    // been fitted to those rows.
    EXPECT_LT(list.columnWidth(0), list.fontMetrics().horizontalAdvance(QString(20, u'W')));
}

TEST(ListColumns, KeptHeadingWidthsAreMeasuredOnceForTheirFont)
{
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Renewal")});
    QTableView list;
    list.setModel(&model);
    QHeaderView& header = *list.horizontalHeader();
    HeadingWidths kept;
    fitColumnsToContents(list, 40, &kept);
    EXPECT_EQ(kept.widths, (QVector<int>{header.sectionSizeHint(0), header.sectionSizeHint(1)}));
    // The cells are empty, so the heading decides the width, but never below the header's minimum.
    EXPECT_EQ(list.columnWidth(1), qMax(header.minimumSectionSize(), header.sectionSizeHint(1)));

    // Taken from what was kept, not measured again.
    kept.widths[1] += 30;
    fitColumnsToContents(list, 40, &kept);
    EXPECT_EQ(list.columnWidth(1), kept.widths.at(1));

    // Another font: measured afresh.
    QFont larger = header.font();
    larger.setPointSize(larger.pointSize() + 8);
    header.setFont(larger);
    // The kept widths belong to the old font, so this call must replace them, the false one
    // included.
    fitColumnsToContents(list, 40, &kept);
    EXPECT_EQ(kept.widths.at(1), header.sectionSizeHint(1));
}

TEST(ListColumns, WideColumnsShareTheWidthSoThatAllAreInSight)
{
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    QTableView list;
    list.setModel(&model);
    // Together 650 pixels. The columns of 40 and 60 leave 300 of the 400 allowed, so the two wide
    // ones get at most 150 each.
    const int sizes[] = {40, 300, 250, 60};
    for (int i = 0; i < 4; ++i)
        list.horizontalHeader()->resizeSection(i, sizes[i]);
    shareColumnsWithin(list, 400);
    int total = 0;
    for (int i = 0; i < 4; ++i)
        total += list.columnWidth(i);
    EXPECT_LE(total, 400);
    EXPECT_EQ(list.columnWidth(0), 40);  // the narrow ones keep their width
    EXPECT_EQ(list.columnWidth(3), 60);
    // They began at 300 and 250 but end equal: the room is shared evenly, not in proportion.
    EXPECT_EQ(list.columnWidth(1), list.columnWidth(2));

    shareColumnsWithin(list, 2000);  // room enough: nothing changes
    EXPECT_EQ(list.columnWidth(1), list.columnWidth(2));
    EXPECT_EQ(list.columnWidth(0), 40);
}

}  // namespace velmora::test
