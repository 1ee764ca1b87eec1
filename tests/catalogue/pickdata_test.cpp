/*
 * Drives the PICKDATA screen through its own widgets against a real catalogue of three rows. A
 * test sets the program variables it needs, opens the screen, picks a row, presses buttons, and
 * then compares three places: what the widgets show, what pv() holds, and what storedRows() reads
 * back from the catalogue. Messages and folder dialogs are answered from the queues in ui_, so an
 * answer has to be queued before the click that asks for it. Rows are addressed by their position
 * in description order, so a test that adds, renames or deletes a row also shifts the numbers.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gmock/gmock.h>

#include "catalogue_fixture.h"
#include "loopback_port.h"
#include "modal_steps.h"
#include "newproj.h"
#include "pg_server.h"
#include "pickdata.h"
#include "program_end.h"
#include "widgets_access_keys.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

// Base of all the tests here, plain and parameterised. Where nothing may be selected, the tests
// look for "MULTIPLE" still standing in pv().datalocation.
class PickDatabase : public CatalogueTest {
protected:
    // Three rows, in description order FLEET NORTH, FLEET SOUTH, NO PATH.
    void SetUp() override
    {
        // The base class goes first, since the rows and folders below are built on what it
        // prepares.
        CatalogueTest::SetUp();
        // Only NORTH is made on disk. SOUTH is just a path in its row, and
        // SelectingAMissingFolderCreatesIt depends on that folder being absent.
        north_ = folder(QStringLiteral("regs/NORTH"));
        // Added out of description order on purpose: a list that merely kept the order of entry
        // would fail ShowsTheCatalogueInDescriptionOrder.
        addRows({{QStringLiteral("FLEET SOUTH"), root() + QStringLiteral("regs/SOUTH/")},
                 {QStringLiteral("NO PATH"), QString()},
                 {QStringLiteral("FLEET NORTH"), north_}});
    }

    // Set doclocation, lastproject or base_path in pv() before calling this when the opening
    // itself should see them. The caller owns the screen, and its destruction ends the screen's
    // hold on the catalogue.
    std::unique_ptr<PICKDATA> open()
    {
        auto screen = std::make_unique<PICKDATA>();
        // show() returns at once, where exec() would block. The test can go on pressing buttons
        // and read result() afterwards.
        screen->show();
        return screen;
    }

    // The row counts from 0 in the list as it stands now: 0 is FLEET NORTH, 1 FLEET SOUTH and 2 NO
    // PATH until a test changes the catalogue.
    static void pickRow(PICKDATA& screen, int row)
    {
        screen.list()->setCurrentIndex(screen.list()->model()->index(row, 0));
    }

    // Gives an empty string when no row is current, which is how the case tables below write "no
    // row".
    static QString currentRow(const PICKDATA& screen)
    {
        const QModelIndex index = screen.list()->currentIndex();
        return index.isValid() ? index.data().toString() : QString();
    }

    // Enters edit mode on the current row and fills both boxes, but does not save: the caller
    // presses Save or Abandon. Pick a row first.
    static void edit(PICKDATA& screen, const QString& description, const QString& path)
    {
        screen.editButton()->click();
        // A failed ASSERT leaves only this helper, not the test that called it. The boxes then
        // stay unfilled and the caller runs on.
        ASSERT_TRUE(screen.editing());
        screen.descriptionBox()->setText(description);
        screen.pathBox()->setText(path);
    }

    // Looks at the latest message only, so a test that expects several also counts ui_.messages.
    // Text and title must match exactly, and the icon is expected to be the exclamation mark for
    // questions too.
    void expectMessage(const QString& text, const QString& title, Buttons buttons = Buttons::Ok)
    {
        // Guards the next line, which needs at least one message to fetch.
        ASSERT_FALSE(ui_.messages.isEmpty());
        const ShownMessage shown = ui_.lastMessage();
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.buttons, buttons);
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    // Path of the one register folder that exists from the start. Tests compare it with
    // pv().datalocation and check that deleting its row leaves it on disk.
    QString north_;
};

TEST_F(PickDatabase, ShowsTheCatalogueInDescriptionOrder)
{
    auto screen = open();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Pick Database"));
    const QAbstractItemModel* model = screen->list()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Description"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("FLEET NORTH"));
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("NO PATH"));
    // The label may hold more lines; section() with 0, 0 takes the text before the first line
    // break, so only the version line is compared.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("version"))->text().section(u'\n', 0, 0),
              QStringLiteral("Version 1.01 C"));
}

// One remembered title and the row the screen should open on.
struct PositionCase {
    QString lastproject;
    QString current;  // empty: no row current
};

class PickDatabasePosition : public PickDatabase, public ::testing::WithParamInterface<PositionCase> {};

// Also pins the state outside edit mode: both boxes locked, and Save, Abandon and Browse hidden.
TEST_P(PickDatabasePosition, OpensOnTheRegisterPickedLast)
{
    // Must be set before open(), because the screen chooses its starting row while it opens.
    pv().lastproject = GetParam().lastproject;
    auto screen = open();
    EXPECT_EQ(currentRow(*screen), GetParam().current);
    EXPECT_EQ(screen->descriptionBox()->text(), GetParam().current);
    // Select needs a current row that also has a path. NO PATH becomes current but has none, so
    // the button stays disabled for it.
    EXPECT_EQ(screen->selectButton()->isEnabled(), !GetParam().current.isEmpty() && GetParam().current != "NO PATH");
    EXPECT_FALSE(screen->descriptionBox()->isEnabled());
    EXPECT_FALSE(screen->pathBox()->isEnabled());
    // isHidden() reads the button's own state; isVisible() would also be false merely because a
    // parent was not shown.
    EXPECT_TRUE(screen->saveButton()->isHidden());
    EXPECT_TRUE(screen->abandonButton()->isHidden());
    EXPECT_TRUE(screen->browseButton()->isHidden());
}

// Titles are remembered padded to 60 characters, so FLEET SOUTH arrives as 11 characters and 49
// blanks and must still find its row. FLEET NORTH X begins with an existing description yet
// matches no row, so the whole title counts and not just its start. GONE AWAY stands for a
// register no longer in the catalogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickDatabasePosition,
    ::testing::Values(PositionCase{QStringLiteral("FLEET SOUTH").leftJustified(60), QStringLiteral("FLEET SOUTH")},
                      PositionCase{QStringLiteral("NO PATH").leftJustified(60), QStringLiteral("NO PATH")},
                      PositionCase{QStringLiteral("GONE AWAY").leftJustified(60), QString()},
                      PositionCase{QStringLiteral("FLEET NORTH X").leftJustified(60), QString()}));

// Points the program at a folder with no catalogue in it. Opening the screen has to create the
// catalogue file without any message.
TEST_F(PickDatabase, FirstStartShowsAnEmptyListWithNothingToSelect)
{
    pv().doclocation = root() + QStringLiteral("fresh/");
    auto screen = open();
    EXPECT_TRUE(QFileInfo(catalogueDatabasePath()).isFile());
    EXPECT_EQ(screen->list()->model()->rowCount(), 0);
    EXPECT_TRUE(screen->descriptionBox()->text().isEmpty());
    EXPECT_FALSE(screen->selectButton()->isEnabled());
    EXPECT_TRUE(ui_.messages.isEmpty());
}

// Goes from a row with a path to one without. The second half shows that the path box is emptied
// and does not keep the path of FLEET SOUTH.
TEST_F(PickDatabase, BoxesFollowTheCurrentRow)
{
    auto screen = open();
    pickRow(*screen, 1);
    EXPECT_EQ(screen->descriptionBox()->text(), QStringLiteral("FLEET SOUTH"));
    EXPECT_EQ(screen->pathBox()->text(), root() + QStringLiteral("regs/SOUTH/"));
    EXPECT_TRUE(screen->selectButton()->isEnabled());
    pickRow(*screen, 2);
    EXPECT_TRUE(screen->pathBox()->text().isEmpty());
    EXPECT_FALSE(screen->selectButton()->isEnabled());
}

TEST_F(PickDatabase, RowWithoutPathCannotBeSelectedByDoubleClick)
{
    auto screen = open();
    pickRow(*screen, 2);
    const QModelIndex row = screen->list()->currentIndex();
    // The signal is emitted directly, so the disabled Select button plays no part: the
    // double-click route has to check for a path itself.
    Q_EMIT screen->list()->doubleClicked(row);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
}

// The title comes back padded to 60 characters, in both projtitle and lastproject. That is the
// same form PickDatabasePosition feeds in to find the row at the next opening.
TEST_F(PickDatabase, SelectingARowHandsBackItsFolderAndDescription)
{
    auto screen = open();
    pickRow(*screen, 0);
    Q_EMIT screen->list()->doubleClicked(screen->list()->currentIndex());
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_EQ(pv().datalocation, north_);
    EXPECT_EQ(pv().projtitle, QStringLiteral("FLEET NORTH").leftJustified(60));
    EXPECT_EQ(pv().lastproject, pv().projtitle);
}

// Row 1 is FLEET SOUTH, whose folder SetUp leaves unmade. Selecting it creates the folder
// silently, with no question asked.
TEST_F(PickDatabase, SelectingAMissingFolderCreatesIt)
{
    auto screen = open();
    pickRow(*screen, 1);
    screen->selectButton()->click();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("regs/SOUTH")).isDir());
    EXPECT_TRUE(ui_.messages.isEmpty());
}

// Typed paths are data: the folder named is made, nothing else happens.
class PickDatabaseTypedPath : public PickDatabase, public ::testing::WithParamInterface<QString> {};

// Takes a typed name the whole way: edit, save, select, then a look at the disk. Everything is
// made below typed/, so the folder's entire content can be compared.
TEST_P(PickDatabaseTypedPath, SelectCreatesExactlyTheFolderNamed)
{
    auto screen = open();
    pickRow(*screen, 0);
    const QString typed = root() + QStringLiteral("typed/") + GetParam() + u'/';
    edit(*screen, QStringLiteral("FLEET NORTH"), typed);
    screen->saveButton()->click();
    // If Save had refused the path, the screen would still be in edit mode with Select disabled,
    // and the checks below would mean nothing.
    ASSERT_FALSE(screen->editing());
    screen->selectButton()->click();

    EXPECT_EQ(screen->result(), QDialog::Accepted);
    // The folder handed back is the cleaned path with one separator at its end:
    // typed/gone/../kept/ becomes typed/kept/.
    EXPECT_EQ(pv().datalocation, QDir::cleanPath(typed) + u'/');
    EXPECT_TRUE(QFileInfo(pv().datalocation).isDir());
    // Hidden entries are listed too, so that anything made besides the one folder shows up. For
    // gone/../kept this also proves that no folder "gone" was made on the way.
    const QStringList made =
        QDir(root() + QStringLiteral("typed")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(made, QStringList{QDir(QDir::cleanPath(typed)).dirName()});
    // A name is split only at its slashes. "a;touch ../../pwned" has the parts "a;touch ..", ".."
    // and "pwned", and the second cancels the first, so the folder is typed/pwned. An entry pwned
    // directly under root() would mean the words had been carried out as a command.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("pwned")));
}

// Quotes, shell characters, double and trailing blanks, and a step upwards: each must survive
// saving and selecting as plain characters of a path.
INSTANTIATE_TEST_SUITE_P(Names, PickDatabaseTypedPath,
                         ::testing::Values(QStringLiteral("it's \"quoted\""), QStringLiteral("a;touch ../../pwned"),
                                           QStringLiteral("$(touch ../../pwned)"), QStringLiteral("with  blanks "),
                                           QStringLiteral("gone/../kept")));

TEST_F(PickDatabase, FolderThatCannotBeMadeIsReportedAndTheScreenStays)
{
    ui_.answers.push_back(Answer::Ok);
    // An ordinary file takes the place of the parent folder, so blocked/REG cannot be created
    // below it. Saving still succeeds; the failure appears only at Select.
    writeFile(root() + QStringLiteral("blocked"), "file");
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("FLEET NORTH"), root() + QStringLiteral("blocked/REG/"));
    screen->saveButton()->click();
    screen->selectButton()->click();
    expectMessage(QStringLiteral("System Problem - Unable to Access/Create Folder"), QStringLiteral("Error"));
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(PickDatabase, EditModeLocksTheListAndOpensTheBoxes)
{
    auto screen = open();
    pickRow(*screen, 0);
    screen->editButton()->click();
    // The casts give the buttons and the list one common type, which the braced list needs for the
    // loop.
    for (QWidget* locked :
         {static_cast<QWidget*>(screen->addButton()), static_cast<QWidget*>(screen->editButton()),
          static_cast<QWidget*>(screen->selectButton()), static_cast<QWidget*>(screen->deleteButton()),
          static_cast<QWidget*>(screen->findButton()), static_cast<QWidget*>(screen->list())})
        EXPECT_FALSE(locked->isEnabled());
    EXPECT_TRUE(screen->descriptionBox()->isEnabled());
    EXPECT_TRUE(screen->pathBox()->isEnabled());
    EXPECT_TRUE(screen->saveButton()->isVisible());
    EXPECT_TRUE(screen->abandonButton()->isVisible());
    EXPECT_TRUE(screen->browseButton()->isVisible());
    // Asks the screen which child holds its focus, which works even when the window is not the
    // active one on the desktop.
    EXPECT_EQ(screen->focusWidget(), screen->descriptionBox());
}

// The row's own unchanged description must not count as a duplicate of itself. The path is typed
// without a separator and stored as /srv/north/.
TEST_F(PickDatabase, SaveWithTheSameDescriptionRewritesOnlyThePath)
{
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("FLEET NORTH"), QStringLiteral("/srv/north"));
    screen->saveButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_TRUE(ui_.messages.isEmpty());
    EXPECT_EQ(currentRow(*screen), QStringLiteral("FLEET NORTH"));
    EXPECT_EQ(storedRows()[0],
              (std::pair<QString, QString>{QStringLiteral("FLEET NORTH"), QStringLiteral("/srv/north/")}));
    EXPECT_TRUE(screen->selectButton()->isEnabled());
}

// ZULU sorts behind NO PATH, so the row moves from first to last. The screen has to follow it to
// its new place instead of staying at position 0.
TEST_F(PickDatabase, SaveWithANewDescriptionRewritesBothAndKeepsTheRowCurrent)
{
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("ZULU"), QStringLiteral("/srv/z/"));
    screen->saveButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(currentRow(*screen), QStringLiteral("ZULU"));
    EXPECT_EQ(storedRows().back(), (std::pair<QString, QString>{QStringLiteral("ZULU"), QStringLiteral("/srv/z/")}));
}

// A missing path is no reason to refuse a save, and no separator is added to it: a lone "/" would
// count as a path and enable Select.
TEST_F(PickDatabase, EmptyPathIsSavedButCannotBeSelected)
{
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("FLEET NORTH"), QString());
    screen->saveButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_FALSE(screen->selectButton()->isEnabled());
}

// The first two fields are typed into the boxes; the last two are the message expected in return.
struct RefusalCase {
    QString description;
    QString path;
    QString text;
    QString title;
};

class PickDatabaseRefusal : public PickDatabase, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal shows one message, leaves the catalogue as it was and keeps the user's edit open for
// correction.
TEST_P(PickDatabaseRefusal, SaveRefusesAndStaysInEditMode)
{
    ui_.answers.push_back(Answer::Ok);
    auto screen = open();
    pickRow(*screen, 0);
    // Taken before the edit, so the comparison at the end covers every row and not only the one
    // being changed.
    const auto before = storedRows();
    edit(*screen, GetParam().description, GetParam().path);
    screen->saveButton()->click();
    expectMessage(GetParam().text, GetParam().title);
    EXPECT_TRUE(screen->editing());
    EXPECT_EQ(storedRows(), before);
}

// Compared character by character, so the \r\n line breaks are part of the expected text.
const QString kFloppy = QStringLiteral(
    "Velmora will not allow a Database to be created on either an A: or B: drive\r\n\r\nThis is because it will be "
    "too slow, and very limited in size\r\n\r\nSelect another location and retry");

// The placeholder is refused even with words after it. The floppy check ignores leading blanks and
// letter case and needs no separator, as "  a:\REGS\" and "B:" show. FLEET SOUTH is refused
// because another row already has it, while row 0 is the one being edited.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickDatabaseRefusal,
    ::testing::Values(
        RefusalCase{QStringLiteral("<NEW DATABASE>"), QStringLiteral("/srv/x/"),
                    QStringLiteral("You must change the description to something more meaningful!"),
                    QStringLiteral("Error")},
        RefusalCase{QStringLiteral("<NEW DATABASE> TWO"), QStringLiteral("/srv/x/"),
                    QStringLiteral("You must change the description to something more meaningful!"),
                    QStringLiteral("Error")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("A:\\REGS\\"), kFloppy, QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("  a:\\REGS\\"), kFloppy, QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("B:"), kFloppy, QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET SOUTH"), QStringLiteral("/srv/x/"),
                    QStringLiteral("Sorry a Database with this description Already Exists"), QStringLiteral("Error")}));

// These reasons are shared by the refusals at Save and by the rows in PickDatabaseForeignRow. The
// drive letter is quoted as typed, so the lower-case s: case below builds its own text.
const QString kDrive = QStringLiteral("It names a Windows drive (S:).");
const QString kBackslash = QStringLiteral("It holds a backslash (\\), which is no folder separator here.");
const QString kRelative = QStringLiteral("It is not a full path.");

INSTANTIATE_TEST_SUITE_P(
    Locations, PickDatabaseRefusal,
    ::testing::Values(
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("S:\\FLEET\\"),
                    notAFolder(QStringLiteral("S:\\FLEET\\"), kDrive), QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("s:/fleet"),
                    notAFolder(QStringLiteral("s:/fleet/"), QStringLiteral("It names a Windows drive (s:).")),
                    QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("/srv/fleet\\north/"),
                    notAFolder(QStringLiteral("/srv/fleet\\north/"), kBackslash), QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("\\\\server\\fleet\\"),
                    notAFolder(QStringLiteral("\\\\server\\fleet\\"), kBackslash), QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("ZULU"), QStringLiteral(" FLEET/AB12"),
                    notAFolder(QStringLiteral("FLEET/AB12/"), kRelative), QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("./AB12/"),
                    notAFolder(QStringLiteral("./AB12/"), kRelative), QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("~/AB12/"),
                    notAFolder(QStringLiteral("~/AB12/"), kRelative), QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("postgresql://fleet@db/velmora"),
                    noServerRegister(QStringLiteral("postgresql://fleet@db/velmora"),
                                     QStringLiteral("It names no schema for the register: add schema= and its name, "
                                                    "for example "
                                                    "postgresql://fleet@db.example.com/velmora?schema=depot2")),
                    QStringLiteral("Problem")},
        RefusalCase{QStringLiteral("FLEET NORTH"), QStringLiteral("postgres://fleet:pw@db/velmora?schema=north"),
                    noServerRegister(QString(), QStringLiteral("It holds a password, which is never written in a "
                                                               "Data Path. The password goes in the file ~/.pgpass "
                                                               "(or the file PGPASSFILE names), or in a service file "
                                                               "(~/.pg_service.conf) named by service=.")),
                    QStringLiteral("Problem")}));

// A server address is no folder path: it gets no separator at its end, and its options keep the
// order they were typed in.
TEST_F(PickDatabase, SaveStoresAServersAddressAsTyped)
{
    const QString typed = QStringLiteral("postgresql://fleet@db.example.com/velmora?sslmode=require&schema=north");
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("FLEET NORTH"), typed);
    screen->saveButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_TRUE(ui_.messages.isEmpty());
    EXPECT_EQ(storedRows()[0].second, typed);
}

// Saving does not resolve "..", it only adds the separator. The path is cleaned later, at Select,
// as SelectCreatesExactlyTheFolderNamed shows.
TEST_F(PickDatabase, SaveStoresTheFullPathAsTypedWithItsSeparator)
{
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("FLEET NORTH"), QStringLiteral("/srv/Fleet/../North"));
    screen->saveButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_TRUE(ui_.messages.isEmpty());
    EXPECT_EQ(storedRows()[0].second, QStringLiteral("/srv/Fleet/../North/"));
}

// Rows another workstation wrote: listed, but they name no folder here.
class PickDatabaseForeignRow : public PickDatabase,
                               public ::testing::WithParamInterface<std::pair<QString, QString>> {};

TEST_P(PickDatabaseForeignRow, SelectNamesThePathAndMakesNothing)
{
    ui_.answers.assign(2, Answer::Ok);  // one Ok for each message below
    const auto& [path, reason] = GetParam();
    // Written straight into the catalogue, since Save would refuse such a path. AAA sorts before
    // FLEET NORTH, which makes it row 0.
    addRows({{QStringLiteral("AAA FOREIGN"), path}});
    const QString current = folder(QStringLiteral("current"));
    const QString saved = QDir::currentPath();
    // A relative path, or one with backslashes taken as a plain name, would be created in the
    // current directory. Moving to an empty folder makes any such leftover visible.
    QDir::setCurrent(current);
    pv().lastproject = QStringLiteral("FLEET NORTH");
    auto screen = open();
    pickRow(*screen, 0);
    ASSERT_EQ(currentRow(*screen), QStringLiteral("AAA FOREIGN"));
    // Select is enabled because the path is not empty; whether it names a folder here is judged
    // only when the button is pressed.
    ASSERT_TRUE(screen->selectButton()->isEnabled());

    screen->selectButton()->click();
    expectMessage(notAFolder(path, reason), QStringLiteral("Problem"));
    Q_EMIT screen->list()->doubleClicked(screen->list()->currentIndex());
    // One message from the button and one from the double-click: both routes refuse the row.
    EXPECT_EQ(ui_.messages.size(), 2);

    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
    EXPECT_EQ(pv().lastproject, QStringLiteral("FLEET NORTH"));
    EXPECT_TRUE(QDir(current).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(saved);
}

// "..\FLEET\" is also not a full path, but the backslash is the reason given, so that check comes
// before the one for relative paths.
INSTANTIATE_TEST_SUITE_P(Paths, PickDatabaseForeignRow,
                         ::testing::Values(std::pair{QStringLiteral("S:\\FLEET\\"), kDrive},
                                           std::pair{QStringLiteral("FLEET/AB12/"), kRelative},
                                           std::pair{QStringLiteral("..\\FLEET\\"), kBackslash}));

// A server row is chosen as written: no folder is made for it, here or
// anywhere, and whether its server answers is asked when the register is
// opened.
TEST_F(PickDatabase, AServerRowIsChosenAsWrittenAndNoFolderIsMade)
{
    // Supplies the port for the second address, the server that cannot be reached.
    const LoopbackPort closed(false);
    const PgSchema schema;
    // One server that answers, one that cannot be reached.
    const QStringList paths{PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name(),
                            QStringLiteral("postgresql://fleet@127.0.0.1:%1/velmora?schema=north").arg(closed.port())};
    // Both descriptions sort before FLEET NORTH, so rows 0 and 1 of the list match paths[0] and
    // paths[1].
    addRows({{QStringLiteral("AAA SERVER"), paths[0]}, {QStringLiteral("AAB SERVER"), paths[1]}});
    const QString current = folder(QStringLiteral("current"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(current);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(paths[row].toStdString());
        // Reset for each pass; otherwise the address left by the first pass would still stand here
        // in the second.
        pv().datalocation = QStringLiteral("MULTIPLE");
        auto screen = open();
        pickRow(*screen, row);
        screen->selectButton()->click();
        EXPECT_TRUE(ui_.messages.isEmpty());
        EXPECT_EQ(screen->result(), QDialog::Accepted);
        EXPECT_EQ(pv().datalocation, paths[row]);
        // lastproject is padded with blanks, so it is trimmed before it is compared with the
        // description in the list.
        EXPECT_EQ(pv().lastproject.trimmed(), currentRow(*screen));
    }
    EXPECT_TRUE(QDir(current).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QDir::setCurrent(saved);
}

// The separator is added when the box loses the focus, and only to a path that needs one: /srv/a
// becomes /srv/a/. Empty text, drive paths and server addresses stay as typed.
TEST_F(PickDatabase, PathBoxGetsASeparatorWhenLeft)
{
    auto screen = open();
    pickRow(*screen, 0);
    screen->activateWindow();
    // Focus events reach the boxes only in an active window. Without this wait, leaving the path
    // box might trigger nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const QVector<std::pair<QString, QString>> cases{
        {QStringLiteral("/srv/a"), QStringLiteral("/srv/a/")},
        {QStringLiteral("/srv/a/"), QStringLiteral("/srv/a/")},
        {QStringLiteral("C:\\REGS\\"), QStringLiteral("C:\\REGS\\")},
        {QStringLiteral("C:"), QStringLiteral("C:")},
        {QStringLiteral("postgresql://db/v?schema=north"), QStringLiteral("postgresql://db/v?schema=north")},
        {QStringLiteral("postgres://db/v"), QStringLiteral("postgres://db/v")},
        {QString(), QString()}};
    screen->editButton()->click();
    for (const auto& [typed, left] : cases) {
        screen->pathBox()->setFocus();
        screen->pathBox()->setText(typed);
        // Moving to the other box is what makes the path box lose the focus; setText() alone does
        // not.
        screen->descriptionBox()->setFocus();
        EXPECT_EQ(screen->pathBox()->text(), left) << typed.toStdString();
    }
}

// Abandon brings the stored description back into the box and asks nothing, even though both boxes
// were changed.
TEST_F(PickDatabase, AbandonWritesNothing)
{
    auto screen = open();
    pickRow(*screen, 0);
    const auto before = storedRows();
    edit(*screen, QStringLiteral("CHANGED"), QStringLiteral("/elsewhere/"));
    screen->abandonButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(storedRows(), before);
    EXPECT_EQ(screen->descriptionBox()->text(), QStringLiteral("FLEET NORTH"));
    EXPECT_TRUE(ui_.messages.isEmpty());
}

// The text in the box decides, not the stored row: row 0 is still FLEET NORTH in the catalogue,
// yet Abandon is refused because the box holds the placeholder. The wording differs from the
// message Save gives.
TEST_F(PickDatabase, AbandonOnThePlaceholderIsRefused)
{
    ui_.answers.push_back(Answer::Ok);
    auto screen = open();
    pickRow(*screen, 0);
    edit(*screen, QStringLiteral("<NEW DATABASE>"), QString());
    screen->abandonButton()->click();
    expectMessage(QStringLiteral("You must change the project description to something more meaningful."),
                  QStringLiteral("Error"));
    EXPECT_TRUE(screen->editing());
}

TEST_F(PickDatabase, BrowsePutsThePickedFolderInTheBox)
{
    auto screen = open();
    pickRow(*screen, 0);
    screen->editButton()->click();
    // One folder is queued for two presses of Browse. The first takes it; the second finds the
    // queue empty, which counts as cancelling.
    ui_.folders.push_back(root() + QStringLiteral("picked/"));
    screen->browseButton()->click();
    EXPECT_EQ(screen->pathBox()->text(), root() + QStringLiteral("picked/"));
    EXPECT_EQ(ui_.folderCaptions.size(), 1);

    screen->browseButton()->click();  // cancelled: the box keeps its folder
    EXPECT_EQ(screen->pathBox()->text(), root() + QStringLiteral("picked/"));
}

// "left" is the whole list after the answer, top to bottom, and "current" the row then
// highlighted.
struct DeleteCase {
    int row;
    Answer answer;
    QStringList left;
    QString current;
};

class PickDatabaseDelete : public PickDatabase, public ::testing::WithParamInterface<DeleteCase> {};

// Deleting removes a catalogue entry only; the register's folder stays on disk, whichever row
// goes.
TEST_P(PickDatabaseDelete, DeleteAsksAndMovesToTheRowAbove)
{
    auto screen = open();
    pickRow(*screen, GetParam().row);
    ui_.answers.push_back(GetParam().answer);
    screen->deleteButton()->click();
    expectMessage(QStringLiteral("Are You Sure"), QStringLiteral("Delete DataLocation"), Buttons::YesNo);
    QStringList listed;
    for (int row = 0; row < screen->list()->model()->rowCount(); ++row)
        listed.append(screen->list()->model()->index(row, 0).data().toString());
    EXPECT_EQ(listed, GetParam().left);
    EXPECT_EQ(currentRow(*screen), GetParam().current);
    EXPECT_EQ(screen->descriptionBox()->text(), GetParam().current);
    EXPECT_TRUE(QFileInfo(north_).isDir());
}

// Deleting row 2 moves up to row 1, FLEET SOUTH. Row 0 has nothing above it, so the row that takes
// its place becomes current. After No, the list and the current row stay as they were.
INSTANTIATE_TEST_SUITE_P(Cases, PickDatabaseDelete,
                         ::testing::Values(DeleteCase{0,
                                                      Answer::Yes,
                                                      {QStringLiteral("FLEET SOUTH"), QStringLiteral("NO PATH")},
                                                      QStringLiteral("FLEET SOUTH")},
                                           DeleteCase{2,
                                                      Answer::Yes,
                                                      {QStringLiteral("FLEET NORTH"), QStringLiteral("FLEET SOUTH")},
                                                      QStringLiteral("FLEET SOUTH")},
                                           DeleteCase{1,
                                                      Answer::No,
                                                      {QStringLiteral("FLEET NORTH"), QStringLiteral("FLEET SOUTH"),
                                                       QStringLiteral("NO PATH")},
                                                      QStringLiteral("FLEET SOUTH")}));

// A deleted row vanishes from the list at once but stays in the table as a record until the
// catalogue is opened again. The inner block destroys the first screen, and with it its use of the
// table, before the second one opens.
TEST_F(PickDatabase, DeletedRowLeavesTheFileAtTheNextExclusiveOpening)
{
    {
        auto screen = open();
        pickRow(*screen, 0);
        ui_.answers.push_back(Answer::Yes);
        screen->deleteButton()->click();
        // Still 3: the count includes the deleted record.
        EXPECT_EQ(screen->catalogue().recordCount(), 3);
    }
    auto again = open();
    EXPECT_EQ(again->catalogue().recordCount(), 2);
}

// Closing asks first. After No, "MULTIPLE" in datalocation shows that no choice was made.
TEST_F(PickDatabase, CloseAnsweredNoKeepsTheScreen)
{
    auto screen = open();
    ui_.answers.push_back(Answer::No);
    screen->findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
    expectMessage(QStringLiteral("Exit Velmora"), QStringLiteral("Leave Now"), Buttons::YesNo);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
}

// Escape takes the same route as the Close button, question included. After Yes, datalocation is
// empty, which sets leaving apart from both a chosen folder and the untouched "MULTIPLE".
TEST_F(PickDatabase, CloseAnsweredYesLeavesWithNoFolder)
{
    auto screen = open();
    ui_.answers.push_back(Answer::Yes);
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->result(), QDialog::Rejected);
    EXPECT_TRUE(pv().datalocation.isEmpty());
}

TEST_F(PickDatabase, AddByHandMakesThePlaceholderCurrentInEditMode)
{
    auto screen = open();
    // The first pass adds the placeholder row; the second must find that row and use it again.
    for (int pass = 0; pass < 2; ++pass) {
        // Arranged before the click on Add, because the new screen is modal and the click does not
        // return until that screen has closed.
        whenScreenOpens(QStringLiteral("NEWPROJ"), [](QDialog& newproj) {
            static_cast<NEWPROJ&>(newproj).optionButton(2)->setChecked(true);
            static_cast<NEWPROJ&>(newproj).actionButton()->click();
        });
        screen->addButton()->click();
        EXPECT_TRUE(screen->editing());
        EXPECT_EQ(screen->descriptionBox()->text(), QStringLiteral("<NEW DATABASE>"));
        EXPECT_EQ(currentRow(*screen), QStringLiteral("<NEW DATABASE>"));
        // Abandon is refused while the box holds the placeholder, so some other text has to go in
        // first. It is thrown away, and the stored row keeps its placeholder description.
        screen->descriptionBox()->setText(QStringLiteral("HAND MADE %1").arg(pass));
        screen->abandonButton()->click();
        ASSERT_FALSE(screen->editing());
    }
    // The placeholder row is reused, never doubled.
    EXPECT_EQ(storedRows().front(), (std::pair<QString, QString>{QStringLiteral("<NEW DATABASE>"), QString()}));
    // The three rows from SetUp and one placeholder, after two passes.
    EXPECT_EQ(storedRows().size(), 4);
}

// The new row arrives complete, with description and path, so the screen goes straight to it
// without edit mode and it can be selected at once.
TEST_F(PickDatabase, AddForANewFolderShowsTheNewRow)
{
    auto screen = open();
    whenScreenOpens(QStringLiteral("NEWPROJ"), [](QDialog& newproj) {
        auto& entry = static_cast<NEWPROJ&>(newproj);
        entry.abbreviationBox()->setText(QStringLiteral("AB12"));
        entry.descriptionBox()->setText(QStringLiteral("AB12 FLEET"));
        entry.pathBox()->setText(pv().base_path + QStringLiteral("AB12/"));
        entry.actionButton()->click();
    });
    screen->addButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(currentRow(*screen), QStringLiteral("AB12 FLEET"));
    EXPECT_EQ(screen->pathBox()->text(), pv().base_path + QStringLiteral("AB12/"));
    EXPECT_TRUE(screen->selectButton()->isEnabled());
}

// With no base folder, Add gives up before showing the other screen and leaves the highlighted row
// alone. No step is arranged for a NEWPROJ screen, as none should open.
TEST_F(PickDatabase, AddWithoutABaseFolderOpensNoScreen)
{
    pv().base_path.clear();
    auto screen = open();
    pickRow(*screen, 1);
    screen->addButton()->click();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(pv().option, 1);
    EXPECT_EQ(currentRow(*screen), QStringLiteral("FLEET SOUTH"));
}

// Enter presses Select Database while a register with a folder is
// highlighted, the focused button when a button has the focus, and nothing
// from a box; never the first button of the screen (Add opens New Database).
struct EnterCase {
    // Printed by PrintTo, so a failing case is reported by its name.
    const char* name;
    int row;
    bool editing;  // Enter typed in the Description box in edit mode
    bool onEdit;  // Enter typed on the focused Edit button
    // This field and the next are the expected outcome; the ones above set the scene.
    bool selected;
    bool nowEditing;
};
// GoogleTest finds this overload through the type of its argument, so it must stay in the same
// namespace as EnterCase.
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class PickDatabaseEnter : public PickDatabase, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(PickDatabaseEnter, EnterPressesOnlyWhatTheUserChose)
{
    const EnterCase& c = GetParam();
    auto screen = open();
    pickRow(*screen, c.row);
    // The list is where the keys go unless a flag says otherwise; "editing" is tested first and
    // would win over "onEdit".
    QWidget* typedIn = screen->list();
    if (c.editing) {
        screen->editButton()->click();
        typedIn = screen->descriptionBox();
    } else if (c.onEdit) {
        typedIn = screen->editButton();
    }
    typedIn->setFocus();
    // Has to exist before the keys are sent, so that a screen opened by either of them is noted.
    ModalSteps noOtherScreen;
    // Both Enter keys are sent in every case. The second arrives after the first has taken effect
    // and must change nothing more, as when Return on the Edit button has already started edit
    // mode.
    QTest::keyClick(typedIn, Qt::Key_Return);
    QTest::keyClick(typedIn, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(screen->result() == QDialog::Accepted, c.selected);
    EXPECT_EQ(pv().datalocation, c.selected ? north_ : QStringLiteral("MULTIPLE"));
    EXPECT_EQ(screen->editing(), c.nowEditing);
    EXPECT_THAT(noOtherScreen.seen(), ::testing::IsEmpty());
    // Still the three rows from SetUp: neither key added or removed one.
    EXPECT_EQ(storedRows().size(), 3);
}

// Row 2 has no path, so Enter there selects nothing. In the Description box Enter neither saves
// nor leaves edit mode, hence true for nowEditing; on the Edit button the same true means that the
// key started edit mode.
INSTANTIATE_TEST_SUITE_P(Cases, PickDatabaseEnter,
                         ::testing::Values(EnterCase{"OnTheListTakesTheHighlightedRegister", 0, false, false, true,
                                                     false},
                                           EnterCase{"OnARowWithoutFolderDoesNothing", 2, false, false, false, false},
                                           EnterCase{"InTheDescriptionBoxSavesNothing", 0, true, false, false, true},
                                           EnterCase{"OnTheFocusedEditButtonPressesIt", 0, false, true, false, true}));

// Checked twice because edit mode brings up Save, Abandon and Browse, whose access keys could
// clash with those already on the screen.
TEST_F(PickDatabase, NoAccessKeyIsSharedInEitherMode)
{
    auto screen = open();
    pickRow(*screen, 0);
    EXPECT_THAT(sharedAccessKeys(screen.get()), ::testing::IsEmpty());
    screen->editButton()->click();
    ASSERT_TRUE(screen->editing());
    EXPECT_THAT(sharedAccessKeys(screen.get()), ::testing::IsEmpty());
}

}  // namespace
}  // namespace velmora::test
