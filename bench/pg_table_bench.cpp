// The table engine on a PostgreSQL server beside plain libpq prepared
// statements doing the same work over the same connection path, on a
// server started for the run (as the tests start theirs). Each benchmark
// runs straight on the server's unix socket (route 0) and through a proxy
// that holds every chunk half a millisecond each way (route 1: a network of
// 1 ms round trips), which counts the chunks the client sends: round_trips
// is that count per operation.

#include <QCoreApplication>
#include <QRandomGenerator>

#include <libpq-fe.h>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

#include "delaying_proxy.h"
#include "pg_server.h"
#include "pg_table_engine.h"

using namespace velmora;
using velmora::bench::DelayingProxy;
using velmora::bench::RoundTrips;

namespace {

constexpr int records = 20000;
constexpr int bulk = 1000;
constexpr auto delayEachWay = std::chrono::microseconds(500);

QString code(int i) { return QStringLiteral("%1").arg(i, 10); }

struct Run {
    std::unique_ptr<test::PgServer> server;
    std::unique_ptr<DelayingProxy> proxy;
    QString schema = QStringLiteral("bench");

    QString conninfo(int route) const
    {
        if (route == 0)
            return server->conninfo();
        return QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=postgres").arg(proxy->port()).arg(server->user());
    }
};

Run& run()
{
    static Run* made = [] {
        auto* r = new Run;
        QString why;
        r->server = test::PgServer::start(&why);
        if (!r->server)
            qFatal("no server: %s", qPrintable(why));
        r->proxy =
            std::make_unique<DelayingProxy>(r->server->folder() + QStringLiteral("/.s.PGSQL.5432"), delayEachWay);
        auto table =
            PgTableEngine::create(TableLocation::server(r->server->conninfo(), r->schema), QStringLiteral("BENCH"),
                                  {QStringLiteral("BENCH"),
                                   {{QStringLiteral("CODE"), FieldType::Character, 10, 0},
                                    {QStringLiteral("NAME"), FieldType::Character, 30, 0},
                                    {QStringLiteral("MILES"), FieldType::Numeric, 7, 0},
                                    {QStringLiteral("SEEN"), FieldType::Date, 8, 0}},
                                   {{QStringLiteral("BYCODE"), QStringLiteral("CODE"), false}}});
        QVector<Record> rows;
        for (int i = 0; i < records; ++i) {
            Record record = table->blankRecord();
            record.set(QStringLiteral("CODE"), code(i));
            record.set(QStringLiteral("NAME"), QStringLiteral("Vehicle %1").arg(i));
            record.set(QStringLiteral("MILES"), i * 7 % 100000);
            record.set(QStringLiteral("SEEN"), QDate(2020, 1, 1).addDays(i % 1000));
            rows.append(record);
        }
        table->appendMany(rows);
        // Analysed once; no vacuum or analysis of the growing table later
        // lands on one side's run alone.
        r->server->exec(QStringLiteral("ANALYZE bench.bench; ALTER TABLE bench.bench SET (autovacuum_enabled = off)"));
        return r;
    }();
    return *made;
}

std::unique_ptr<PgTableEngine> engine(int route)
{
    auto table =
        PgTableEngine::open(TableLocation::server(run().conninfo(route), run().schema), QStringLiteral("BENCH"));
    table->setOrder(QStringLiteral("BYCODE"));
    return table;
}

// The plain side: one connection, prepared statements, every value read.
class Plain {
public:
    explicit Plain(int route)
    {
        conn_ = PQconnectdb(run().conninfo(route).toUtf8().constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            qFatal("plain: %s", PQerrorMessage(conn_));
        const char* columns = "_recno, \"code\", \"name\", \"miles\", \"seen\"";
        prepare("seek", QStringLiteral("SELECT %1 FROM bench.bench WHERE NOT _deleted AND (code COLLATE \"C\") >= $1 "
                                       "AND (code COLLATE \"C\") < $1 || chr(1114111) ORDER BY code COLLATE \"C\", "
                                       "_recno LIMIT 1")
                            .arg(QLatin1String(columns)));
        prepare("next", QStringLiteral("SELECT %1 FROM bench.bench WHERE NOT _deleted AND (code COLLATE \"C\") >= $1 "
                                       "AND ((code COLLATE \"C\") > $1 OR _recno > $2) ORDER BY code COLLATE \"C\", "
                                       "_recno LIMIT 1")
                            .arg(QLatin1String(columns)));
        prepare("bulk", QStringLiteral("SELECT %1 FROM bench.bench WHERE NOT _deleted ORDER BY code COLLATE \"C\", "
                                       "_recno LIMIT $1")
                            .arg(QLatin1String(columns)));
        prepare("insert", QStringLiteral("INSERT INTO bench.bench (code, name, miles, seen) VALUES ($1, $2, $3, $4) "
                                         "RETURNING _recno"));
    }
    ~Plain() { PQfinish(conn_); }

    // Runs a statement and reads every value of every row as text.
    int exec(const char* name, std::initializer_list<QByteArray> parameters)
    {
        std::vector<const char*> values;
        for (const QByteArray& p : parameters)
            values.push_back(p.constData());
        PGresult* result = PQexecPrepared(conn_, name, int(values.size()), values.data(), nullptr, nullptr, 0);
        const int rows = PQntuples(result);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < PQnfields(result); ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
        }
        if (rows > 0 && PQnfields(result) > 1) {
            lastRecno_ = PQgetvalue(result, rows - 1, 0);
            lastCode_ = PQgetvalue(result, rows - 1, 1);
        }
        PQclear(result);
        return rows;
    }
    QByteArray lastRecno_, lastCode_;

private:
    void prepare(const char* name, const QString& sql)
    {
        PQclear(PQprepare(conn_, name, sql.toUtf8().constData(), 0, nullptr));
    }
    PGconn* conn_ = nullptr;
};

QString randomCode() { return code(QRandomGenerator::global()->bounded(records)); }

void EngineSeekRecord(benchmark::State& state)
{
    auto table = engine(int(state.range(0)));
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state) {
        table->seek(randomCode());
        benchmark::DoNotOptimize(table->record());
    }
}

