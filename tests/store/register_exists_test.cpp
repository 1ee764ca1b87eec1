// Whether a register is there is asked of its location, a folder or a
// schema on a server.

#include <QFile>

#include <gtest/gtest.h>

#include "loopback_port.h"
#include "pg_server.h"
#include "register_tables.h"
#include "schema.h"
#include "temp_root.h"

namespace velmora {
namespace {

class RegisterExists : public test::TempRootTest {};

// Makes an empty file. That is enough for these tests, since the answer depends on the file's name
// and not on its content. The assertion returns from this helper only, which is why it has to be
// void.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(RegisterExists, AFolderHoldsARegisterWhenItsDatabaseFileIsThereInAnyLetterCase)
{
    const QString upper = folder(QStringLiteral("UPPER"));
    touch(upper + QStringLiteral("Velmora.DBC"));
    const QString lower = folder(QStringLiteral("lower"));
    touch(lower + QStringLiteral("velmora.dbc"));
    const QString tablesOnly = folder(QStringLiteral("TABLES"));
    touch(tablesOnly + QStringLiteral("VELASSET.DBF"));
    // The folder paths end in a separator, so chopped(1) turns ".../lower/" into ".../lower" and
    // shows that both forms are accepted. A table file without the database file does not count.
    const std::pair<QString, bool> cases[] = {
        {upper, true},
        {lower.chopped(1), true},
        {tablesOnly, false},
        {root() + QStringLiteral("missing/"), false},
        {QStringLiteral("MULTIPLE"), false},
        {QString(), false},
    };
    for (const auto& [path, there] : cases)
        EXPECT_EQ(registerExists(parseRegisterLocation(path)), there) << path.toStdString();
}

TEST_F(RegisterExists, ASchemaOnAServerHoldsARegisterOnceItsContainerIsMade)
{
    const test::PgSchema schema;
    const RegisterLocation location =
        parseRegisterLocation(test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name());
    ASSERT_TRUE(location.isServer());
    EXPECT_FALSE(registerExists(location));
    // Creating the container is all that changes between the two checks; no table is made.
    Database::create(location.tables(), schema::kDatabaseName);
    EXPECT_TRUE(registerExists(location));
}

TEST_F(RegisterExists, AServerThatCannotBeReachedIsAnErrorNotAMissingRegister)
{
    const test::LoopbackPort closed(false);
    const RegisterLocation location =
        parseRegisterLocation(QStringLiteral("postgresql://127.0.0.1:%1/velmora?schema=north").arg(closed.port()));
    // Returning false would look the same as the empty schema above, so a caller could not tell a
    // server that is down from a register not yet made.
    EXPECT_THROW(registerExists(location), TableError);
}

}  // namespace
}  // namespace velmora
