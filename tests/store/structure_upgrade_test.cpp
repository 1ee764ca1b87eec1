/*
 * Runs upgradeStructure() directly, with recorded progress in place of a screen, and checks the
 * tables, stored version and lock file it leaves on disk. The tests that run it build a register
 * with makeUsedRegister(), which also takes a snapshot of the old columns, then spoil, hold or add
 * something, run the upgrade and compare with the snapshot. Peer processes play other running
 * copies that keep a file open or are killed midway. The last tests cover how the version is
 * stored in VELPM and compared with the program's.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "leftover_files.h"
#include "lock_file.h"
#include "peer_process.h"
#include "structure_fixture.h"
#include "system_codes.h"
#include "table_file.h"
#include "text_helpers.h"

namespace velmora {
namespace {

using test::Rows;

const QString kVelasset = QStringLiteral("VELASSET");
const QString kVelevent = QStringLiteral("VELEVENT");
const QString kVelpm = QStringLiteral("VELPM");

// Adds the upgrade call, its recorded progress and a snapshot of the data to the register fixture.
// makeUsedRegister() has to run before expectUnchanged(), which compares with that snapshot.
class StructureUpgrade : public test::StructureTest {
protected:
    StructureUpgradeResult upgrade()
    {
        // A fresh recorder for each run, so progress describes the latest upgrade even in tests
        // that call it several times.
        progress = test::RecordingUpgradeProgress();
        return upgradeStructure(reg, progress);
    }

    // The register is as makeRegister() and addRecords() left it.
    void expectUnchanged(const QString& version = schema::kStructure100)
    {
        // The caller passes the version it stored, because a run that changes nothing must leave
        // an unknown version such as 0.90 in place too.
        EXPECT_EQ(storedVersion(), version);
        for (const QString& table : {kVelasset, kVelevent})
            EXPECT_EQ(fieldsOf(table), schemaFields(table, schema::kStructure100)) << table.toStdString();
        // Field lists alone would not reveal lost or altered records, so the values of the live
        // rows are compared as well.
        EXPECT_EQ(oldValues(kVelasset), assetsBefore);
        EXPECT_EQ(oldValues(kVelevent), eventsBefore);
    }

    // The snapshot is taken after the records are added and before any upgrade. It holds three
    // vehicles, since the deleted one of the four is not a live row, and three events.
    void makeUsedRegister(const std::optional<QString>& version = schema::kStructure100)
    {
        makeRegister(version);
        addRecords();
        assetsBefore = oldValues(kVelasset);
        eventsBefore = oldValues(kVelevent);
    }

    test::RecordingUpgradeProgress progress;
    // Values of the 1.00 fields only, so the same snapshot can be compared before and after new
    // fields are added.
    Rows assetsBefore;
    Rows eventsBefore;
};

TEST_F(StructureUpgrade, ARegisterAt100GetsTheNewFieldsWithZeroInEveryRowAndEndsAt101)
{
    makeUsedRegister();
    ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);

    EXPECT_EQ(
        progress.shown,
        QStringList({QStringLiteral("message: Updating Database Structure from 1.00 to 1.01      "),
                     QStringLiteral("text: Updating structure 1.01\r"), QStringLiteral("text: Update Completed")}));
    for (const QString& table : {kVelasset, kVelevent}) {
        // The field list must match the schema in order, type, width and decimals, not just
        // contain the new names.
        EXPECT_EQ(fieldsOf(table), schemaFields(table, schema::kStructure101)) << table.toStdString();
        // One zero is expected for each live row: four vehicles less the deleted one give {0, 0,
        // 0} for VELASSET.
        for (const FieldDef& added : schema::registerTable(table).fieldsAddedIn(schema::kStructure101))
            EXPECT_EQ(numbers(table, added.name), QVector<double>(open(table)->liveCount(), 0.0))
                << added.name.toStdString();
    }
    EXPECT_EQ(oldValues(kVelasset), assetsBefore);
    EXPECT_EQ(oldValues(kVelevent), eventsBefore);
    // recordCount() includes rows marked as deleted, unlike liveCount(); 4 here against 3 live
    // rows shows that the upgrade did not drop the marked one.
    EXPECT_EQ(open(kVelasset)->recordCount(), 4) << "the deleted vehicle stays until the next pack";
    EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
    EXPECT_FALSE(QFile::exists(lockFile()));
    // With equal versions the next opening has no reason to offer the upgrade again.
    EXPECT_FALSE(structureDiffers(storedVersion()));
    // The other tables keep their structure.
    EXPECT_EQ(fieldsOf(QStringLiteral("VELPJ")), schemaFields(QStringLiteral("VELPJ"), schema::kStructure100));
}

TEST_F(StructureUpgrade, ARegisterWithoutAVersionCountsAs100)
{
    const struct {
        const char* situation;
        std::optional<QString> version;
    } cases[] = {
        {"no version row", std::nullopt},
        {"an empty version", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QDir(reg).removeRecursively();
        reg = folder(QStringLiteral("FLEET1"));
        makeUsedRegister(c.version);
        ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
        // The message shows the stored version as it is, not the 1.00 it is treated as, which
        // leaves two spaces between "from" and "to".
        EXPECT_EQ(progress.shown.value(0), QStringLiteral("message: Updating Database Structure from  to 1.01      "));
        EXPECT_EQ(progress.shown.value(1), QStringLiteral("text: Updating structure 1.01\r"));
        EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
        // Exactly one version row in both cases: the missing row is created, and the empty one is
        // filled in rather than joined by a second.
        EXPECT_EQ(open(kVelpm)->rows(kVelpm, QStringLiteral("0-1")).size(), 1);
        EXPECT_EQ(fieldsOf(kVelasset), schemaFields(kVelasset, schema::kStructure101));
        EXPECT_EQ(oldValues(kVelasset), assetsBefore);
    }
}

TEST_F(StructureUpgrade, AFieldTheTableHasAlreadyKeepsItsValuesAndOnlyTheMissingOnesAreAdded)
{
    makeUsedRegister();
    const QString kept = QStringLiteral("MNRSRVDIST");
    {
        // The enclosing block closes both exclusively opened tables before upgrade() has to open
        // them itself.
        auto assets = openTableFile(pathOf(kVelasset), OpenMode::Exclusive);
        // The last argument fills the existing rows, so each vehicle starts at 0 before the first
        // two get 15 and 99.
        assets->addField({kept, FieldType::Numeric, 2, 0}, 0);
        assets->goTop();
        assets->replace(kept, 15);
        assets->skip();
        assets->replace(kept, 99);
        auto events = openTableFile(pathOf(kVelevent), OpenMode::Exclusive);
        // Filled with a value other than zero, so a field that was added again or reset would
        // show.
        events->addField({QStringLiteral("NXTMILEAGE"), FieldType::Numeric, 12, 0}, 52000);
    }
    ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);

    // New fields go to the end of the table. The expected order is therefore the 1.00 fields, then
    // the one added by hand, then the remaining 1.01 fields in schema order.
    QStringList expected = schemaFields(kVelasset, schema::kStructure100);
    expected.append(describe({{kept, FieldType::Numeric, 2, 0}}));
    for (const FieldDef& f : schema::registerTable(kVelasset).fieldsAddedIn(schema::kStructure101)) {
        if (f.name != kept)
            expected.append(describe({f}));
    }
    EXPECT_EQ(fieldsOf(kVelasset), expected);
    // Live vehicles 1, 2 and 4 in that order: the first two were set by hand, and the last kept
    // the fill value.
    EXPECT_EQ(numbers(kVelasset, kept), QVector<double>({15, 99, 0}));
    EXPECT_EQ(numbers(kVelasset, QStringLiteral("MILEAGE")), QVector<double>({0, 0, 0}));
    EXPECT_EQ(numbers(kVelevent, QStringLiteral("NXTMILEAGE")), QVector<double>({52000, 52000, 52000}));
    // fieldAdded() reports fields really added, so those already present must be missing from the
    // list.
    EXPECT_FALSE(progress.added.contains(QStringLiteral("VELASSET.MNRSRVDIST")));
    EXPECT_FALSE(progress.added.contains(QStringLiteral("VELEVENT.NXTMILEAGE")));
    EXPECT_EQ(oldValues(kVelasset), assetsBefore);
    EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
}

TEST_F(StructureUpgrade, AVersionThatIsNot100GetsNoChangeButTheRunCompletes)
{
    // 1.02 is included because upgradeStructure() does not turn a newer register away; it simply
    // has no step for it.
    for (const QString& version :
         {QStringLiteral("0.90"), QStringLiteral("0.99"), QStringLiteral("ABC"), QStringLiteral("1.02")}) {
        SCOPED_TRACE(version.toStdString());
        QDir(reg).removeRecursively();
        reg = folder(QStringLiteral("FLEET1"));
        makeUsedRegister(version);
        ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
        // Without a matching step the "Updating structure" line is left out, and the two remaining
        // texts follow each other directly.
        EXPECT_EQ(progress.shown, QStringList({QStringLiteral("message: Updating Database Structure from ") + version +
                                                   QStringLiteral(" to 1.01      "),
                                               QStringLiteral("text: Update Completed")}));
        expectUnchanged(version);
        // The version still differs from the program's, so the next opening will offer the screen
        // again.
        EXPECT_TRUE(structureDiffers(storedVersion()));
    }
}

TEST_F(StructureUpgrade, LeftoverCopiesAndArchivesAreDeletedAndNothingElse)
{
    makeUsedRegister();
    // Letter case does not matter, and NOTES.TB shows that an extension of just TB is enough, with
    // no third letter.
    const QStringList deleted = {"VELASSET.BAK", "velevent.bak",        "VELASSET.TBK", "Velmora.tbx",
                                 "BACKUP.ZIP",   "FLEET1(Velmora).zip", "NOTES.TB"};
    // Near misses: the telling letters stand in the base name, as in BAK.TXT, or before the last
    // extension, as in archive.zip.txt.
    const QStringList kept = {"NOTES.TXT", "ZIPCODES.DBF", "BAK.TXT", "TBL.DBF", "archive.zip.txt"};
    for (const QString& name : deleted + kept)
        writeFile(reg + name, "x");
    // A folder whose name looks like an archive, to show that only files are deleted.
    QDir(reg).mkdir(QStringLiteral("OLD.ZIP"));

    ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
    for (const QString& name : deleted)
        EXPECT_FALSE(QFile::exists(reg + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(reg + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(reg + QStringLiteral("OLD.ZIP")).isDir());
    for (const schema::RegisterTable& t : schema::registerTables())
        EXPECT_TRUE(tableFileExists(pathOf(t.name))) << t.name.toStdString();
    EXPECT_TRUE(QFile::exists(reg + schema::kDatabaseFile));
}

TEST_F(StructureUpgrade, ALockFileInTheWayStopsTheRunWithNothingChanged)
{
    makeUsedRegister();
    writeFile(lockFile(), {});
    EXPECT_EQ(upgrade(), StructureUpgradeResult::Locked);
    // The lock is taken before the first message, so a refused run shows nothing at all.
    EXPECT_TRUE(progress.shown.isEmpty());
    expectUnchanged();
    EXPECT_TRUE(QFile::exists(lockFile())) << "a leftover is removed by the next start, not here";

    QFile::remove(lockFile());
    // LOCKED.DCT was removed just before, so the lower-case file is the only thing in the way,
    // also where file names are case-sensitive.
    writeFile(reg + QStringLiteral("locked.dct"), {});
    EXPECT_EQ(upgrade(), StructureUpgradeResult::Locked) << "letter case is ignored";
    QFile::remove(reg + QStringLiteral("locked.dct"));

    // A folder of that name cannot be opened as a file, so creating the lock fails and the result
    // is again Locked.
    QDir(reg).mkdir(QStringLiteral("LOCKED.DCT"));
    EXPECT_EQ(upgrade(), StructureUpgradeResult::Locked) << "the lock file cannot be created";
    expectUnchanged();
}

TEST_F(StructureUpgrade, ALockFileHeldByAnotherRunningCopyStopsTheRun)
{
    makeUsedRegister();
    test::PeerProcess peer(QStringLiteral(STRUCTURE_PEER_PATH));
    ASSERT_TRUE(peer.started());
    // Waiting for the reply makes sure the peer has the lock before upgrade() tries to take it.
    ASSERT_EQ(peer.send(QStringLiteral("lock ") + lockFile()), QStringLiteral("ready"));
    EXPECT_EQ(upgrade(), StructureUpgradeResult::Locked);
    expectUnchanged();
    // Unlike the leftover file of a copy that has ended, a lock still held by a running process
    // must not be removed.
    EXPECT_FALSE(removeUnheldLockFile(lockFile())) << "the other copy still holds it";
}

TEST_F(StructureUpgrade, ARegisterAnotherProcessHasOpenIsNotTouched)
{
    makeUsedRegister();
    // The container and each table the upgrade reads or changes are held in turn, since any one of
    // them in use has to stop the whole run.
    for (const QString& file : {schema::kDatabaseFile, QStringLiteral("VELPM.DBF"), QStringLiteral("VELASSET.DBF"),
                                QStringLiteral("VELEVENT.DBF")}) {
        SCOPED_TRACE(file.toStdString());
        {
            test::PeerProcess peer(QStringLiteral(STRUCTURE_PEER_PATH));
            ASSERT_TRUE(peer.started());
            // expectUnchanged() opens the tables in shared mode while the peer has the file, so
            // this hold lets readers in and still keeps the upgrade out.
            ASSERT_EQ(peer.send(QStringLiteral("hold ") + reg + file), QStringLiteral("ready"));
            EXPECT_EQ(upgrade(), StructureUpgradeResult::InUse);
            EXPECT_TRUE(progress.shown.isEmpty());
            expectUnchanged();
            // The lock must be gone after a refusal, or the next round would get Locked instead of
            // InUse.
            EXPECT_FALSE(QFile::exists(lockFile()));
        }
    }
    // Once the other process has let go, the upgrade goes through.
    EXPECT_EQ(upgrade(), StructureUpgradeResult::Completed);
    EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
}

TEST_F(StructureUpgrade, ADamagedOrForeignTableFileIsReportedByNameWithNothingWritten)
{
    // A third of the file stays, so there is something to read but records are missing.
    const auto truncate = [](const QString& path) { QFile(path).resize(QFileInfo(path).size() / 3); };
    const auto foreign = [](const QString& path) { writeFile(path, "ASSETNO,EDATE,ETYPE\n1,2025-06-01,MOT\n"); };
    const struct {
        const char* damage;
        QString file;
        QString table;  // as the error names it
        std::function<void(const QString& path)> spoil;
    } cases[] = {
        {"truncated", QStringLiteral("VELASSET.DBF"), kVelasset, truncate},
        {"foreign", QStringLiteral("VELEVENT.DBF"), kVelevent, foreign},
        {"missing", QStringLiteral("VELEVENT.DBF"), kVelevent, [](const QString& path) { QFile::remove(path); }},
        {"lacking a field", QStringLiteral("VELPM.DBF"), kVelpm,
         [](const QString& path) {
             // A well-formed table that opens normally but has only CODE, so the error has to come
             // from a check of the fields rather than of the file format.
             createTableFile(path,
                             {QStringLiteral("VELPM"), {{QStringLiteral("CODE"), FieldType::Character, 2, 0}}, {}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        QDir(reg).removeRecursively();
        reg = folder(QStringLiteral("FLEET1"));
        makeUsedRegister();
        const QString spoilt = reg + c.file;
        c.spoil(spoilt);
        // Read after the spoiling, for comparison after the run. For the missing file both reads
        // give an empty array.
        const QByteArray spoiltBytes = readFile(spoilt);
        // Caught by hand because the table named in the error is checked as well as its type.
        try {
            upgrade();
            ADD_FAILURE() << "no error";
        } catch (const TableError& error) {
            EXPECT_EQ(error.table(), c.table);
        }
        // The lock has to be released when the upgrade ends in an exception too.
        EXPECT_FALSE(QFile::exists(lockFile()));
        // VELASSET is upgraded before VELEVENT, so finding it unchanged when VELEVENT is damaged
        // shows that the tables are checked before the first change.
        for (const QString& table : {kVelasset, kVelevent}) {
            if (table != c.table) {
                EXPECT_EQ(fieldsOf(table), schemaFields(table, schema::kStructure100)) << table.toStdString();
            }
        }
        // With VELPM itself replaced there is no version row left to read.
        if (c.table != kVelpm) {
            EXPECT_EQ(storedVersion(), schema::kStructure100);
        }
        EXPECT_EQ(readFile(spoilt), spoiltBytes) << "the damaged file is left as it was";
    }
}

// The upgrade changes only the tables; a damaged container is left for
// Pack and Reindex to make again, so the user can still reach it.
TEST_F(StructureUpgrade, ADamagedContainerDoesNotStopTheUpgradeAndIsLeftAsItWas)
{
    for (const QByteArray& damaged : {QByteArray(), QByteArray("ASSETNO,EDATE,ETYPE\n1,2025-06-01,MOT\n")}) {
        SCOPED_TRACE(damaged.isEmpty() ? "zero length" : "foreign");
        QDir(reg).removeRecursively();
        reg = folder(QStringLiteral("FLEET1"));
        makeUsedRegister();
        writeFile(reg + schema::kDatabaseFile, damaged);

        ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
        EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
        EXPECT_EQ(fieldsOf(kVelasset), schemaFields(kVelasset, schema::kStructure101));
        EXPECT_EQ(oldValues(kVelasset), assetsBefore);
        EXPECT_EQ(readFile(reg + schema::kDatabaseFile), damaged);
        EXPECT_FALSE(QFile::exists(lockFile()));
    }
}

TEST_F(StructureUpgrade, AKillInTheMiddleLeavesEveryRecordAndEachTableOldOrNew)
{
    // In the first case the peer stops inside VELASSET, and both tables must still look old. In
    // the second it stops inside VELEVENT, when VELASSET is already complete at 1.01. A table half
    // way between the two structures is never accepted.
    const struct {
        QString table;
        QString field;
        QString assetsAfter;
        QString eventsAfter;
    } cases[] = {
        {kVelasset, QStringLiteral("MNRSRVMNTH"), schema::kStructure100, schema::kStructure100},
        {kVelevent, QStringLiteral("NXTMILEAGE"), schema::kStructure101, schema::kStructure100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.table + u'.' + c.field).toStdString());
        QDir(reg).removeRecursively();
        reg = folder(QStringLiteral("FLEET1"));
        pv().datalocation = reg;
        makeUsedRegister();
        {
            test::PeerProcess peer(QStringLiteral(STRUCTURE_PEER_PATH));
            ASSERT_TRUE(peer.started());
            // The reply comes when the peer has reached the given field, so the kill lands at a
            // known point of the upgrade.
            ASSERT_EQ(peer.send(QStringLiteral("upgrade %1 %2 %3").arg(reg, c.table, c.field)),
                      QStringLiteral("at %1 %2").arg(c.table, c.field));
            // A killed process gets no chance to clean up, which is why its lock file is still
            // there afterwards.
            peer.kill();
        }
        // The next start clears the lock the killed copy left.
        EXPECT_TRUE(QFile::exists(lockFile()));
        // Needed before the upgrade below, which would otherwise return Locked; it succeeds
        // because the holder no longer runs.
        EXPECT_TRUE(removeUnheldLockFile(lockFile()));

        EXPECT_EQ(fieldsOf(kVelasset), schemaFields(kVelasset, c.assetsAfter));
        EXPECT_EQ(fieldsOf(kVelevent), schemaFields(kVelevent, c.eventsAfter));
        EXPECT_EQ(oldValues(kVelasset), assetsBefore);
        EXPECT_EQ(oldValues(kVelevent), eventsBefore);
        // The version is stored after the tables are done, so an interrupted run still counts as
        // 1.00 and is taken up again.
        EXPECT_EQ(storedVersion(), schema::kStructure100);

        // The register is still at 1.00, so the next opening upgrades it.
        ASSERT_EQ(upgrade(), StructureUpgradeResult::Completed);
        // In the second case VELASSET already has its new fields; they are passed over, and the
        // run finishes VELEVENT.
        EXPECT_EQ(fieldsOf(kVelasset), schemaFields(kVelasset, schema::kStructure101));
        EXPECT_EQ(fieldsOf(kVelevent), schemaFields(kVelevent, schema::kStructure101));
        EXPECT_EQ(oldValues(kVelasset), assetsBefore);
        EXPECT_EQ(oldValues(kVelevent), eventsBefore);
        EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
    }
}

TEST_F(StructureUpgrade, UpdateStpmStoresTheVersionInItsOwnRow)
{
    makeRegister(std::nullopt);
    UPDATE_STPM(QStringLiteral("1.00"));
    {
        const auto velpm = open(kVelpm);
        // The key is DESIGNATOR followed by CODE: "0" and "-1" give "0-1".
        const QVector<Record> rows = velpm->rows(kVelpm, QStringLiteral("0-1"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].text(QStringLiteral("DESIGNATOR")), QStringLiteral("0"));
        EXPECT_EQ(rows[0].text(QStringLiteral("CODE")), QStringLiteral("-1"));
        // DESCRIP comes back padded with spaces to 30 characters, hence the trimming where other
        // values are compared below.
        EXPECT_EQ(rows[0].text(QStringLiteral("DESCRIP")), QStringLiteral("1.00").leftJustified(30));
    }
    // A neighbour under the same designator, to show that storing the version changes its own row
    // and no other.
    SETDESCBYREF(*open(kVelpm), QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("SAT,SUN,"));
    UPDATE_STPM(QStringLiteral("1.01"));
    const auto velpm = open(kVelpm);
    EXPECT_EQ(velpm->rows(kVelpm, QStringLiteral("0-1")).size(), 1);
    EXPECT_EQ(storedStructureVersion(*velpm), QStringLiteral("1.01"));
    EXPECT_EQ(trimRight(GETDESCBYREF(*velpm, QStringLiteral("0"), QStringLiteral("-2"))), QStringLiteral("SAT,SUN,"));
    // The version row and the "-2" row: the second store replaced the version instead of adding a
    // third row.
    EXPECT_EQ(velpm->liveCount(), 2);
}

TEST(StructureVersions, ComparedWithTheProgramsVersion)
{
    // Differing is a matter of exact text, so "1.010" and " 1.01" differ from "1.01" though they
    // are not newer. Being newer goes by the number: "10.0" is above 1.01, while "ABC", which
    // would sort after it as text, is not.
    const struct {
        const char* stored;
        bool differs;
        bool newer;
    } cases[] = {
        {"1.01", false, false}, {"1.00", true, false},  {"", true, false},    {"0.90", true, false},
        {"1.02", true, true},   {"2", true, true},      {"10.0", true, true}, {"ABC", true, false},
        {"1.010", true, false}, {" 1.01", true, false},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(structureDiffers(stored), c.differs) << c.stored;
        EXPECT_EQ(registerIsNewer(stored), c.newer) << c.stored;
    }
    EXPECT_EQ(programStructureVersion(), QStringLiteral("1.01"));
}

}  // namespace
}  // namespace velmora