void PlainSeekRecord(benchmark::State& state)
{
    Plain plain(int(state.range(0)));
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state)
        plain.exec("seek", {randomCode().toUtf8()});
}

void EngineSkip(benchmark::State& state)
{
    auto table = engine(int(state.range(0)));
    table->goTop();
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state) {
        table->skip(1);
        if (table->eof())
            table->goTop();
        benchmark::DoNotOptimize(table->record());
    }
}

// The same with control back to the event loop between skips, as a screen
// moving one row a key press: nothing read in an earlier turn is taken, so
// every skip goes to the server.
void EngineSkipEachTurn(benchmark::State& state)
{
    auto table = engine(int(state.range(0)));
    table->goTop();
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state) {
        QCoreApplication::processEvents();
        table->skip(1);
        if (table->eof())
            table->goTop();
        benchmark::DoNotOptimize(table->record());
    }
}

void PlainSkip(benchmark::State& state)
{
    Plain plain(int(state.range(0)));
    plain.exec("seek", {QByteArray("")});
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state) {
        if (plain.exec("next", {plain.lastCode_, plain.lastRecno_}) == 0)
            plain.exec("seek", {QByteArray("")});
    }
}

void EngineBulkRead(benchmark::State& state)
{
    auto table = engine(int(state.range(0)));
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(table->rows(QStringLiteral("BYCODE"), QString(), bulk));
}

void PlainBulkRead(benchmark::State& state)
{
    Plain plain(int(state.range(0)));
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state)
        plain.exec("bulk", {QByteArray::number(bulk)});
}

void EngineAppend(benchmark::State& state)
{
    auto table = engine(int(state.range(0)));
    Record record = table->blankRecord();
    record.set(QStringLiteral("CODE"), QStringLiteral("NEW"));
    record.set(QStringLiteral("NAME"), QStringLiteral("Appended"));
    record.set(QStringLiteral("MILES"), 12);
    record.set(QStringLiteral("SEEN"), QDate(2024, 5, 1));
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state)
        table->append(record);
}

void PlainAppend(benchmark::State& state)
{
    Plain plain(int(state.range(0)));
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state)
        plain.exec("insert", {QByteArray("NEW").leftJustified(10, ' '), QByteArray("Appended").leftJustified(30, ' '),
                              QByteArray("12"), QByteArray("2024-05-01")});
}

// Opening a table: connecting, its lock, its structure and first record.
void EngineOpen(benchmark::State& state)
{
    RoundTrips trips(state, *run().proxy, state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine(int(state.range(0))));
}

}  // namespace

BENCHMARK(EngineSeekRecord)->Arg(0)->Arg(1);
BENCHMARK(PlainSeekRecord)->Arg(0)->Arg(1);
BENCHMARK(EngineSkip)->Arg(0)->Arg(1);
BENCHMARK(EngineSkipEachTurn)->Arg(0)->Arg(1);
BENCHMARK(PlainSkip)->Arg(0)->Arg(1);
BENCHMARK(EngineBulkRead)->Arg(0)->Arg(1);
BENCHMARK(PlainBulkRead)->Arg(0)->Arg(1);
BENCHMARK(EngineAppend)->Arg(0)->Arg(1);
BENCHMARK(PlainAppend)->Arg(0)->Arg(1);
BENCHMARK(EngineOpen)->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
    // The engine keeps what it read for the rest of a turn of the event
    // loop only under an application object, as in the program.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    run();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run().server->stop();
    return 0;
}
