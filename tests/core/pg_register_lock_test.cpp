// A register on a server held in use by the copies that have it open, as a
// register folder's lock file is, between two processes.

#include <QThread>

#include <chrono>

#include <gtest/gtest.h>

#include "pg_server.h"
#include "server_register_lock.h"
#include "table.h"
#include "table_peer_client.h"

namespace velmora::test {
namespace {

class PgRegisterInUse : public ::testing::Test {
protected:
    QString inUse(const char* how) const
    {
        return QStringLiteral("inuse %1 %2").arg(location.toString(), QLatin1String(how));
    }
    PgSchema schema;
    TableLocation location = TableLocation::server(PgServer::shared().conninfo(), schema.name());
    TablePeer peer;
};

TEST_F(PgRegisterInUse, CopiesShareItAndOneAloneKeepsEveryOtherOut)
{
    ASSERT_EQ(peer.send(inUse("shared")), QStringLiteral("held"));
    auto shared = ServerRegisterInUse::take(location, false);
    ASSERT_TRUE(shared);
    EXPECT_FALSE(ServerRegisterInUse::take(location, true)) << "the other copy has it open";
    EXPECT_EQ(peer.send(QStringLiteral("leave")), QStringLiteral("ok"));

    // This copy's own shared hold does not stand in the way.
    auto alone = ServerRegisterInUse::take(location, true);
    ASSERT_TRUE(alone);
    EXPECT_EQ(peer.send(inUse("shared")), QStringLiteral("refused"));
    EXPECT_EQ(peer.send(inUse("alone")), QStringLiteral("refused"));
    EXPECT_FALSE(ServerRegisterInUse::take(location, false));

    alone.reset();
    EXPECT_EQ(peer.send(inUse("alone")), QStringLiteral("refused")) << "still open here, shared";
    shared.reset();
    EXPECT_EQ(peer.send(inUse("alone")), QStringLiteral("held"));
}

TEST_F(PgRegisterInUse, ACopyKilledWhileHoldingItLetsItGo)
{
    ASSERT_EQ(peer.send(inUse("alone")), QStringLiteral("held"));
    ASSERT_FALSE(ServerRegisterInUse::take(location, false));
    peer.kill();
    // The server sees the connection close and drops its locks; the wait
    // is bounded by the minute a dead machine's connection may take.
    std::unique_ptr<ServerRegisterInUse> taken;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!(taken = ServerRegisterInUse::take(location, true)) && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    EXPECT_TRUE(taken);
}

TEST_F(PgRegisterInUse, AServerThatCannotBeReachedIsAnError)
{
    EXPECT_THROW(ServerRegisterInUse::take(TableLocation::fromString(QStringLiteral(
                                               "postgresql://127.0.0.1:1/velmora?connect_timeout=2&schema=north")),
                                           false),
                 TableError);
}

}  // namespace
}  // namespace velmora::test
