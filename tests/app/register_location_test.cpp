/*
 * Checks how the text of a Data Path is sorted into empty, folder, server or invalid, and what the
 * user is told when it is refused. Most tests are tables of typed texts run through
 * parseRegisterLocation, with the expected parts beside each. Accepted server addresses are also
 * turned into a TableLocation and back, since the stored text has to lead to the same register.
 * The last tests pass refused locations to locationRefusal and compare the whole message.
 */
#include <gtest/gtest.h>

#include "program_variables.h"
#include "qt_print.h"
#include "register_location.h"

namespace velmora {
namespace {

using Kind = RegisterLocation::Kind;

// An accepted folder comes back normalised and with a closing slash: in "/srv/gone/../kept/./AB12"
// the ".." cancels "gone" and the "." drops out, giving "/srv/kept/AB12/". The root stays "/" and
// gets no second slash. Blanks, semicolons and "$(x)" inside a path are ordinary characters and
// stay as typed.
TEST(RegisterLocation, OnlyAFullLinuxPathNamesAFolder)
{
    struct Case {
        QString path;
        Kind kind;
        QString folder;  // Folder: as the register is opened
        QString reason;  // Invalid
    };
    // One reason is given even where several fit, and the order matters: "S:\FLEET\" is reported
    // for its drive and not its backslashes, and "FLEET\AB12\" for its backslash and not for being
    // relative. The drive is shown in the case it was typed.
    const QString drive = QStringLiteral("It names a Windows drive (%1).");
    const QString backslash = QStringLiteral("It holds a backslash (\\), which is no folder separator here.");
    const QString relative = QStringLiteral("It is not a full path.");
    const Case cases[] = {
        {QString(), Kind::Empty, QString(), QString()},
        {QStringLiteral("   "), Kind::Empty, QString(), QString()},
        {QStringLiteral("/srv/fleet/AB12/"), Kind::Folder, QStringLiteral("/srv/fleet/AB12/"), QString()},
        {QStringLiteral("  /srv/fleet/AB12  "), Kind::Folder, QStringLiteral("/srv/fleet/AB12/"), QString()},
        {QStringLiteral("/srv/gone/../kept/./AB12"), Kind::Folder, QStringLiteral("/srv/kept/AB12/"), QString()},
        {QStringLiteral("/srv/Fleet North; $(x)/"), Kind::Folder, QStringLiteral("/srv/Fleet North; $(x)/"), QString()},
        {QStringLiteral("/"), Kind::Folder, QStringLiteral("/"), QString()},
        {QStringLiteral("S:\\FLEET\\"), Kind::Invalid, QString(), drive.arg(QStringLiteral("S:"))},
        {QStringLiteral("c:/fleet/"), Kind::Invalid, QString(), drive.arg(QStringLiteral("c:"))},
        {QStringLiteral("A:"), Kind::Invalid, QString(), drive.arg(QStringLiteral("A:"))},
        {QStringLiteral("\\\\server\\fleet\\"), Kind::Invalid, QString(), backslash},
        {QStringLiteral("/srv/fleet\\AB12"), Kind::Invalid, QString(), backslash},
        {QStringLiteral("FLEET\\AB12\\"), Kind::Invalid, QString(), backslash},
        {QStringLiteral("FLEET/AB12/"), Kind::Invalid, QString(), relative},
        {QStringLiteral("./AB12"), Kind::Invalid, QString(), relative},
        {QStringLiteral("../AB12/"), Kind::Invalid, QString(), relative},
        {QStringLiteral("~/AB12/"), Kind::Invalid, QString(), relative},
    };
    for (const Case& c : cases) {
        const RegisterLocation location = parseRegisterLocation(c.path);
        EXPECT_EQ(location.kind, c.kind) << c.path.toStdString();
        EXPECT_EQ(location.folder, c.folder) << c.path.toStdString();
        EXPECT_EQ(location.reason, c.reason) << c.path.toStdString();
        // The typed text loses its outer blanks and nothing else, so it can differ from the
        // normalised folder.
        EXPECT_EQ(location.typed, c.path.trimmed()) << c.path.toStdString();
    }
}

TEST(RegisterLocation, AServerUriNamesARegisterByItsSchema)
{
    struct Case {
        QString typed;
        QString connection;  // what libpq is given
        QString schema;
    };
    // The schema parameter is cut out wherever it stands, along with its separator:
    // "?sslmode=require&schema=depot2&connect_timeout=3" becomes
    // "?sslmode=require&connect_timeout=3", and the "?" goes too when nothing else follows it. The
    // scheme is matched in any case and passed on in lower case, while "postgres" is not rewritten
    // to "postgresql". Parameter names are decoded before they are compared, so "%73chema" is
    // "schema", and "depot%5F2" gives "depot_2".
    const Case cases[] = {
        {QStringLiteral("postgresql://fleet@db.example.com/velmora?schema=depot2"),
         QStringLiteral("postgresql://fleet@db.example.com/velmora"), QStringLiteral("depot2")},
        {QStringLiteral("  postgres://db.example.com/velmora?schema=depot2  "),
         QStringLiteral("postgres://db.example.com/velmora"), QStringLiteral("depot2")},
        {QStringLiteral("PostgreSQL://db/velmora?schema=north"), QStringLiteral("postgresql://db/velmora"),
         QStringLiteral("north")},
        // libpq's own parameters are kept as written, in their order.
        {QStringLiteral("postgresql://fleet@db:5433/velmora?sslmode=require&schema=depot2&connect_timeout=3"),
         QStringLiteral("postgresql://fleet@db:5433/velmora?sslmode=require&connect_timeout=3"),
         QStringLiteral("depot2")},
        {QStringLiteral("postgresql:///velmora?host=/run/postgresql&schema=north"),
         QStringLiteral("postgresql:///velmora?host=/run/postgresql"), QStringLiteral("north")},
        {QStringLiteral("postgresql://a:5432,b:5433/velmora?target_session_attrs=read-write&schema=_one"),
         QStringLiteral("postgresql://a:5432,b:5433/velmora?target_session_attrs=read-write"), QStringLiteral("_one")},
        {QStringLiteral("postgresql://[::1]:5432/velmora?service=fleet&schema=x"),
         QStringLiteral("postgresql://[::1]:5432/velmora?service=fleet"), QStringLiteral("x")},
        // Percent-encoding: the schema is decoded, libpq decodes the rest.
        {QStringLiteral("postgresql://fleet%40north@db/vel%20mora?%73chema=depot%5F2"),
         QStringLiteral("postgresql://fleet%40north@db/vel%20mora"), QStringLiteral("depot_2")},
        {QStringLiteral("postgresql://db/velmora?passfile=/home/fleet/.pgpass&schema=s"),
         QStringLiteral("postgresql://db/velmora?passfile=/home/fleet/.pgpass"), QStringLiteral("s")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const RegisterLocation location = parseRegisterLocation(c.typed);
        EXPECT_EQ(location.kind, Kind::Server);
        EXPECT_EQ(location.typed, c.typed.trimmed());
        EXPECT_EQ(location.connection, c.connection);
        EXPECT_EQ(location.schema, c.schema);
        EXPECT_EQ(location.reason, QString());
        EXPECT_EQ(location.tables(), TableLocation::server(c.connection, c.schema));
        // What is stored gives the same register back.
        EXPECT_EQ(TableLocation::fromString(location.typed), location.tables());
        // The typed text and the text made by toString may differ, for example in the case of the
        // scheme, yet both must read back as equal locations.
        EXPECT_EQ(TableLocation::fromString(location.tables().toString()), location.tables());
    }
}

// Every row is recognised as a server address first and then refused, so none of them falls
// through to the folder rules and their reasons.
TEST(RegisterLocation, AServerUriWithoutAUsableSchemaOrWithAPasswordIsRefused)
{
    const QString noSchema =
        QStringLiteral("It names no schema for the register: add schema= and its name, for example "
                       "postgresql://fleet@db.example.com/velmora?schema=depot2");
    // The name is shown decoded, so "a%20b" appears as "a b". The row with 64 letters is one over
    // the limit.
    const QString notPlain = QStringLiteral(
        "The schema \"%1\" is not a plain name: lower-case letters, digits and _, starting with a letter or _, at "
        "most 63 characters.");
    const QString password = QStringLiteral(
        "It holds a password, which is never written in a Data Path. The password goes in the file ~/.pgpass (or "
        "the file PGPASSFILE names), or in a service file (~/.pg_service.conf) named by service=.");
    // What follows this prefix is worded as libpq's own URI parser words it, so these rows depend
    // on that library's text.
    const QString unread = QStringLiteral("The server's address cannot be read: ");
    struct Case {
        QString typed;
        QString reason;
        bool password = false;
    };
    // An empty "schema=" counts as no schema, not as a bad name. "pg_temp" fits the plain form and
    // is refused for its prefix alone. A password is found after the user name, as a parameter,
    // and under an encoded parameter name, where "%77" is "w"; those rows have a good schema, so
    // the password is the sole reason.
    const Case cases[] = {
        {QStringLiteral("postgresql://fleet@db.example.com/velmora"), noSchema},
        {QStringLiteral("postgresql://db/velmora?sslmode=require"), noSchema},
        {QStringLiteral("postgresql://db/velmora?schema="), noSchema},
        {QStringLiteral("postgresql://db/velmora?schema=Depot2"), notPlain.arg(QStringLiteral("Depot2"))},
        {QStringLiteral("postgresql://db/velmora?schema=depot-2"), notPlain.arg(QStringLiteral("depot-2"))},
        {QStringLiteral("postgresql://db/velmora?schema=2depot"), notPlain.arg(QStringLiteral("2depot"))},
        {QStringLiteral("postgresql://db/velmora?schema=a%20b"), notPlain.arg(QStringLiteral("a b"))},
        {QStringLiteral("postgresql://db/velmora?schema=") + QString(64, u'a'), notPlain.arg(QString(64, u'a'))},
        {QStringLiteral("postgresql://db/velmora?schema=pg_temp"),
         QStringLiteral("The schema \"pg_temp\" is a name the server keeps for itself (pg_).")},
        {QStringLiteral("postgresql://db/velmora?schema=a&schema=b"),
         QStringLiteral("It gives the schema more than once.")},
        {QStringLiteral("postgresql://fleet:secret@db/velmora?schema=depot2"), password, true},
        {QStringLiteral("postgresql://db/velmora?password=secret&schema=depot2"), password, true},
        {QStringLiteral("postgresql://db/velmora?pass%77ord=secret&schema=depot2"), password, true},
        {QStringLiteral("postgresql://db/velmora?schema=depot2&colour=blue"),
         unread + QStringLiteral("invalid URI query parameter: \"colour\"")},
        {QStringLiteral("postgresql://db/velmora?sslmode&schema=depot2"),
         unread + QStringLiteral("missing key/value separator \"=\" in URI query parameter: \"sslmode\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const RegisterLocation location = parseRegisterLocation(c.typed);
        EXPECT_EQ(location.kind, Kind::Invalid);
        // The kind alone no longer tells a server address from a folder path once both are
        // invalid; this flag keeps them apart.
        EXPECT_TRUE(location.server);
        EXPECT_EQ(location.reason, c.reason);
        EXPECT_EQ(location.password, c.password);
        // A refused address yields the default location, so no part of it can be used to reach
        // tables.
        EXPECT_EQ(location.tables(), TableLocation());
    }
}

// The message is built from the typed path, the reason, a blank line and the expected form. With a
// password in the address the path is left out of the first sentence, because repeating it would
// put the secret on the screen.
TEST(RegisterLocation, TheRefusalOfAServerUriShowsTheFormAndNeverThePassword)
{
    resetProgramVariables();
    const QString form =
        QStringLiteral("A register on a server is written as its server's address and its schema, for example "
                       "postgresql://fleet@db.example.com/velmora?schema=depot2");
    const RegisterLocation noSchema = parseRegisterLocation(QStringLiteral("postgresql://db/velmora"));
    EXPECT_EQ(locationRefusal(noSchema), QStringLiteral("The Data Path postgresql://db/velmora names no register on a "
                                                        "server.\r\n") +
                                             noSchema.reason + QStringLiteral("\r\n\r\n") + form);
    const RegisterLocation secret = parseRegisterLocation(QStringLiteral("postgresql://fleet:s3cr3t@db/v?schema=d"));
    EXPECT_EQ(locationRefusal(secret), QStringLiteral("The Data Path names no register on a server.\r\n") +
                                           secret.reason + QStringLiteral("\r\n\r\n") + form);
    // Looks through the whole message, so the reason is covered as well as the first sentence.
    EXPECT_FALSE(locationRefusal(secret).contains(QStringLiteral("s3cr3t")));
}

TEST(RegisterLocation, TheRefusalNamesThePathItsReasonAndWhatIsNeeded)
{
    resetProgramVariables();
    // The leading blank is missing from the expected text because the message quotes the trimmed
    // path.
    EXPECT_EQ(locationRefusal(parseRegisterLocation(QStringLiteral(" FLEET/AB12/"))),
              QStringLiteral("The Data Path FLEET/AB12/ names no folder on this system.\r\n"
                             "It is not a full path.\r\n\r\n"
                             "A full path starting with / is needed, for example /home/fleet/VELDATA/AB12/"));
}

}  // namespace
}  // namespace velmora
