#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "catalogue_fixture.h"
#include "newproj.h"
#include "newproj_scan.h"
#include "table_file.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

class NewDatabase : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        pv().base_path = QStringLiteral("/PROG/VELDATA/");
        addRows({{QStringLiteral("AB1 NORTH"), QStringLiteral("/PROG/VELDATA/AB1N/")},
                 {QStringLiteral("DEEP"), QStringLiteral("/PROG/VELDATA/AB/SUB/")}});
        table_ = openCatalogueTable();
    }

    std::unique_ptr<NEWPROJ> open()
    {
        auto screen = std::make_unique<NEWPROJ>(*table_);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    // Types into the abbreviation box and leaves it.
    static void typeAbbreviation(NEWPROJ& screen, const QString& text)
    {
        screen.abbreviationBox()->setFocus();
        screen.abbreviationBox()->setText(text);
        screen.descriptionBox()->setFocus();
    }

    void expectMessage(const QString& text, const QString& title)
    {
        ASSERT_FALSE(ui_.messages.isEmpty());
        const ShownMessage shown = ui_.lastMessage();
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    std::unique_ptr<Table> table_;
};

TEST_F(NewDatabase, OpensOnOptionOneWithThePlaceholderAndTheBaseFolder)
{
    auto screen = open();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("New Database"));
    EXPECT_EQ(screen->chosenOption(), 1);
    EXPECT_TRUE(screen->messageLine()->text().isEmpty());
    EXPECT_EQ(screen->descriptionBox()->text(), QStringLiteral("<NEW DATABASE>"));
    EXPECT_EQ(screen->pathBox()->text(), QStringLiteral("/PROG/VELDATA/"));
    EXPECT_EQ(screen->focusWidget(), screen->abbreviationBox());
    EXPECT_EQ(screen->abbreviationBox()->maxLength(), 10);
}

struct LookCase {
    int option;
    QString explanation;
    QString action;
    bool entryBoxes;
    bool path;
};

class NewDatabaseLook : public NewDatabase, public ::testing::WithParamInterface<LookCase> {};

