#pragma once

// The fixture of the tests about what the table engine means (order, seek,
// tags, deletion, record numbers, value rules, transactions, locks between
// processes): each runs once per engine of engines(), against a fresh
// location of that engine.

#include <QTemporaryDir>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "pg_server.h"
#include "table.h"
#include "table_fixture.h"

namespace velmora::test {

// A place for one test's tables; it goes (with them) when this is
// destroyed: the engine's teardown.
class EngineSpace {
public:
    virtual ~EngineSpace() = default;
    virtual TableLocation location() const = 0;
    // A second location of the same engine, apart from the first.
    virtual TableLocation otherLocation() const = 0;
};

// Temporary folders, for the SQLite engine.
class FolderSpace : public EngineSpace {
public:
    TableLocation location() const override { return TableLocation::folder(dir_.path()); }
    TableLocation otherLocation() const override { return TableLocation::folder(other_.path()); }

private:
    QTemporaryDir dir_;
    QTemporaryDir other_;
};

// A schema of its own on the test run's PostgreSQL server, for the engine
// on a server.
class SchemaSpace : public EngineSpace {
public:
    TableLocation location() const override
    {
        return TableLocation::server(PgServer::shared().conninfo(), schema_.name());
    }
    TableLocation otherLocation() const override
    {
        return TableLocation::server(PgServer::shared().conninfo(), other_.name());
    }

private:
    PgSchema schema_;
    PgSchema other_;
};

struct Engine {
    std::string name;  // part of each test's name
    std::function<std::unique_ptr<EngineSpace>()> space;  // a fresh location per test
};

inline void PrintTo(const Engine& engine, std::ostream* os) { *os << engine.name; }

// The engines the engine tests run against. A new engine adds its entry
// here: its name, and a space giving each test a fresh location of its own.
inline const std::vector<Engine>& engines()
{
    static const std::vector<Engine> all{
        {"Sqlite", [] { return std::make_unique<FolderSpace>(); }},
        {"Postgres", [] { return std::make_unique<SchemaSpace>(); }},
    };
    return all;
}

inline const Engine& engineParam(const Engine& engine) { return engine; }
template <class Case>
const Engine& engineParam(const std::tuple<Engine, Case>& param)
{
    return std::get<0>(param);
}

// Param is Engine, or std::tuple<Engine, Case> for a table of cases run on
// every engine (see EngineCaseTest).
template <class Param>
class EngineTestOf : public TempRootTest, public TableHelpers, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        space_ = engineParam(this->GetParam()).space();
    }
    void TearDown() override
    {
        space_.reset();
        TempRootTest::TearDown();
    }

    TableLocation location() const { return space_->location(); }
    TableLocation otherLocation() const { return space_->otherLocation(); }
    std::unique_ptr<Table> make(const TableDef& def) const { return Table::create(location(), def.name, def); }
    std::unique_ptr<Table> open(const QString& name, OpenMode mode = OpenMode::Shared) const
    {
        return Table::open(location(), name, mode);
    }

private:
    std::unique_ptr<EngineSpace> space_;
};

using EngineTest = EngineTestOf<Engine>;

template <class Case>
class EngineCaseTest : public EngineTestOf<std::tuple<Engine, Case>> {
protected:
    const Case& testCase() const { return std::get<1>(this->GetParam()); }
};

inline std::string engineTestName(const ::testing::TestParamInfo<Engine>& info) { return info.param.name; }

// <engine>_<case>, the case's name with each character other than a letter
// or digit as '_'.
inline std::string engineCaseTestName(const Engine& engine, std::string name)
{
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return engine.name + '_' + name;
}

// Runs the engine tests of suite (a fixture derived from EngineTest) on
// every engine.
#define VELMORA_ON_EVERY_ENGINE(suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::ValuesIn(engines()), engineTestName)

// Runs the engine tests of suite (derived from EngineCaseTest<Case>) on
// every engine with each of cases, a container of Case with a `name`.
#define VELMORA_ON_EVERY_ENGINE_WITH(suite, cases)                                                                     \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Engines, suite, ::testing::Combine(::testing::ValuesIn(engines()), cases),                                     \
        [](const auto& info) { return engineCaseTestName(std::get<0>(info.param), std::get<1>(info.param).name); })

}  // namespace velmora::test
