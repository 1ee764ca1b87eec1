// The table make and the structure upgrade on a register kept on a server:
// the same register as in a folder, with its tables in the register's
// schema.

#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "error_report.h"
#include "make_tables_fixture.h"
#include "peer_process.h"
#include "pg_server.h"
#include "pg_sql.h"
#include "pg_table_schema.h"
#include "program_end.h"
#include "register_tables.h"
#include "scripted_ui.h"
#include "server_register_lock.h"
#include "structur.h"
#include "structure_fixture.h"

namespace velmora {
namespace {

// Fixture that runs the folder fixture's helpers against a server. SetUp() replaces the inherited
// reg with a server address naming a schema, and because make(), open() and registerRows() work on
// whatever reg holds, a test moves between folder and server by assigning reg. The members added
// here open tables directly at that address, so results are read back without going through
// make().
class MakeTablesOnServerTest : public test::MakeTablesTest {
protected:
    void SetUp() override
    {
        // The base goes first: reg is overwritten on the next line, and the folder paths such as
        // defaults come from the base.
        MakeTablesTest::SetUp();
        // Joined with "&", so conninfo() must already end in a query part for the schema to be one
        // more parameter of it.
        reg = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
        QDir().mkpath(defaults);
    }
    // Worked out from reg at the time of the call, so it follows a test that has pointed reg at
    // another schema or folder.
    TableLocation where() const { return registerLocation(reg); }
    std::unique_ptr<Table> onServer(const QString& table) const
    {
        // A fresh handle that the caller owns. While it lives the table counts as open in this
        // copy, which is enough to have a make refused.
        return Table::open(where(), table, OpenMode::Shared);
    }
    QList<QDate> holidayDates() const
    {
        // The whole list is returned, so comparing it with one date also shows that no second
        // holiday was added.
        QList<QDate> dates;
        for (const Record& row : onServer(QStringLiteral("VELHOL"))->rows())
            dates.append(row.date(QStringLiteral("HDATE")));
        return dates;
    }
    // Built with the fixture object, before SetUp() asks for its name. GoogleTest makes a new
    // fixture object for each test, so tests do not share one.
    test::PgSchema schema;
};

TEST_F(MakeTablesOnServerTest, ANewRegisterHasEveryTableWithItsTagsAndTheDefaultsOfTheFolder)
{
    // The defaults folder gets a holiday table of its own; its one date must turn up on the
    // server. The path is plain concatenation, so defaults has to end in a separator.
    auto holidays =
        createTableFile(defaults + QStringLiteral("VELHOL.DBF"), schema::registerTable(QStringLiteral("VELHOL")).def());
    append(*holidays, {{{"HDATE", QDate(2026, 12, 25)}}});
    // Closes the file before make() has to read it.
    holidays.reset();

    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_TRUE(registerExists(parseRegisterLocation(reg)));
    QStringList names;
    for (const schema::RegisterTable& t : schema::registerTables()) {
        // Collected in the order of registerTables() and compared as a list below, so the database
        // must name its tables in that same order.
        names.append(t.name);
        auto table = onServer(t.name);
        // The make builds structure 1.00, not the newest one, so the field count is taken from the
        // definition at kStructure100.
        EXPECT_EQ(table->fields().size(), t.def(schema::kStructure100).fields.size()) << t.name.toStdString();
        // Tags are compared as "name expression" texts in list order; a tag missing, moved or with
        // another expression fails.
        QStringList tags;
        for (const TagDef& tag : table->tags())
            tags.append(tag.name + u' ' + tag.expression);
        QStringList wanted;
        for (const TagDef& tag : t.tags)
            wanted.append(tag.name + u' ' + tag.expression);
        EXPECT_EQ(tags, wanted) << t.name.toStdString();
    }
    EXPECT_EQ(Database::open(where(), schema::kDatabaseName)->tableNames(), names);
    // One record in VELPM, holding the structure's number, is all a new register has there.
    EXPECT_EQ(texts(*onServer(QStringLiteral("VELPM")), QStringLiteral("DESCRIP")), QStringList{"1.00"});
    EXPECT_EQ(holidayDates(), QList<QDate>{QDate(2026, 12, 25)});

    // Made again, the register is packed and indexed as a folder's is.
    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_TRUE(progress.shown.contains(QStringLiteral("VELASSET: Packing...")));
    // Still a single date: the second make must not add the defaults to a table that already
    // exists.
    EXPECT_EQ(holidayDates(), QList<QDate>{QDate(2026, 12, 25)});
}

TEST_F(MakeTablesOnServerTest, PackingShowsTheTextsAndCountsOfTheSameRegisterInAFolder)
{
    // Kept because reg is about to name a folder; the folder's run gives the texts and rows that
    // the server's run has to match.
    const QString onServer = reg;
    reg = folder(QStringLiteral("inFolder"));
    makeUsedRegister();
    ASSERT_EQ(make(), MakeTablesResult::Done);
    // A copy, as the second make fills the same progress object. The comparison below is with the
    // whole list, so shown must hold the texts of one run.
    const QStringList inFolder = progress.shown;
    const QMap<QString, test::Rows> folderRows = registerRows();

    reg = onServer;
    makeUsedRegister();
    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_EQ(progress.shown, inFolder);
    // A fixed text as well, since two lists that lacked it would still be equal. The used register
    // has five vehicles, two of them deleted, which leaves 3.
    EXPECT_TRUE(progress.shown.contains(QStringLiteral("VELASSET: Done:       3 Records")));
    EXPECT_EQ(registerRows(), folderRows);
    auto vehicles = open(QStringLiteral("VELASSET"));
    EXPECT_EQ(vehicles->recordCount(), 3);
    EXPECT_EQ(texts(*vehicles, QStringLiteral("REGNO")), (QStringList{"AB12CDE", "XY99ZZZ", "CD34EFG"}));
    // The kept records are renumbered without gaps, so five records with two deleted end as 1, 2,
    // 3 and not with their old numbers.
    QList<qint64> numbers;
    for (const Record& row : vehicles->rows())
        numbers.append(row.recno());
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 3}));
}