TEST_P(NewDatabaseLook, ControlsFollowTheChosenOption)
{
    auto screen = open();
    screen->optionButton(GetParam().option == 1 ? 3 : 1)->setChecked(true);
    screen->optionButton(GetParam().option)->setChecked(true);
    EXPECT_EQ(screen->explanation()->text(), GetParam().explanation);
    EXPECT_EQ(screen->actionButton()->text(), GetParam().action);
    EXPECT_EQ(screen->abbreviationBox()->isEnabled(), GetParam().entryBoxes);
    EXPECT_EQ(screen->descriptionBox()->isEnabled(), GetParam().entryBoxes);
    EXPECT_EQ(screen->pathBox()->isEnabled(), GetParam().path);
    EXPECT_EQ(screen->browseButton()->isVisible(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Options, NewDatabaseLook,
    ::testing::Values(
        LookCase{1,
                 QStringLiteral("Use this option to create new databases in new folders based on THE CURRENT BASE "
                                "FOLDER AND THE DATABASE NUMBER - WHICH YOU CAN ENTER BELOW.\r\nIf you are TRYING TO "
                                "ACCESS AN EXISTING DATABASE FROM THIS WORKSTATION SELECT OPTION 2."),
                 QStringLiteral("&Ok Create Me a New Database"), true, false},
        LookCase{2,
                 QStringLiteral("Use this option to gain access to existing databases from this WORKSTATION - YOU "
                                "WILL BE TAKEN BACK TO THE LIST OF DATABASES AND WILL HAVE TO COMPLETE THE PATH AND "
                                "DESCRIPTION MANUALLY."),
                 QStringLiteral("&Take Me Back and Let Me Look for The Database"), false, false},
        LookCase{3,
                 QStringLiteral("Use this option to get Velmora to look for, and add, any databases\r\nTHAT ARE BELOW "
                                "THE DATA PATH YOU SPECIFY.\r\nTHIS OPTION IS USEFUL IF YOU HAVE LOST YOUR LIST OF "
                                "DATABASES, OR WISH TO BRING IT UP TO DATE."),
                 QStringLiteral("&Start looking for databases"), false, true}));

TEST_F(NewDatabase, LeavingTheAbbreviationProposesTheFolder)
{
    const QVector<std::pair<QString, QString>> cases{
        {QStringLiteral("AB 1.2"), QStringLiteral("/PROG/VELDATA/AB_1_2/")},
        {QStringLiteral("X/Y\\Z|<>"), QStringLiteral("/PROG/VELDATA/X_Y_Z___/")},
        {QStringLiteral("..,/"), QStringLiteral("/PROG/VELDATA/")},
        {QString(), QStringLiteral("/PROG/VELDATA/")},
    };
    for (const auto& [typed, path] : cases)
        EXPECT_EQ(NEWPROJ::folderFor(pv().base_path, typed), path) << typed.toStdString();

    auto screen = open();
    typeAbbreviation(*screen, QStringLiteral("AB 1.2"));
    EXPECT_EQ(screen->descriptionBox()->text(), QStringLiteral("AB 1.2"));
    EXPECT_EQ(screen->pathBox()->text(), QStringLiteral("/PROG/VELDATA/AB_1_2/"));
    // The description is filled once only.
    typeAbbreviation(*screen, QStringLiteral("CD"));
    EXPECT_EQ(screen->descriptionBox()->text(), QStringLiteral("AB 1.2"));
    EXPECT_EQ(screen->pathBox()->text(), QStringLiteral("/PROG/VELDATA/CD/"));
}

TEST_F(NewDatabase, LeavingAnEmptyAbbreviationEmptiesThePlaceholderForGood)
{
    auto screen = open();
    typeAbbreviation(*screen, QString());
    EXPECT_TRUE(screen->descriptionBox()->text().isEmpty());
    typeAbbreviation(*screen, QStringLiteral("EF"));
    EXPECT_TRUE(screen->descriptionBox()->text().isEmpty());
}

struct RefusalCase {
    QString abbreviation;
    QString description;  // empty: as the leaving rule makes it
    QString text;
};

class NewDatabaseRefusal : public NewDatabase, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NewDatabaseRefusal, OptionOneRefusesAndStaysOpen)
{
    ui_.answers.push_back(Answer::Ok);
    auto screen = open();
    typeAbbreviation(*screen, GetParam().abbreviation);
    if (!GetParam().description.isEmpty())
        screen->descriptionBox()->setText(GetParam().description);
    const auto before = storedRows();
    screen->actionButton()->click();
    expectMessage(GetParam().text, QStringLiteral("Error"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(storedRows(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewDatabaseRefusal,
    ::testing::Values(RefusalCase{QStringLiteral(".,/"), QStringLiteral("DOTS"),
                                  QStringLiteral("You Must Specify a Unique Database Abbreviation")},
                      RefusalCase{QStringLiteral("AB1"), QString(),
                                  QStringLiteral("A Database with this Description Already Exists")},
                      RefusalCase{QStringLiteral("AB"), QStringLiteral("NEW AB"),
                                  QStringLiteral("An Entry For This Database Already Exists")}));

TEST_F(NewDatabase, OptionOneAddsTheRowAndMakesItCurrent)
{
    auto screen = open();
    // A listed folder below does not block the one beside it, nor one deeper.
    typeAbbreviation(*screen, QStringLiteral("AB/SUB"));
    screen->descriptionBox()->setText(QStringLiteral("CD34 FLEET"));
    screen->pathBox()->setText(QStringLiteral("/PROG/VELDATA/AB/SUB/DEEPER/"));
    screen->actionButton()->click();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_EQ(pv().option, 1);
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("CD34 FLEET"));
    EXPECT_EQ(trimRight(table_->record().text(kCataloguePath)), QStringLiteral("/PROG/VELDATA/AB/SUB/DEEPER/"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/PROG/VELDATA/AB/SUB/DEEPER/")));
}

TEST_F(NewDatabase, ActionByAccessKeyLeavesTheAbbreviationFirst)
{
    auto screen = open();
    screen->abbreviationBox()->setFocus();
    screen->abbreviationBox()->setText(QStringLiteral("GH"));
    screen->actionButton()->click();
    EXPECT_EQ(pv().option, 1);
    EXPECT_EQ(trimRight(table_->record().text(kCataloguePath)), QStringLiteral("/PROG/VELDATA/GH/"));
    EXPECT_EQ(currentDescription(*table_), QStringLiteral("GH"));
}

TEST_F(NewDatabase, OptionTwoGoesBackToTheList)
{
    auto screen = open();
    screen->optionButton(2)->setChecked(true);
    screen->actionButton()->click();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_EQ(pv().option, 2);
    EXPECT_EQ(storedRows().size(), 2);
}

TEST_F(NewDatabase, CloseLeavesWithoutAChoice)
{
    pv().option = 2;
    auto screen = open();
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(pv().option, 0);
    EXPECT_TRUE(pv().datalocation.isEmpty());
}

TEST_F(NewDatabase, ScanOfAFolderThatDoesNotExistIsRefused)
{
    ui_.answers.push_back(Answer::Ok);
    auto screen = open();
    screen->optionButton(3)->setChecked(true);
    screen->pathBox()->setText(root() + QStringLiteral("nowhere"));
    screen->actionButton()->click();
    expectMessage(QStringLiteral("Sorry the path you have specified is NOT valid"), QStringLiteral("Problem"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->pathBox()->text(), root() + QStringLiteral("nowhere/"));
}

TEST_F(NewDatabase, ScanOfAServersAddressSaysItAppliesToFoldersOnly)
{
    ui_.answers.push_back(Answer::Ok);
    const QString typed = QStringLiteral("postgresql://fleet@db.example.com/velmora?schema=north");
    auto screen = open();
    screen->optionButton(3)->setChecked(true);
    screen->pathBox()->setText(typed);
    const auto before = storedRows();
    screen->actionButton()->click();
    expectMessage(QStringLiteral("Looking for Databases applies to folders only.\r\nA Database on a server is added "
                                 "to the list by its Data Path: choose option 2."),
                  QStringLiteral("Problem"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->pathBox()->text(), typed);
    EXPECT_EQ(storedRows(), before);
}

// A base folder that names no folder here gives a Data Path that is refused.
class NewDatabaseBase : public NewDatabase, public ::testing::WithParamInterface<std::pair<QString, QString>> {};

TEST_P(NewDatabaseBase, OptionOneRefusesAPathThatIsNoFullPath)
{
    ui_.answers.push_back(Answer::Ok);
    const auto& [base, reason] = GetParam();
    pv().base_path = base;
    auto screen = open();
    typeAbbreviation(*screen, QStringLiteral("CD34"));
    const auto before = storedRows();
    screen->actionButton()->click();
    expectMessage(notAFolder(base + QStringLiteral("CD34/"), reason), QStringLiteral("Problem"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(storedRows(), before);
}

INSTANTIATE_TEST_SUITE_P(Bases, NewDatabaseBase,
                         ::testing::Values(std::pair{QStringLiteral("VELDATA/"),
                                                     QStringLiteral("It is not a full path.")},
                                           std::pair{QStringLiteral("C:\\PROG\\VELDATA\\"),
                                                     QStringLiteral("It names a Windows drive (C:).")}));

TEST_F(NewDatabase, ScanOfAPathThatIsNoFullPathIsRefusedBeforeLooking)
{
    ui_.answers.push_back(Answer::Ok);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(root());
    makeRegister(folder(QStringLiteral("shared/NORTH")), QStringLiteral("N1"), QStringLiteral("NORTH"));
    auto screen = open();
    screen->optionButton(3)->setChecked(true);
    screen->pathBox()->setText(QStringLiteral("shared"));
    const auto before = storedRows();
    screen->actionButton()->click();
    QDir::setCurrent(saved);
    expectMessage(notAFolder(QStringLiteral("shared/"), QStringLiteral("It is not a full path.")),
                  QStringLiteral("Problem"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(storedRows(), before);
}

// A folder with every kind of entry the scan meets.
class RegisterScanTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        base_ = folder(QStringLiteral("shared"));
        makeRegister(folder(QStringLiteral("shared/NORTH")), QStringLiteral("N1"), QStringLiteral("  NORTH FLEET  "));
        makeRegister(folder(QStringLiteral("shared/LONG")), QStringLiteral("L1"),
                     QString(70, u'L') + QStringLiteral("TAIL"));
        makeRegister(folder(QStringLiteral("shared/LISTED")), QStringLiteral("S1"), QStringLiteral("LISTED"));
        makeRegister(folder(QStringLiteral("shared/REG.2")), QStringLiteral("R2"), QStringLiteral("DOTTED"));
        makeRegister(folder(QStringLiteral("shared/.hidden")), QStringLiteral("H1"), QStringLiteral("HIDDEN"));
        folder(QStringLiteral("shared/EMPTY"));
        const QString truncated = folder(QStringLiteral("shared/TRUNCATED"));
        makeRegister(truncated, QStringLiteral("T1"), QStringLiteral("TRUNCATED"));
        QFile::resize(tablePath(truncated, QStringLiteral("VELPJ")), 100);
        const QString foreign = folder(QStringLiteral("shared/FOREIGN"));
        createDatabaseFile(foreign + QStringLiteral("Velmora.DBC"));
        createDatabaseFile(foreign + QStringLiteral("VELPJ.DBF"));  // an SQLite file, but not a header table
        const QString noNumber = folder(QStringLiteral("shared/NONUMBER"));
        createDatabaseFile(noNumber + QStringLiteral("velmora.dbc"));
        createTableFile(tablePath(noNumber, QStringLiteral("VELPJ")),
                        TableDef{QStringLiteral("VELPJ"), {{QStringLiteral("OTHER"), FieldType::Character, 5, 0}}, {}});
        writeFile(base_ + QStringLiteral("README"), "no extension, not a folder");
        writeFile(base_ + QStringLiteral("notes.txt"), "has an extension");
        addRows({{QStringLiteral("ALREADY"), base_ + QStringLiteral("LISTED/")}});
        table_ = openCatalogueTable();
    }

    RegisterScan scan(QStringList* progress = nullptr)
    {
        return scanForRegisters(*table_, base_, [progress](const QString& text) {
            if (progress)
                progress->append(text);
        });
    }

    QString base_;
    std::unique_ptr<Table> table_;
};

TEST_F(RegisterScanTest, AddsTheRegistersNotYetListedAndCountsTheRest)
{
    QStringList progress;
    const RegisterScan found = scan(&progress);
    EXPECT_EQ(found.outcome, RegisterScan::Outcome::Scanned);
    // NORTH LONG LISTED EMPTY TRUNCATED FOREIGN NONUMBER README, and the two dot entries.
    EXPECT_EQ(found.entries, 10);
    EXPECT_EQ(found.added, 2);
    EXPECT_EQ(found.alreadyListed, 1);
    EXPECT_EQ(found.withoutData(), 5);
    EXPECT_EQ(
        registerScanSummary(found),
        QStringLiteral("Located :8 'Real' Possibilities.\r\nADDED :2 Database(s) to the list.\r\n1 Database(s) were "
                       "found, but already existed in the list.\r\n5 Folder(s) without any data to add."));
    EXPECT_EQ(progress.value(0), QStringLiteral("Found         10 Possibilities..."));
    // The message line shows the title trimmed; the row keeps it as stored.
    EXPECT_TRUE(progress.contains(QStringLiteral("Adding NORTH FLEET")));
    EXPECT_EQ(rowsOf(*table_),
              (QVector<std::pair<QString, QString>>{{QStringLiteral("  NORTH FLEET"), base_ + QStringLiteral("NORTH/")},
                                                    {QStringLiteral("ALREADY"), base_ + QStringLiteral("LISTED/")},
                                                    {QString(60, u'L'), base_ + QStringLiteral("LONG/")}}));
}

TEST_F(RegisterScanTest, SecondScanAddsNothing)
{
    scan();
    const RegisterScan again = scan();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyListed, 3);
    EXPECT_EQ(rowsOf(*table_).size(), 3);
}

TEST_F(RegisterScanTest, ScreenShowsTheSummaryAndCloses)
{
    ui_.answers.push_back(Answer::Ok);
    NEWPROJ screen(*table_);
    screen.show();
    screen.optionButton(3)->setChecked(true);
    screen.pathBox()->setText(base_.chopped(1));
    screen.actionButton()->click();
    const ShownMessage shown = ui_.lastMessage();
    EXPECT_EQ(shown.title, QStringLiteral("Done"));
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Located :8 'Real' Possibilities.")));
    EXPECT_EQ(shown.icon, Icon::Exclamation);
    EXPECT_EQ(pv().option, 3);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(RegisterScanTest, FolderWithNothingButDotEntriesReportsOnlyFoldersWithoutData)
{
    const QString bare = folder(QStringLiteral("bare"));
    const RegisterScan found = scanForRegisters(*table_, bare, [](const QString&) {});
    EXPECT_EQ(found.outcome, RegisterScan::Outcome::Scanned);
    EXPECT_EQ(found.realEntries(), 0);
    EXPECT_EQ(found.withoutData(), 0);
}

}  // namespace
}  // namespace velmora::test
