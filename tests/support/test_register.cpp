/*
 * Lets the same tests run with their registers in folders or on the PostgreSQL server, by one
 * process-wide flag read from the command line. place() gives the location text for a register;
 * once a test has put it in pv().datalocation, the other functions work on tables there.
 */
#include "test_register.h"

#include <QFile>

#include <cstring>

#include "paths.h"
#include "pg_server.h"
#include "program_variables.h"
#include "register_location.h"

namespace velmora::test {

namespace {

bool& onServerFlag()
{
    static bool onServer = false;
    return onServer;
}

}  // namespace

bool registersOnServer() { return onServerFlag(); }

void setRegistersOnServer(bool onServer) { onServerFlag() = onServer; }

void readRegisterArgument(int argc, char** argv)
{
    // The last of several such arguments wins, and others are ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--register=server") == 0)
            setRegistersOnServer(true);
        else if (std::strcmp(argv[i], "--register=folder") == 0)
            setRegistersOnServer(false);
    }
}

TestRegister::TestRegister() = default;

// The schemas that place() made go with this object, so it must outlive the use of its registers.
TestRegister::~TestRegister() = default;

QString TestRegister::place(const QString& folder)
{
    if (!registersOnServer())
        return withTrailingSeparator(folder);
    // Each call makes a new schema, even for the same folder, whose name is not used on the
    // server.
    const PgSchema& schema = *schemas_.emplace_back(std::make_unique<PgSchema>());
    return PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
}

// Parsed anew at each call, so a change of pv().datalocation takes effect at once.
TableLocation openRegisterLocation() { return parseRegisterLocation(pv().datalocation).tables(); }

std::unique_ptr<Table> openInRegister(const QString& name, OpenMode mode)
{
    return Table::open(openRegisterLocation(), name, mode);
}

std::unique_ptr<Table> createInRegister(const QString& name, const TableDef& def)
{
    return Table::create(openRegisterLocation(), name, def);
}

bool existsInRegister(const QString& name) { return Table::exists(openRegisterLocation(), name); }

void dropFromRegister(const QString& name)
{
    // For "Trips" the server drops "trips" and deletes the list rows whose name is TRIPS in
    // capitals. A table that is not there makes the DROP fail, while a missing file in a folder is
    // passed over.
    const TableLocation location = openRegisterLocation();
    // On the server the table and the engine's own list of its tables,
    // fields and tags.
    if (location.kind() == TableLocation::Kind::Server)
        PgServer::shared().exec(QStringLiteral("DROP TABLE \"%1\".\"%2\"; "
                                               "DELETE FROM \"%1\"._tables WHERE upper(name) = '%3'; "
                                               "DELETE FROM \"%1\"._fields WHERE upper(tbl) = '%3'; "
                                               "DELETE FROM \"%1\"._tags WHERE upper(tbl) = '%3'")
                                    .arg(location.schema(), name.toLower(), name.toUpper()));
    else
        QFile::remove(Table::whereKept(location, name));
}

}  // namespace velmora::test
