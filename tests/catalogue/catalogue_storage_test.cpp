/*
 * Checks how the catalogue of registers is created, opened, listed and tidied on disk, and what
 * the user is told when it can't be used. Tests put files or rows under pv().doclocation, call
 * openCatalogueForPicking(), then look at the returned database and table or at the messages in
 * ui_. An opening that fails shows one message and throws ProgramEnded, so those tests queue an
 * Answer::Ok first. Where the catalogue must be open on another workstation, a CataloguePeer
 * process holds it for as long as the object lives.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "catalogue_fixture.h"
#include "catalogue_opening.h"
#include "program_end.h"
#include "table_file.h"

namespace velmora::test {
namespace {

// The catalogue_peer program: another workstation using the catalogue.
class CataloguePeer {
public:
    CataloguePeer()
    {
        process_.setProgram(QStringLiteral(CATALOGUE_PEER_PATH));
        // Only the error channel is passed through to the test's output; standard output stays
        // readable here, so diagnostics can't be mistaken for an answer.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        process_.waitForStarted(30000);
    }
    // Closing the write channel gives the peer the end of its input, its cue to finish. One that
    // is still running after 30 seconds is killed so that the test run can't hang.
    ~CataloguePeer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000))
            process_.kill();
    }
    // Sends one line and waits for one line back. An answer may arrive in pieces, so the loop goes
    // on reading until a whole line is there. After 60 seconds without new data it returns "<no
    // answer>", which makes the caller's comparison fail with readable text instead of blocking.
    QString send(const QString& command)
    {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten(30000);
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(60000))
                return QStringLiteral("<no answer>");
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess process_;
};

using CatalogueStorage = CatalogueTest;

TEST_F(CatalogueStorage, FirstOpeningCreatesTheFolderAndAnEmptyCatalogue)
{
    // The test makes neither "new place" nor the folder below it, so the opening has to create
    // both levels before it can write the files.
    pv().doclocation = root() + QStringLiteral("new place/$WorkStation/");
    const OpenCatalogue opened = openCatalogueForPicking();

    EXPECT_TRUE(QFileInfo(pv().doclocation + QStringLiteral("VELFiles.DBC")).isFile());
    EXPECT_TRUE(QFileInfo(pv().doclocation + QStringLiteral("VELFiles.DBF")).isFile());
    EXPECT_EQ(opened.database->tableNames(), QStringList{QStringLiteral("DTAFILES")});
    const Table& table = *opened.table;
    EXPECT_EQ(table.name(), QStringLiteral("DTAFILES"));
    ASSERT_EQ(table.fields().size(), 2);
    EXPECT_EQ(table.fields()[0].name, QStringLiteral("DESC"));
    EXPECT_EQ(table.fields()[0].width, 60);
    EXPECT_EQ(table.fields()[1].name, QStringLiteral("PATH"));
    EXPECT_EQ(table.fields()[1].width, 250);
    ASSERT_EQ(table.tags().size(), 1);
    EXPECT_EQ(table.tags()[0].name, QStringLiteral("DTAFILES"));
    EXPECT_EQ(table.order(), QStringLiteral("DTAFILES"));
    EXPECT_EQ(table.liveCount(), 0);
    // Creating a catalogue is no event for the user: it happens without a message.
    EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(CatalogueStorage, RowsAreListedInByteOrderOfTheirDescription)
{
    // Added out of order on purpose. 'B' (0x42) sorts before 'b' (0x62), so BETA comes before
    // beta; an order that ignored case would see the two as equal.
    addRows({{QStringLiteral("beta"), QString()},
             {QStringLiteral("BETA"), QString()},
             {QStringLiteral("ALPHA"), QString()}});
    EXPECT_EQ(storedRows(), (QVector<std::pair<QString, QString>>{{QStringLiteral("ALPHA"), QString()},
                                                                  {QStringLiteral("BETA"), QString()},
                                                                  {QStringLiteral("beta"), QString()}}));
}

TEST_F(CatalogueStorage, ExistingRowsSurviveALostContainer)
{
    addRows({{QStringLiteral("KEPT"), QStringLiteral("/x/")}});
    // The container goes but the table file stays. Opening has to build a new container around
    // that table, not start again with an empty one.
    ASSERT_TRUE(QFile::remove(catalogueDatabasePath()));
    const OpenCatalogue opened = openCatalogueForPicking();
    EXPECT_EQ(rowsOf(*opened.table),
              (QVector<std::pair<QString, QString>>{{QStringLiteral("KEPT"), QStringLiteral("/x/")}}));
}

// docdefault tells whether the folder is the default location or came from the command line; text
// is the wording that goes with it.
struct MissingFolderCase {
    bool docdefault;
    QString text;
};

class CatalogueFolderMissing : public CatalogueTest, public ::testing::WithParamInterface<MissingFolderCase> {};

TEST_P(CatalogueFolderMissing, EndsTheProgramWithTheMessageForWhereTheFolderCameFrom)
{
    ui_.answers.push_back(Answer::Ok);
    // A file in the way: the folder cannot be made below it.
    writeFile(root() + QStringLiteral("blocked"), "file");
    pv().doclocation = root() + QStringLiteral("blocked/$WorkStation/");
    pv().docdefault = GetParam().docdefault;

    EXPECT_THROW(openCatalogueForPicking(), ProgramEnded);

    const ShownMessage shown = ui_.lastMessage();
    EXPECT_EQ(shown.text, GetParam().text);
    EXPECT_EQ(shown.title, QStringLiteral("Folder : ") + pv().doclocation + QStringLiteral(" Does not exist."));
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    EXPECT_EQ(shown.icon, Icon::Exclamation);
    EXPECT_EQ(ui_.messages.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Wordings, CatalogueFolderMissing,
    ::testing::Values(
        MissingFolderCase{true, QStringLiteral("Unable to use the default location for creating list of Query "
                                               "Registers.\r\nTry specifying one on the command line e.g. "
                                               "-PS:\\APPS\\NORVANT\\")},
        MissingFolderCase{false, QStringLiteral("Unable to use the location specified as a parameter on the command "
                                                "line\r\nfor creating list of Query Registers.")}));

// Shared by three different causes: a container held elsewhere, a damaged one and a table that
// can't be created. The title spells the extension "dbc" although the file on disk is
// VELFiles.DBC.
void expectLockedMessage(const ScriptedUi& ui)
{
    const ShownMessage shown = ui.lastMessage();
    EXPECT_EQ(shown.text, QStringLiteral("Unable to Access the list of Query Registers.\r\nIt seems to be locked!"));
    EXPECT_EQ(shown.title,
              QStringLiteral("File: ") + pv().doclocation + QStringLiteral("VELFiles.dbc is Not Available."));
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    EXPECT_EQ(shown.icon, Icon::Exclamation);
}

TEST_F(CatalogueStorage, ContainerHeldExclusivelyElsewhereEndsTheProgram)
{
    ui_.answers.push_back(Answer::Ok);
    addRows({{QStringLiteral("A"), QStringLiteral("/a/")}});
    // The holder has to stay in scope until the opening has been tried, because its exclusive hold
    // ends with it. The row added before makes sure there is a container to hold.
    auto holder = openDatabaseFile(catalogueDatabasePath(), OpenMode::Exclusive);
    EXPECT_THROW(openCatalogueForPicking(), ProgramEnded);
    expectLockedMessage(ui_);
}

TEST_F(CatalogueStorage, DamagedContainerEndsTheProgramAsLocked)
{
    ui_.answers.push_back(Answer::Ok);
    // 3000 bytes of 'x' are no container. The user gets the same words as for a locked one.
    writeFile(pv().doclocation + QStringLiteral("VELFiles.DBC"), QByteArray(3000, 'x'));
    EXPECT_THROW(openCatalogueForPicking(), ProgramEnded);
    expectLockedMessage(ui_);
}

TEST_F(CatalogueStorage, CatalogueThatCannotBeWrittenEndsTheProgramAsLockedAndLeavesNoContainer)
{
    ui_.answers.push_back(Answer::Ok);
    // The table's file name taken by a folder: nothing can be created.
    QDir().mkpath(pv().doclocation + QStringLiteral("VELFiles.DBF"));
    EXPECT_THROW(openCatalogueForPicking(), ProgramEnded);
    expectLockedMessage(ui_);
    // Whether the container is never made or is taken away again, none may remain when its table
    // could not be created.
    EXPECT_FALSE(QFileInfo::exists(catalogueDatabasePath()));
}

TEST_F(CatalogueStorage, ExclusiveOpeningRemovesDeletedRows)
{
    addRows({{QStringLiteral("GONE"), QStringLiteral("/g/")}, {QStringLiteral("KEPT"), QStringLiteral("/k/")}});
    {
        // The inner scope closes this table before the catalogue is opened again; while it was
        // open, the exclusive use needed for removing rows could not be had.
        auto table = openCatalogueTable();
        ASSERT_TRUE(table->seek(QStringLiteral("GONE")));
        table->deleteRecord();
        // Deleting only marks the record, so the count is still 2. It drops to 1 after the next
        // opening has removed the marked row for good.
        EXPECT_EQ(table->recordCount(), 2);
    }
    const OpenCatalogue opened = openCatalogueForPicking();
    EXPECT_EQ(opened.table->recordCount(), 1);
    EXPECT_EQ(rowsOf(*opened.table),
              (QVector<std::pair<QString, QString>>{{QStringLiteral("KEPT"), QStringLiteral("/k/")}}));
}

TEST_F(CatalogueStorage, UpkeepIsSkippedSilentlyWhileAnotherWorkstationHasTheCatalogueOpen)
{
    addRows({{QStringLiteral("GONE"), QStringLiteral("/g/")}, {QStringLiteral("KEPT"), QStringLiteral("/k/")}});
    {
        auto table = openCatalogueTable();
        ASSERT_TRUE(table->seek(QStringLiteral("GONE")));
        table->deleteRecord();
    }
    CataloguePeer peer;
    ASSERT_EQ(peer.send(QStringLiteral("hold ") + pv().doclocation), QStringLiteral("ready"));

    // False means that the upkeep was not done, here because the peer has the table open. The
    // opening that follows must still succeed, and neither call may show a message.
    EXPECT_FALSE(upkeepCatalogue());
    const OpenCatalogue opened = openCatalogueForPicking();
    EXPECT_TRUE(ui_.messages.isEmpty());
    // recordCount() includes the row marked as deleted, while rowsOf() leaves it out: two records,
    // one row listed.
    EXPECT_EQ(opened.table->recordCount(), 2);
    EXPECT_EQ(rowsOf(*opened.table),
              (QVector<std::pair<QString, QString>>{{QStringLiteral("KEPT"), QStringLiteral("/k/")}}));
}

TEST_F(CatalogueStorage, FolderListedMeansAPathBeginningWithIt)
{
    addRows({{QStringLiteral("SUB"), QStringLiteral("/p/AB/SUB/")}});
    auto table = openCatalogueTable();
    // The one stored path is "/p/AB/SUB/". It begins with "/p/AB/" and with itself, but not with
    // the longer "/p/AB/SUB/DEEPER/", and "/p/ab/" fails because letter case counts.
    EXPECT_TRUE(catalogueListsFolder(*table, QStringLiteral("/p/AB/")));
    EXPECT_TRUE(catalogueListsFolder(*table, QStringLiteral("/p/AB/SUB/")));
    EXPECT_FALSE(catalogueListsFolder(*table, QStringLiteral("/p/AB/SUB/DEEPER/")));
    EXPECT_FALSE(catalogueListsFolder(*table, QStringLiteral("/p/ab/")));
}

}  // namespace
}  // namespace velmora::test