// Another copy holding the register alone is running a make or upgrade of
// its own, as a folder's lock file says; another copy (or a screen of this
// one) having it or a table open is in use, as in a folder. Either way
// nothing is changed.
TEST_F(MakeTablesOnServerTest, ARegisterInUseElsewhereIsRefusedAndLeftAsItWas)
{
    makeUsedRegister();
    // These are the live rows, which read the same whether or not a pack has run. The count of 5
    // at the end, deleted records included, is what shows that no pack took place.
    const QMap<QString, test::Rows> before = registerRows();
    struct Case {
        const char* label;
        QString peerCommand;  // empty: a table this copy has open
        const char* inUse;  // the error's text; null: Locked
    };
    // The error text decides the branch below: with one, make() must throw a ProgramError
    // containing it; with null, it must return Locked.
    const Case cases[] = {
        {"open in another copy", QStringLiteral("inuse %1 shared").arg(where().toString()), "in use by another user"},
        {"held alone by another copy", QStringLiteral("inuse %1 alone").arg(where().toString()), nullptr},
        {"a table open in this copy", QString(), "VELASSET: in use by another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // As the main loop holds the register, unless another copy has it alone.
        std::unique_ptr<ServerRegisterInUse> held;
        // The flag false asks for a shared hold. It has to be skipped for the "alone" case, as the
        // peer could not get the register alone beside it.
        if (c.inUse)
            held = ServerRegisterInUse::take(where(), false);
        // Locals of the loop body, destroyed in reverse order at the end of the pass. The next
        // case relies on these holds having gone with them.
        std::unique_ptr<test::PeerProcess> other;
        std::unique_ptr<Table> vehicles;
        if (c.peerCommand.isEmpty()) {
            vehicles = onServer(QStringLiteral("VELASSET"));
        } else {
            other = std::make_unique<test::PeerProcess>(QStringLiteral(TABLE_PEER_PATH));
            // The peer answers "held" once it has the register, so make() cannot run ahead of it.
            ASSERT_EQ(other->send(c.peerCommand), QStringLiteral("held"));
        }
        if (!c.inUse) {
            EXPECT_EQ(make(), MakeTablesResult::Locked);
        } else {
            try {
                make();
                // Reached if make() returns at all, whatever its result: this kind of refusal
                // comes as an exception.
                ADD_FAILURE() << "the make ran";
            } catch (const ProgramError& error) {
                const QString message = QString::fromUtf8(error.what());
                EXPECT_TRUE(message.contains(QLatin1String(c.inUse))) << message.toStdString();
            }
        }
        // No text was shown, so the refusal came before work on the first table was announced.
        EXPECT_TRUE(progress.shown.isEmpty());
    }
    EXPECT_EQ(registerRows(), before);
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 5);
}

