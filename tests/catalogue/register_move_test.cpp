// Moving a register between a folder and a server, both ways: the copy is
// counted alike table by table before the catalogue is pointed at it, the
// old register says where it went, and a move refused, failed or killed at
// any step leaves the old register as it was and the catalogue on it.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include "chanproj_fixture.h"
#include "chanproj_location.h"
#include "lock_file.h"
#include "moving_register.h"
#include "peer_process.h"
#include "pg_server.h"
#include "register_lock.h"
#include "register_moved.h"
#include "register_tables.h"
#include "register_transfer.h"
#include "server_register_lock.h"
#include "stored_content.h"
#include "structure_upgrade.h"
#include "unfinished_move.h"

namespace velmora {
namespace {

using register_transfer::TableCounts;

QString countsText(const QVector<TableCounts>& counts)
{
    QStringList lines;
    for (const TableCounts& c : counts)
        lines.append(QStringLiteral("%1 %2/%3").arg(c.table).arg(c.live).arg(c.deleted));
    return lines.join(u", ");
}

// The table files of a register folder, each as SQLite holds it: every
// value of every record, deleted ones too, byte for byte.
QMap<QString, QStringList> folderContent(const QString& folder)
{
    QMap<QString, QStringList> content;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.DBF"), QStringLiteral("*.DBC")}, QDir::Files))
        content.insert(file, test::storedContent(folder + file));
    return content;
}

// The register AB12 in a folder, listed in the catalogue, with vehicles of
// which one is deleted; a schema of its own on the run's server, and a
// folder to move back into.
class RegisterMoveTest : public test::ChanprojTest {
protected:
    void SetUp() override
    {
        ChanprojTest::SetUp();
        reg = makeRegister(QStringLiteral("reg"), QStringLiteral("AB12"));
        {
            auto vehicles = openTableFile(tablePath(reg, QStringLiteral("VELASSET")));
            QByteArray picture;
            for (int i = 0; i < 600; ++i)
                picture.append(char(i % 256));  // every byte value, NUL included
            for (const char* regno : {"AB12CDE", "GONE", "XY99ZZZ"}) {
                Record vehicle = vehicles->blankRecord();
                vehicle.set(QStringLiteral("REGNO"), QString::fromLatin1(regno));
                vehicle.set(QStringLiteral("COMMENTS"), QStringLiteral("Kept \u20ac\r\n'quoted' \\ \"too\""));
                vehicle.set(QStringLiteral("PHOTO"), picture);
                vehicles->append(vehicle);
            }
            ASSERT_TRUE(vehicles->goRecord(2));
            vehicles->deleteRecord();
        }
        makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
        server = parseRegisterLocation(test::PgServer::shared().conninfo() + QStringLiteral("&schema=") +
                                       schemaOnServer.name());
        back = root() + QStringLiteral("back/");
        folderCounts = countsText(register_transfer::countRecords(parseRegisterLocation(reg)));
    }

    RegisterMoveOutcome move(const QString& from, const QString& to)
    {
        steps.clear();
        return moveRegisterOfCatalogue(parseRegisterLocation(from), parseRegisterLocation(to),
                                       [this](const QString& step) { steps.append(step); });
    }

    // The old register opens as before: not marked, and nobody holds it.
    void expectOpensAsBefore(const QString& dataPath)
    {
        EXPECT_EQ(registerMovedTo(dataPath), QString());
        EXPECT_NE(storedStructureVersion(dataPath), kMovedStructure);
        const RegisterLocation location = parseRegisterLocation(dataPath);
        if (location.isServer()) {
            // The server lets a killed copy's session go as soon as it sees
            // the connection closed.
            std::unique_ptr<ServerRegisterInUse> alone;
            for (int tries = 0; !alone && tries < 100; ++tries) {
                alone = ServerRegisterInUse::take(location.tables(), true);
                if (!alone)
                    QThread::msleep(100);
            }
            EXPECT_NE(alone, nullptr);
        } else {
            EXPECT_TRUE(removeUnheldLockFile(dataPath + QStringLiteral("LOCKED.DCT")));
            EXPECT_NE(RegisterInUse::take(dataPath, true), nullptr);
        }
        EXPECT_EQ(cataloguePaths(), QStringList{dataPath});
    }

