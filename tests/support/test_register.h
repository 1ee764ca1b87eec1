#pragma once

// Where a screen test keeps its register: a folder of its own, or, when the
// test program runs with --register=server, a schema of its own on the test
// run's PostgreSQL server (pg_server.h). ctest runs the screen test families
// both ways, so that every screen is proven on both engines by the same
// tests.

#include <QString>

#include <memory>
#include <vector>

#include "table.h"

namespace velmora::test {

class PgSchema;

// Whether this run's registers are kept on the server; the test main sets
// it from its command line.
bool registersOnServer();
void setRegistersOnServer(bool onServer);
// Reads --register=server (or =folder) from a test program's arguments.
void readRegisterArgument(int argc, char** argv);

// One test's register places; their schemas on the server go when this does.
class TestRegister {
public:
    TestRegister();
    ~TestRegister();
    TestRegister(const TestRegister&) = delete;
    TestRegister& operator=(const TestRegister&) = delete;

    // The Data Path of a new register: the folder given, ending in '/', or
    // a new schema on the server.
    QString place(const QString& folder);

private:
    std::vector<std::unique_ptr<PgSchema>> schemas_;
};

// The tables of the open register (pv().datalocation), whichever engine keeps
// it.
TableLocation openRegisterLocation();
std::unique_ptr<Table> openInRegister(const QString& name, OpenMode mode = OpenMode::Shared);
std::unique_ptr<Table> createInRegister(const QString& name, const TableDef& def);
bool existsInRegister(const QString& name);
// Takes a table away from the open register, as if it had never been made.
void dropFromRegister(const QString& name);

}  // namespace velmora::test