// A pack neither empties a table nor replaces it: a reader on the server
// whose snapshot was taken before it (a back-up, say) still sees every
// record it had, deleted ones and old numbers included.
TEST_F(MakeTablesOnServerTest, AReaderWhoseSnapshotBeganBeforeThePackStillSeesItsRecords)
{
    makeUsedRegister();
    // A plain connection beside the program's own table code. Its address names no schema, hence
    // the qualified table name in the query.
    pg_sql::Connection reader(test::PgServer::shared().conninfo(), QStringLiteral("reader"));
    const QString read = QStringLiteral("SELECT _recno, regno, _deleted FROM %1 ORDER BY _recno")
                             .arg(pg_table_schema::qualified(schema.name(), QStringLiteral("VELASSET")));
    // Gives lines such as "1 AB12CDE", with " deleted" after a record marked so. The query runs
    // anew at each call, so the answer depends on the transaction the reader is in.
    auto rows = [&] {
        QStringList seen;
        const pg_sql::Result result = reader.exec(read);
        for (int row = 0; row < result.rows(); ++row)
            seen.append(QStringLiteral("%1 %2%3")
                            .arg(result.integer(row, 0))
                            .arg(result.text(row, 1).trimmed(), result.logical(row, 2) ? " deleted" : ""));
        return seen;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 5);
    // The snapshot is taken by the first statement, which touches no table
    // of the register (a lock on one would hold the pack up).
    reader.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT 1"));
    // The reader's transaction is still open here, so the pack must finish without waiting for it
    // to end.
    ASSERT_EQ(make(), MakeTablesResult::Done);
    // This is the reader's first look at the table since the pack. In PostgreSQL a truncated table
    // would look empty to so old a snapshot; rows removed by DELETE stay visible to it.
    EXPECT_EQ(rows(), before);
    reader.exec(QStringLiteral("COMMIT"));
    // After the commit the next statement sees the present state: the three kept vehicles under
    // their new numbers.
    EXPECT_EQ(rows(), (QStringList{"1 AB12CDE", "2 XY99ZZZ", "3 CD34EFG"}));
}

