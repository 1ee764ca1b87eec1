// A register's Data Path naming a server: it reaches the run's server with
// the URI's own parameters, and a server that cannot be reached is named
// with the reason, within the connect timeout, with nothing made.

#include <gtest/gtest.h>

#include "loopback_port.h"
#include "pg_server.h"
#include "pg_sql.h"
#include "register_location.h"
#include "table.h"

namespace velmora::test {
namespace {

// Turns connection URIs into register locations and then uses them, so that parsing and connecting
// are seen apart: isServer() holds even for a server that cannot be reached, and the trouble comes
// out when Database first asks for the register. Tests that need a real server add their
// parameters to the shared server's URI, with a schema name from PgSchema. The rest point at a
// loopback port or an unknown host and compare the reason text that failure() gives.
QString failure(const RegisterLocation& location)
{
    try {
        Database::exists(location.tables(), QStringLiteral("Velmora"));
    } catch (const TableError& error) {
        return error.reason();
    }
    // No TableError was thrown, so an unexpected success shows up as a mismatch in the text.
    return QStringLiteral("reached");
}

// Opens a connection of its own and asks the server for the session's value, so the answer is what
// took effect and not what the URI said.
QString setting(const QString& connection, const QString& name)
{
    pg_sql::Connection db(connection, QStringLiteral("settings"));
    return db.exec(QStringLiteral("SELECT current_setting(%1)").arg(pg_sql::literal(name))).text(0, 0);
}

TEST(PgRegisterLocation, ADataPathOnTheServerHoldsTheRegistersTablesWithTheUrisOwnParameters)
{
    const PgSchema schema;
    const QString server = PgServer::shared().conninfo();
    // Joining with & needs conninfo() to carry a query part already.
    const RegisterLocation location =
        parseRegisterLocation(server + QStringLiteral("&application_name=depot_clerk&schema=") + schema.name());
    ASSERT_TRUE(location.isServer()) << location.reason.toStdString();

    EXPECT_FALSE(Database::exists(location.tables(), QStringLiteral("Velmora")));
    // The object from create() is not kept, so the table names below come from a second one opened
    // by name.
    Database::create(location.tables(), QStringLiteral("Velmora"))->addTable(QStringLiteral("VELASSET"));
    const auto opened = Database::open(location.tables(), QStringLiteral("Velmora"));
    EXPECT_EQ(opened->tableNames(), QStringList{QStringLiteral("VELASSET")});

    EXPECT_EQ(setting(location.connection, QStringLiteral("application_name")), QStringLiteral("depot_clerk"));
    // The plain URI keeps its own application name: the change above belongs to the one location.
    EXPECT_EQ(setting(server, QStringLiteral("application_name")), QStringLiteral("Velmora"));
}

TEST(PgRegisterLocation, AskingForARegisterThatIsNotThereMakesNothing)
{
    const PgSchema schema;
    const RegisterLocation location =
        parseRegisterLocation(PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name());
    ASSERT_TRUE(location.isServer());
    EXPECT_FALSE(Database::exists(location.tables(), QStringLiteral("Velmora")));
    // Looks in the schema catalog over a separate connection; 0 means that neither parsing nor
    // exists() made the schema.
    pg_sql::Connection db(PgServer::shared().conninfo(), QStringLiteral("check"));
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = %1")
                          .arg(pg_sql::literal(schema.name())))
                  .integer(0, 0),
              0);
}

TEST(PgRegisterLocation, AClosedPortIsReportedNamingTheServerAndWhy)
{
    const LoopbackPort closed(false);
    const RegisterLocation location = parseRegisterLocation(
        QStringLiteral("postgresql://fleet@127.0.0.1:%1/velmora?schema=depot2").arg(closed.port()));
    ASSERT_TRUE(location.isServer());
    EXPECT_EQ(failure(location),
              QStringLiteral("cannot reach the server: connection to server at \"127.0.0.1\", port %1 failed: "
                             "Connection refused")
                  .arg(closed.port()));
}

TEST(PgRegisterLocation, AServerThatNeverAnswersIsLeftAtTheConnectTimeout)
{
    const LoopbackPort silent(true);
    // The timeout is in seconds; libpq without one waits with no limit.
    const RegisterLocation location = parseRegisterLocation(
        QStringLiteral("postgresql://fleet@127.0.0.1:%1/velmora?connect_timeout=2&schema=depot2").arg(silent.port()));
    ASSERT_TRUE(location.isServer());
    EXPECT_EQ(failure(location),
              QStringLiteral("cannot reach the server: connection to server at \"127.0.0.1\", port %1 failed: "
                             "timeout expired")
                  .arg(silent.port()));
}

TEST(PgRegisterLocation, AnUnknownHostIsNamed)
{
    // The .invalid domain is reserved, so the name does not resolve.
    const RegisterLocation location =
        parseRegisterLocation(QStringLiteral("postgresql://fleet@no-such-host.invalid/velmora?schema=depot2"));
    ASSERT_TRUE(location.isServer());
    const QString reason = failure(location);
    // Compares the start alone, since the resolver's own words follow and differ between systems.
    EXPECT_TRUE(reason.startsWith(
        QStringLiteral("cannot reach the server: could not translate host name \"no-such-host.invalid\" to address")))
        << reason.toStdString();
}

}  // namespace
}  // namespace velmora::test