    test::PgSchema schemaOnServer;
    RegisterLocation server;
    QString reg;
    QString back;
    QString folderCounts;
    QStringList steps;
};

TEST_F(RegisterMoveTest, ARegisterMovesToAServerAndBackWithEveryRecordAndTheCatalogueFollows)
{
    const QMap<QString, QStringList> original = folderContent(reg);
    const RegisterMoveOutcome there = move(reg, server.typed);
    ASSERT_EQ(there.result, RegisterMoveResult::Moved) << there.text.toStdString();
    EXPECT_EQ(steps, (QStringList{"Velmora.DBC copied", "VELPJ copied", "VELPM copied", "VELASSET copied",
                                  "counts compared", "marked as moved", "catalogue pointed"}));
    EXPECT_EQ(countsText(register_transfer::countRecords(server)), folderCounts);
    EXPECT_EQ(cataloguePaths(), QStringList{server.typed});
    // The old register names its new place, and an older copy of the
    // program opens it for viewing only.
    EXPECT_EQ(registerMovedTo(reg), server.typed);
    EXPECT_EQ(storedStructureVersion(reg), kMovedStructure);
    EXPECT_EQ(registerMovedTo(server.typed), QString());

    const RegisterMoveOutcome returned = move(server.typed, back);
    ASSERT_EQ(returned.result, RegisterMoveResult::Moved) << returned.text.toStdString();
    EXPECT_EQ(cataloguePaths(), QStringList{back});
    EXPECT_EQ(registerMovedTo(server.typed), back);
    EXPECT_EQ(registerMovedTo(back), QString());
    EXPECT_EQ(countsText(register_transfer::countRecords(parseRegisterLocation(back))), folderCounts);
    EXPECT_EQ(column(back, QStringLiteral("VELASSET"), QStringLiteral("REGNO")), (QStringList{"AB12CDE", "XY99ZZZ"}));
    auto vehicles = openTableFile(tablePath(back, QStringLiteral("VELASSET")), OpenMode::ReadOnly);
    ASSERT_TRUE(vehicles->goRecord(3));
    EXPECT_EQ(trimRight(vehicles->record().text(QStringLiteral("COMMENTS"))),
              QStringLiteral("Kept \u20ac\r\n'quoted' \\ \"too\""));
    // Table by table, every field of every record as it was before the move.
    const QMap<QString, QStringList> returnedContent = folderContent(back);
    EXPECT_EQ(returnedContent.keys(), original.keys());
    for (auto file = original.begin(); file != original.end(); ++file) {
        SCOPED_TRACE(file.key().toStdString());
        ASSERT_FALSE(file.value().isEmpty());
        EXPECT_EQ(returnedContent.value(file.key()), file.value());
    }
}

TEST_F(RegisterMoveTest, AMoveIsRefusedWhileAnotherCopyHasTheRegisterOpen)
{
    ASSERT_EQ(move(reg, server.typed).result, RegisterMoveResult::Moved);
    struct Case {
        QString from;
        QString to;
    };
    // The register on the server, and a register left in a folder of its own.
    const QString other = makeRegister(QStringLiteral("other"), QStringLiteral("CD34"));
    test::PgSchema otherSchema;
    const QString otherServer = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + otherSchema.name();
    const Case cases[] = {{server.typed, back}, {other, otherServer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        test::PeerProcess peer(QStringLiteral(MOVE_PEER_PATH));
        ASSERT_EQ(peer.send(QStringLiteral("inuse ") + c.from), QStringLiteral("held"));
        EXPECT_EQ(move(c.from, c.to).result, RegisterMoveResult::InUse);
        EXPECT_TRUE(steps.isEmpty());
        EXPECT_FALSE(registerExists(parseRegisterLocation(c.to)));
        EXPECT_EQ(registerMovedTo(c.from), QString());
    }
    EXPECT_EQ(cataloguePaths(), QStringList{server.typed});
}

TEST_F(RegisterMoveTest, AMoveThatCannotBeDoneIsRefusedSayingWhyAndChangesNothing)
{
    // A real register on a server and in a folder, and on a server an
    // unfinished copy of another register's move.
    test::PgSchema taken;
    const QString takenServer = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + taken.name();
    ASSERT_EQ(register_transfer::copyFolderToServer(reg, parseRegisterLocation(takenServer)).size(), 4);
    const QString other = makeRegister(QStringLiteral("other"), QStringLiteral("CD34"));
    test::PgSchema elsewhere;
    const RegisterLocation elsewhereServer =
        parseRegisterLocation(test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + elsewhere.name());
    const register_transfer::MoveOf otherMove{other, false};
    register_transfer::copyFolderToServer(other, elsewhereServer, {}, &otherMove);
    {
        auto vehicles = openTableFile(tablePath(reg, QStringLiteral("VELASSET")));
        ASSERT_TRUE(vehicles->goRecord(3));
        vehicles->replace(QStringLiteral("COMMENTS"), QStringLiteral("A\u0000B"));
    }
    // Each case's statement is run on the register's vehicles first.
    struct Case {
        QString from;
        QString to;
        QByteArray sql;
        QStringList said;
    };
    const Case cases[] = {
        {reg, back, {}, {"from a folder to a server, or from a server to a folder"}},
        {reg, takenServer, {}, {"There is a register at", "already"}},
        {takenServer, other, {}, {"already holds the register table"}},
        {reg, elsewhereServer.typed, {}, {"unfinished copy of the register at " + other}},
        {reg, server.typed, {}, {"VELASSET.COMMENTS", "record 3", "NUL"}},
        {reg,
         server.typed,
         "UPDATE VELASSET SET COMMENTS = 'Kept' WHERE _recno = 3;"
         "UPDATE VELASSET SET REGNO = CAST(x'41FF42' AS TEXT) WHERE _recno = 1",
         {"VELASSET.REGNO", "record 1", "UTF-8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        if (!c.sql.isEmpty())
            test::rawUpdate(tablePath(reg, QStringLiteral("VELASSET")), c.sql);
        const RegisterMoveOutcome outcome = move(c.from, c.to);
        EXPECT_EQ(outcome.result, RegisterMoveResult::Refused);
        for (const QString& part : c.said)
            EXPECT_TRUE(outcome.text.contains(part)) << outcome.text.toStdString();
        EXPECT_EQ(registerMovedTo(c.from), QString());
    }
    EXPECT_FALSE(registerExists(server));
    EXPECT_EQ(column(other, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{"CD34"});
    EXPECT_EQ(unfinishedCopyOf(elsewhereServer), other);
    expectOpensAsBefore(reg);
}

TEST_F(RegisterMoveTest, AMoveKilledAtAnyStepLeavesTheOldRegisterOpeningAndTheSameMoveThenReplacesWhatItLeft)
{
    // From a folder to the server (each step inside the server's one
    // transaction, then after it), then from a register on a server to a
    // folder. Each case moves a register of its own, a copy of AB12 listed
    // in the catalogue.
    const QMap<QString, QStringList> original = folderContent(reg);
    struct Case {
        bool toServer;
        QString step;
    };
    const Case cases[] = {
        {true, QStringLiteral("VELPJ_copied")},     {true, QStringLiteral("VELASSET_copied")},
        {true, QStringLiteral("counts_compared")},  {false, QStringLiteral("Velmora.DBC_copied")},
        {false, QStringLiteral("VELASSET_copied")}, {false, QStringLiteral("counts_compared")},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.toServer ? "to the server at " : "to a folder at ") + c.step.toStdString());
        test::PgSchema schemaOfCase;
        const QString onServer = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schemaOfCase.name();
        const QString inFolder = root() + QStringLiteral("case%1/").arg(++made);
        const QString from = c.toServer ? inFolder : onServer;
        const QString to = c.toServer ? onServer : inFolder;
        ASSERT_TRUE(QDir().mkpath(inFolder));
        if (c.toServer) {
            for (const QString& file : original.keys())
                ASSERT_TRUE(QFile::copy(reg + file, inFolder + file));
        } else {
            register_transfer::copyFolderToServer(reg, parseRegisterLocation(onServer));
            QFile notes(inFolder + QStringLiteral("NOTES.TXT"));
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
            notes.write("the user's own");
        }
        ASSERT_TRUE(pointCatalogueAtLocation(parseRegisterLocation(cataloguePaths().value(0)), from));
        {
            test::PeerProcess peer(QStringLiteral(MOVE_PEER_PATH));
            ASSERT_EQ(peer.send(QStringLiteral("move %1 %2 %3").arg(from, to, c.step)),
                      QStringLiteral("at ") + QString(c.step).replace(u'_', u' '));
            peer.kill();
        }
        expectOpensAsBefore(from);
        // What the move left is known as its unfinished copy; on a server
        // nothing is there before its transaction commits.
        const bool left = !c.toServer || c.step == QLatin1String("counts_compared");
        EXPECT_EQ(registerExists(parseRegisterLocation(to)), left);
        EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(to)), left ? from : QString());

        const RegisterMoveOutcome again = move(from, to);
        ASSERT_EQ(again.result, RegisterMoveResult::Moved) << again.text.toStdString();
        EXPECT_EQ(cataloguePaths(), QStringList{to});
        EXPECT_EQ(registerMovedTo(from), to);
        EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(to)), QString());
        // Every record of every table, byte for byte; a copy on the server
        // read back into a folder.
        QString copy = inFolder;
        if (c.toServer) {
            copy = root() + QStringLiteral("read%1/").arg(made);
            ASSERT_TRUE(QDir().mkpath(copy));
            register_transfer::copyServerToFolder(parseRegisterLocation(to), copy);
        }
        const QMap<QString, QStringList> copied = folderContent(copy);
        EXPECT_EQ(copied.keys(), original.keys());
        EXPECT_TRUE(copied == original);
        if (!c.toServer) {
            QFile notes(inFolder + QStringLiteral("NOTES.TXT"));
            ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
            EXPECT_EQ(notes.readAll(), QByteArray("the user's own"));
        }
    }
}