// A workstation killed in the middle of a pack leaves each table packed or
// as it was, never half of either: the server undoes the open transaction
// when the connection dies, and lets go of the register.
TEST_F(MakeTablesOnServerTest, AWorkstationKilledMidPackLeavesEachTablePackedOrAsItWas)
{
    // The box and text name the progress message at which the peer is killed; packed lists the
    // tables that were finished by then.
    struct Case {
        const char* box;
        const char* text;
        QStringList packed;  // the tables whose pack was committed
    };
    // The three points are the first table, one in the middle and the last. At "VELATT1" four
    // tables are committed and VELATT is still open, so VELATT must come back unpacked.
    const Case cases[] = {
        {"VELPJ", "Indexing...", {}},
        {"VELATT", "Indexing VELATT1...", {"VELPJ", "VELPM", "VELASSET", "VELEVENT"}},
        {"VELHOL", "Indexing...", {"VELPJ", "VELPM", "VELASSET", "VELEVENT", "VELATT", "VELDRIVE", "VELUSER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        // A schema for each case, since the register must start unpacked. Declared before the
        // table handles of the pass, it outlives them.
        const test::PgSchema own;
        reg = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + own.name();
        makeUsedRegister();
        {
            // Gives these two tables a deleted record, so that their packed and unpacked counts
            // differ. The block closes both handles; one left open would have the peer's make
            // refused.
            auto attachments = open(QStringLiteral("VELATT"));
            append(*attachments, {{{"ATTFILE", "invoice"}}, {{"ATTFILE", "gone"}}});
            remove(*attachments, {2});
            auto holidays = open(QStringLiteral("VELHOL"));
            append(*holidays, {{{"HDATE", QDate(2026, 1, 1)}}, {{"HDATE", QDate(2026, 12, 25)}}});
            remove(*holidays, {1});
        }
        const QMap<QString, test::Rows> before = registerRows();
        // Counts with the deleted records included, taken before the pack: what a table must still
        // show if its pack was undone.
        QMap<QString, qint64> counted;
        for (const schema::RegisterTable& t : schema::registerTables())
            counted.insert(t.name, open(t.name)->recordCount());
        {
            test::PeerProcess peer(QStringLiteral(MAKE_TABLES_PEER_PATH));
            ASSERT_TRUE(peer.started());
            // The peer runs the make in its own process and answers "at ..." when the named
            // message comes up, so the kill lands at a known point.
            ASSERT_EQ(peer.send(QStringLiteral("make %1 %2 %3").arg(reg, QLatin1String(c.box), QLatin1String(c.text))),
                      QStringLiteral("at %1 %2").arg(QLatin1String(c.box), QLatin1String(c.text)));
            peer.kill();
        }
        // The server may need a while to notice the dead connection. Taking the register alone
        // succeeds once the peer's hold is gone, and the hold taken here is dropped again at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ServerRegisterInUse::take(where(), true) != nullptr; }, 30000));

        // Packed or not, the live rows are the same, so this holds for both kinds of table.
        EXPECT_EQ(registerRows(), before);
        for (const schema::RegisterTable& t : schema::registerTables()) {
            auto table = open(t.name);
            const qint64 live = before.value(t.name).size();
            // A committed pack leaves as many records as there are live rows, an undone one the
            // old count. For VELASSET that is 3 or 5.
            EXPECT_EQ(table->recordCount(), c.packed.contains(t.name) ? live : counted.value(t.name))
                << t.name.toStdString();
            // Reading through each tag must find all live rows, so an index half built at the kill
            // would show here.
            for (const TagDef& tag : t.tags)
                EXPECT_EQ(table->rows(tag.name).size(), live) << tag.name.toStdString();
            // The next record is numbered after every one kept.
            table->append();
            // With the new record counted, a packed VELASSET gives number 4 and an unpacked one 6.
            // A number already in use, or a gap left by the undone pack, would fail.
            EXPECT_EQ(table->recno(), table->recordCount()) << t.name.toStdString();
            // Takes the trial record out of the live rows again; they are compared with before
            // once more below.
            table->deleteRecord();
        }

        // The next make needs no repair first: it packs finished and unfinished tables alike, the
        // trial records included.
        ASSERT_EQ(make(), MakeTablesResult::Done);
        EXPECT_EQ(registerRows(), before);
        EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 3);
    }
}

// A register made at structure 1.00 (the table make's) with one vehicle.
class UpgradeOnServerTest : public MakeTablesOnServerTest {
protected:
    void SetUp() override
    {
        MakeTablesOnServerTest::SetUp();
        makeRegisterWithAVehicle();
    }
    // Apart from SetUp() because a test that points reg at a new schema calls it again. A failed
    // ASSERT here ends this method, not the calling test.
    void makeRegisterWithAVehicle()
    {
        ASSERT_EQ(make(), MakeTablesResult::Done);
        // The code is right-aligned in ten characters, nine spaces and "1"; the event below
        // repeats the same text in ASSETNO.
        append(*onServer(QStringLiteral("VELASSET")), {{{"CODE", "         1"}, {"REGNO", "AB12CDE"}}});
        append(*onServer(QStringLiteral("VELEVENT")), {{{"ASSETNO", "         1"}, {"ETYPE", "MOT"}}});
    }
    StructureUpgradeResult upgrade() { return upgradeStructure(reg, upgradeProgress); }
    QStringList fieldNames(const QString& table) const
    {
        // Names are upper-cased here and in schemaFieldNames(), so the two lists compare by name
        // and order whatever case the server returns.
        QStringList names;
        // Held in a local so that the table stays open while its fields are walked.
        const auto opened = onServer(table);
        for (const FieldDef& field : opened->fields())
            names.append(field.name.toUpper());
        return names;
    }
    static QStringList schemaFieldNames(const QString& table, const QString& structure)
    {
        QStringList names;
        for (const FieldDef& field : schema::registerTable(table).def(structure).fields)
            names.append(field.name.toUpper());
        return names;
    }
    test::RecordingUpgradeProgress upgradeProgress;
};

TEST_F(UpgradeOnServerTest, TheRegisterGetsTheNewFieldsWhileThisCopyHasItOpen)
{
    // A shared hold by this copy must not block its own upgrade. The local hides the fixture's
    // open(), so tables are opened with onServer() here.
    const auto open = ServerRegisterInUse::take(where(), false);  // as the main loop holds it
    ASSERT_TRUE(open);
    // Makes sure the register starts at 1.00; otherwise the upgrade would prove nothing.
    ASSERT_EQ(storedStructureVersion(reg), schema::kStructure100);
    ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
    EXPECT_EQ(storedStructureVersion(reg), QStringLiteral("1.01"));
    const auto vehicles = onServer(QStringLiteral("VELASSET"));
    for (const FieldDef& added :
         schema::registerTable(QStringLiteral("VELASSET")).fieldsAddedIn(schema::kStructure101)) {
        // Record 1 was written before the fields existed, so it shows what an old record gets in
        // them: zero.
        ASSERT_TRUE(vehicles->goRecord(1));
        EXPECT_EQ(vehicles->record().number(added.name), 0.0) << added.name.toStdString();
    }
    EXPECT_EQ(vehicles->record().text(QStringLiteral("REGNO")).trimmed(), QStringLiteral("AB12CDE"));
}

TEST_F(UpgradeOnServerTest, ARegisterOpenInAnotherCopyIsInUseAndLeftAsItWas)
{
    test::PeerProcess other(QStringLiteral(TABLE_PEER_PATH));
    // The peer's hold is a shared one, and that is enough: an upgrade needs the register free of
    // other copies.
    ASSERT_EQ(other.send(QStringLiteral("inuse %1 shared").arg(where().toString())), QStringLiteral("held"));
    EXPECT_EQ(upgrade(), StructureUpgradeResult::InUse);
    EXPECT_EQ(storedStructureVersion(reg), schema::kStructure100);
    // Nothing shown means the refusal came before the first table was touched.
    EXPECT_TRUE(upgradeProgress.shown.isEmpty());
}

TEST_F(UpgradeOnServerTest, TheUpgradeScreenSaysTheRegisterIsInUseByAnotherUser)
{
    test::ScriptedUi ui;
    // One scripted answer for the one message box expected.
    ui.answers.push_back(Answer::Ok);
    // The screen is given just a version number, so it has to find the register through pv().
    pv().datalocation = reg;
    const auto open = ServerRegisterInUse::take(where(), false);  // as the main loop holds it
    ASSERT_TRUE(open);
    test::PeerProcess other(QStringLiteral(TABLE_PEER_PATH));
    ASSERT_EQ(other.send(QStringLiteral("inuse %1 shared").arg(where().toString())), QStringLiteral("held"));
    STRUCTUR screen(schema::kStructure100);
    // The refusal ends the program, which arrives in the test as an exception out of click().
    EXPECT_THROW(screen.updateButton()->click(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Cannot Update - the Project is in use by another User"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(storedStructureVersion(reg), schema::kStructure100);

    // Once the other copy has closed the register, the same screen upgrades it.
    ASSERT_EQ(other.send(QStringLiteral("leave")), QStringLiteral("ok"));
    STRUCTUR again(schema::kStructure100);
    again.updateButton()->click();
    EXPECT_EQ(storedStructureVersion(reg), QStringLiteral("1.01"));
}

// Each table gains its fields in one transaction of its own, which the
// server undoes when the workstation dies before the commit.
TEST_F(UpgradeOnServerTest, AWorkstationKilledMidUpgradeLeavesEachTableOldOrNew)
{
    // The peer is stopped at this table and field; the last two members are the structures in
    // which VELASSET and VELEVENT must then be found.
    const struct {
        const char* table;
        const char* field;
        QString assetsAfter;
        QString eventsAfter;
    } cases[] = {
        {"VELASSET", "MNRSRVMNTH", schema::kStructure100, schema::kStructure100},
        {"VELEVENT", "NXTMILEAGE", schema::kStructure101, schema::kStructure100},
    };
    const QString vehicles = QStringLiteral("VELASSET");
    const QString events = QStringLiteral("VELEVENT");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        // The register must be back at 1.00 for each case, hence a new schema.
        const test::PgSchema own;
        reg = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + own.name();
        makeRegisterWithAVehicle();
        {
            test::PeerProcess peer(QStringLiteral(STRUCTURE_PEER_PATH));
            ASSERT_TRUE(peer.started());
            ASSERT_EQ(
                peer.send(QStringLiteral("upgrade %1 %2 %3").arg(reg, QLatin1String(c.table), QLatin1String(c.field))),
                QStringLiteral("at %1 %2").arg(QLatin1String(c.table), QLatin1String(c.field)));
            peer.kill();
        }
        // As after a killed pack: once the register can be had alone, the dead peer's hold is
        // gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ServerRegisterInUse::take(where(), true) != nullptr; }, 30000));

        // In the second case VELASSET is already committed with its new fields while VELEVENT is
        // rolled back, so the register is mixed.
        EXPECT_EQ(fieldNames(vehicles), schemaFieldNames(vehicles, c.assetsAfter));
        EXPECT_EQ(fieldNames(events), schemaFieldNames(events, c.eventsAfter));
        EXPECT_EQ(texts(*onServer(vehicles), QStringLiteral("REGNO")), QStringList{"AB12CDE"});
        EXPECT_EQ(texts(*onServer(events), QStringLiteral("ETYPE")), QStringList{"MOT"});
        // The version must stay at 1.00 even when VELASSET is already new. That is what marks a
        // mixed register as still to be upgraded.
        EXPECT_EQ(storedStructureVersion(reg), schema::kStructure100);

        // Still at 1.00, the register is upgraded at its next opening.
        ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
        EXPECT_EQ(fieldNames(vehicles), schemaFieldNames(vehicles, schema::kStructure101));
        EXPECT_EQ(fieldNames(events), schemaFieldNames(events, schema::kStructure101));
        EXPECT_EQ(texts(*onServer(vehicles), QStringLiteral("REGNO")), QStringList{"AB12CDE"});
        EXPECT_EQ(storedStructureVersion(reg), QStringLiteral("1.01"));
    }
}

TEST(MakeTablesFolder, AServersAddressIsKeptWithoutAnAddedSeparator)
{
    // Trailing blanks go in both forms. A separator after a server's address would become part of
    // the schema name, "north/"; a folder needs one because file names are joined straight on.
    EXPECT_EQ(makeTablesFolder(QStringLiteral("postgresql://db/velmora?schema=north  ")),
              QStringLiteral("postgresql://db/velmora?schema=north"));
    EXPECT_EQ(makeTablesFolder(QStringLiteral("/srv/fleet  ")), QStringLiteral("/srv/fleet/"));
}

}  // namespace
}  // namespace velmora
