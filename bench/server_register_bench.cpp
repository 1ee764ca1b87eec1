// The Main Vehicle Register over a register of 20,000 vehicles and 500,000
// events kept on a PostgreSQL server (the run's own, as the tests start
// theirs), driven headless: opening the screen and moving to another
// vehicle. Each beside the plain libpq reads the action needs over one
// connection with prepared statements: the list's columns, and one
// vehicle's record, events and assignments. Route 0 is the server's unix
// socket; route 1 goes through a proxy holding every chunk 2.5 ms each way
// (a network of 5 ms round trips) and counts the round trips.

#include <QApplication>

#include <libpq-fe.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "assets.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "delaying_proxy.h"
#include "fleet_register.h"
#include "pg_server.h"
#include "working_tables.h"

using namespace velmora;
using velmora::bench::DelayingProxy;
using velmora::bench::RoundTrips;

namespace {

constexpr auto delayEachWay = std::chrono::microseconds(2500);
const QString schemaName = QStringLiteral("fleet");

// The register on the server, made and filled once for the run, with the
// working tables in a temporary folder.
struct ServerRegister {
    QTemporaryDir root;
    test::PgServer& server = test::PgServer::shared();
    std::unique_ptr<DelayingProxy> proxy;

    ServerRegister()
    {
        qputenv("VELMORA_ROOT", root.path().toUtf8() + '/');
        resetProgramVariables(root.path() + QStringLiteral("/program/"));
        pv().tempdir = root.path() + QStringLiteral("/temp/");
        proxy = std::make_unique<DelayingProxy>(server.folder() + QStringLiteral("/.s.PGSQL.5432"), delayEachWay);
        server.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schemaName));
        const TableLocation at = TableLocation::server(server.conninfo(), schemaName);
        for (const schema::RegisterTable& table : schema::registerTables())
            Table::create(at, table.name, table.def());
        bench::fillFleet(at);
        bench::fillAssignments(at);
        server.exec(QStringLiteral("ANALYZE %1.velasset; ANALYZE %1.velevent; ANALYZE %1.veluser").arg(schemaName));
        pv().project = QStringLiteral("FLEET20K");
        makeWorkingTables();
    }

    // The Data Path of the register by the route: the socket or the proxy.
    QString dataPath(int route) const
    {
        if (route == 0)
            return server.conninfo() + QStringLiteral("&schema=") + schemaName;
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/postgres?schema=%3")
            .arg(server.user())
            .arg(proxy->port())
            .arg(schemaName);
    }
    // The same for libpq, without the register's schema.
    QString conninfo(int route) const
    {
        if (route == 0)
            return server.conninfo();
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/postgres").arg(server.user()).arg(proxy->port());
    }
};

ServerRegister& reg()
{
    static ServerRegister made;
    return made;
}

// The plain reads over one connection: the list (the columns the screen
// shows, its code and disposal date, in the list's order), and a vehicle's
// record, its events and its assignments, each through the index the
// engine reads it by.
class PlainReads {
public:
    explicit PlainReads(int route)
    {
        conn_ = PQconnectdb(reg().conninfo(route).toUtf8().constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            qFatal("plain: %s", PQerrorMessage(conn_));
        const std::string s = schemaName.toStdString();
        const std::string listKey = keyOf("velasset", "VELASS4");
        const std::string eventKey = keyOf("velevent", "VELEVNT1");
        const std::string userKey = keyOf("veluser", "VELUSER1");
        const auto prefixed = [](const std::string& key) {
            return " AND " + key + " >= $1 AND " + key + " < $1 || chr(1114111) ORDER BY " + key + ", _recno";
        };
        prepare("list", "SELECT _recno, regno, vin, manufact, model, mileage, cartype, supplier, powertype, nextmot, "
                        "nexttax, nextsrv, nextins, nxtmileage, code, disposed FROM " +
                            s + ".velasset WHERE NOT _deleted ORDER BY " + listKey + ", _recno");
        prepare("vehicle", "SELECT * FROM " + s + ".velasset WHERE _recno = $1 AND NOT _deleted");
        prepare("events", "SELECT * FROM " + s + ".velevent WHERE NOT _deleted" + prefixed(eventKey));
        prepare("assignments", "SELECT * FROM " + s + ".veluser WHERE NOT _deleted" + prefixed(userKey));
    }
    ~PlainReads() { PQfinish(conn_); }

    // Runs a statement and makes a text of every value; gives the rows.
    int exec(const char* name, const std::vector<QByteArray>& parameters)
    {
        std::vector<const char*> values;
        for (const QByteArray& p : parameters)
            values.push_back(p.constData());
        PGresult* result = PQexecPrepared(conn_, name, int(values.size()), values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK)
            qFatal("plain %s: %s", name, PQresultErrorMessage(result));
        const int rows = PQntuples(result);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < PQnfields(result); ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
        }
        if (std::string(name) == "list") {
            recnos_.clear();
            codes_.clear();
            for (int r = 0; r < rows; ++r) {
                recnos_.append(PQgetvalue(result, r, 0));
                codes_.append(PQgetvalue(result, r, 14));
            }
        }
        PQclear(result);
        return rows;
    }