TEST_F(RegisterMoveTest, AnUnfinishedCopyInAFolderIsRemovedByTheFilesItsMarkNamesInThatFolderOnly)
{
    const QString copy = root() + QStringLiteral("copy/");
    const QString outside = root() + QStringLiteral("outside/");
    ASSERT_TRUE(QDir().mkpath(copy));
    ASSERT_TRUE(QDir().mkpath(outside));
    const auto write = [](const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
        QFile file(path);
        ASSERT_TRUE(file.open(mode));
        file.write(bytes);
    };
    for (const char* name : {"Velmora.DBC", "Velmora.DBC-journal", "NOTES.TXT"})
        write(copy + QLatin1String(name), "x", QIODevice::WriteOnly);
    write(outside + QStringLiteral("VELPJ.DBF"), "x", QIODevice::WriteOnly);
    beginFolderCopyMark(copy, reg);
    addToFolderCopyMark(copy, copy + QStringLiteral("Velmora.DBC"));
    // A mark changed by hand to name a file elsewhere.
    write(copy + QStringLiteral("MOVING.DCT"), "../outside/VELPJ.DBF\n", QIODevice::Append);
    ASSERT_EQ(unfinishedCopyOf(parseRegisterLocation(copy)), reg);

    removeUnfinishedFolderCopy(copy);
    EXPECT_EQ(QDir(copy).entryList(QDir::Files), QStringList{"NOTES.TXT"});
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("VELPJ.DBF")));
    EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(copy)), QString());
}

