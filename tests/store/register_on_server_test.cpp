// The table make and the structure upgrade on a register kept on a server:
// the same register as in a folder, with its tables in the register's
// schema.

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include "make_tables_fixture.h"
#include "peer_process.h"
#include "pg_server.h"
#include "program_end.h"
#include "register_tables.h"
#include "scripted_ui.h"
#include "server_register_lock.h"
#include "structur.h"
#include "structure_fixture.h"

namespace velmora {
namespace {

class MakeTablesOnServerTest : public test::MakeTablesTest {
protected:
    void SetUp() override
    {
        MakeTablesTest::SetUp();
        reg = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
        QDir().mkpath(defaults);
    }
    TableLocation where() const { return registerLocation(reg); }
    std::unique_ptr<Table> onServer(const QString& table) const
    {
        return Table::open(where(), table, OpenMode::Shared);
    }
    QList<QDate> holidayDates() const
    {
        QList<QDate> dates;
        for (const Record& row : onServer(QStringLiteral("VELHOL"))->rows())
            dates.append(row.date(QStringLiteral("HDATE")));
        return dates;
    }
    test::PgSchema schema;
};

TEST_F(MakeTablesOnServerTest, ANewRegisterHasEveryTableWithItsTagsAndTheDefaultsOfTheFolder)
{
    auto holidays =
        createTableFile(defaults + QStringLiteral("VELHOL.DBF"), schema::registerTable(QStringLiteral("VELHOL")).def());
    append(*holidays, {{{"HDATE", QDate(2026, 12, 25)}}});
    holidays.reset();

    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_TRUE(registerExists(parseRegisterLocation(reg)));
    QStringList names;
    for (const schema::RegisterTable& t : schema::registerTables()) {
        names.append(t.name);
        auto table = onServer(t.name);
        EXPECT_EQ(table->fields().size(), t.def(schema::kStructure100).fields.size()) << t.name.toStdString();
        QStringList tags;
        for (const TagDef& tag : table->tags())
            tags.append(tag.name + u' ' + tag.expression);
        QStringList wanted;
        for (const TagDef& tag : t.tags)
            wanted.append(tag.name + u' ' + tag.expression);
        EXPECT_EQ(tags, wanted) << t.name.toStdString();
    }
    EXPECT_EQ(Database::open(where(), schema::kDatabaseName)->tableNames(), names);
    EXPECT_EQ(texts(*onServer(QStringLiteral("VELPM")), QStringLiteral("DESCRIP")), QStringList{"1.00"});
    EXPECT_EQ(holidayDates(), QList<QDate>{QDate(2026, 12, 25)});

    // Made again, the register is packed and indexed as a folder's is.
    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_TRUE(progress.shown.contains(QStringLiteral("VELASSET: Packing...")));
    EXPECT_EQ(holidayDates(), QList<QDate>{QDate(2026, 12, 25)});
}

TEST_F(MakeTablesOnServerTest, ARegisterOpenInAnotherCopyIsLockedAndLeftAsItWas)
{
    test::PeerProcess other(QStringLiteral(TABLE_PEER_PATH));
    ASSERT_EQ(other.send(QStringLiteral("inuse %1 shared").arg(where().toString())), QStringLiteral("held"));
    EXPECT_EQ(make(), MakeTablesResult::Locked);
    EXPECT_FALSE(registerExists(parseRegisterLocation(reg)));
    EXPECT_TRUE(progress.shown.isEmpty());
}

// A register made at structure 1.00 (the table make's) with one vehicle.
class UpgradeOnServerTest : public MakeTablesOnServerTest {
protected:
    void SetUp() override
    {
        MakeTablesOnServerTest::SetUp();
        ASSERT_EQ(make(), MakeTablesResult::Done);
        auto vehicles = Table::open(where(), QStringLiteral("VELASSET"), OpenMode::Shared);
        Record vehicle = vehicles->blankRecord();
        vehicle.set(QStringLiteral("REGNO"), QStringLiteral("AB12CDE"));
        vehicles->append(vehicle);
    }
    StructureUpgradeResult upgrade() { return upgradeStructure(reg, upgradeProgress); }
    test::RecordingUpgradeProgress upgradeProgress;
};

TEST_F(UpgradeOnServerTest, TheRegisterGetsTheNewFieldsWhileThisCopyHasItOpen)
{
    const auto open = ServerRegisterInUse::take(where(), false);  // as the main loop holds it
    ASSERT_TRUE(open);
    ASSERT_EQ(storedStructureVersion(reg), schema::kStructure100);
    ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
    EXPECT_EQ(storedStructureVersion(reg), QStringLiteral("1.01"));
    const auto vehicles = onServer(QStringLiteral("VELASSET"));
    for (const FieldDef& added :
         schema::registerTable(QStringLiteral("VELASSET")).fieldsAddedIn(schema::kStructure101)) {
        ASSERT_TRUE(vehicles->goRecord(1));
        EXPECT_EQ(vehicles->record().number(added.name), 0.0) << added.name.toStdString();
    }
    EXPECT_EQ(vehicles->record().text(QStringLiteral("REGNO")).trimmed(), QStringLiteral("AB12CDE"));
}

TEST_F(UpgradeOnServerTest, ARegisterOpenInAnotherCopyIsInUseAndLeftAsItWas)
{
    test::PeerProcess other(QStringLiteral(TABLE_PEER_PATH));
    ASSERT_EQ(other.send(QStringLiteral("inuse %1 shared").arg(where().toString())), QStringLiteral("held"));
    EXPECT_EQ(upgrade(), StructureUpgradeResult::InUse);
    EXPECT_EQ(storedStructureVersion(reg), schema::kStructure100);
    EXPECT_TRUE(upgradeProgress.shown.isEmpty());
}

TEST_F(UpgradeOnServerTest, TheUpgradeScreenSaysTheRegisterIsInUseByAnotherUser)
{
    test::ScriptedUi ui;
    ui.answers.push_back(Answer::Ok);
    pv().datalocation = reg;
    const auto open = ServerRegisterInUse::take(where(), false);  // as the main loop holds it
    ASSERT_TRUE(open);
    test::PeerProcess other(QStringLiteral(TABLE_PEER_PATH));
    ASSERT_EQ(other.send(QStringLiteral("inuse %1 shared").arg(where().toString())), QStringLiteral("held"));
    STRUCTUR screen(schema::kStructure100);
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

TEST(MakeTablesFolder, AServersAddressIsKeptWithoutAnAddedSeparator)
{
    EXPECT_EQ(makeTablesFolder(QStringLiteral("postgresql://db/velmora?schema=north  ")),
              QStringLiteral("postgresql://db/velmora?schema=north"));
    EXPECT_EQ(makeTablesFolder(QStringLiteral("/srv/fleet  ")), QStringLiteral("/srv/fleet/"));
}

}  // namespace
}  // namespace velmora