    int vehicleDetails(int row)
    {
        return exec("vehicle", {recnos_.at(row)}) + exec("events", {codes_.at(row)}) +
               exec("assignments", {codes_.at(row)});
    }
    int listed() const { return int(recnos_.size()); }

private:
    // A tag's key expression as its index on the server holds it.
    std::string keyOf(const char* table, const char* tag)
    {
        const std::string sql = "SELECT indexdef FROM pg_indexes WHERE schemaname = '" + schemaName.toStdString() +
                                "' AND tablename = '" + table + "' AND indexname = 'tag_" + tag + "_" + table + "'";
        PGresult* result = PQexec(conn_, sql.c_str());
        if (PQntuples(result) != 1)
            qFatal("plain: no index for %s", tag);
        const std::string definition = PQgetvalue(result, 0, 0);
        PQclear(result);
        const size_t from = definition.find("btree (") + 7;
        return definition.substr(from, definition.rfind(", _recno)") - from);
    }
    void prepare(const char* name, const std::string& sql)
    {
        PGresult* result = PQprepare(conn_, name, sql.c_str(), 0, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            qFatal("plain %s: %s", name, PQresultErrorMessage(result));
        PQclear(result);
    }

    PGconn* conn_ = nullptr;
    QVector<QByteArray> recnos_, codes_;
};

// The vehicles moved between: spread over the list.
int rowOfStep(int step, int rows) { return int((qint64(step) * 7919) % rows); }

void openingTheScreen(benchmark::State& state)
{
    const int route = int(state.range(0));
    pv().datalocation = reg().dataPath(route);
    RoundTrips trips(state, *reg().proxy, route == 1);
    for (auto _ : state) {
        auto screen = std::make_unique<ASSETS>();
        screen->show();
        QApplication::processEvents();
        // Closing is not part of opening: neither its time nor its round
        // trips (each table gives its lock back) are counted.
        state.PauseTiming();
        trips.leaveOut([&] { screen.reset(); });
        state.ResumeTiming();
    }
}

void plainReadsForOpening(benchmark::State& state)
{
    const int route = int(state.range(0));
    reg();
    PlainReads plain(route);
    int rows = 0;
    RoundTrips trips(state, *reg().proxy, route == 1);
    for (auto _ : state)
        rows = plain.exec("list", {}) + plain.vehicleDetails(0);
    state.counters["rows"] = double(rows);
}

void movingToAnotherVehicle(benchmark::State& state)
{
    const int route = int(state.range(0));
    pv().datalocation = reg().dataPath(route);
    auto screen = std::make_unique<ASSETS>();
    screen->show();
    QApplication::processEvents();
    int step = 0;
    // Beside the whole move, its two halves: the work of showing the
    // vehicle (its reads and the working tables filled), and the paint
    // that follows.
    using Clock = std::chrono::steady_clock;
    Clock::duration work{}, paint{};
    RoundTrips trips(state, *reg().proxy, route == 1);
    for (auto _ : state) {
        const int row = rowOfStep(++step, screen->model()->rowCount());
        const Clock::time_point started = Clock::now();
        screen->grid()->setCurrentIndex(screen->model()->index(row, 0));
        const Clock::time_point shown = Clock::now();
        QApplication::processEvents();
        work += shown - started;
        paint += Clock::now() - shown;
    }
    const auto msEach = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["work_ms"] = msEach(work);
    state.counters["paint_ms"] = msEach(paint);
}

void plainReadsForMoving(benchmark::State& state)
{
    const int route = int(state.range(0));
    reg();
    PlainReads plain(route);
    plain.exec("list", {});
    int step = 0;
    int rows = 0;
    RoundTrips trips(state, *reg().proxy, route == 1);
    for (auto _ : state)
        rows = plain.vehicleDetails(rowOfStep(++step, plain.listed()));
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(openingTheScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReadsForOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(movingToAnotherVehicle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReadsForMoving)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