TEST_F(RegisterMoveTest, AMoveKilledOnceTheOldRegisterIsMarkedLeavesItSayingWhereItWent)
{
    {
        test::PeerProcess peer(QStringLiteral(MOVE_PEER_PATH));
        ASSERT_EQ(peer.send(QStringLiteral("move %1 %2 marked_as_moved").arg(reg, server.typed)),
                  QStringLiteral("at marked as moved"));
        peer.kill();
    }
    // The copy is whole; the catalogue follows when the old register is
    // next opened (the main loop's part). The copy's mark is left, but its
    // move is done: it is not taken for an unfinished copy, nor replaced.
    EXPECT_EQ(countsText(register_transfer::countRecords(server)), folderCounts);
    EXPECT_EQ(registerMovedTo(reg), server.typed);
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
    EXPECT_EQ(unfinishedCopyOf(server), reg);
    EXPECT_TRUE(copyMoveIsDone(reg, server));
    const RegisterMoveOutcome again = move(reg, server.typed);
    EXPECT_EQ(again.result, RegisterMoveResult::Refused);
    EXPECT_TRUE(again.text.contains(QStringLiteral("has been moved to ") + server.typed)) << again.text.toStdString();
    EXPECT_EQ(countsText(register_transfer::countRecords(server)), folderCounts);
}

}  // namespace
}  // namespace velmora
