/*
 * Provides the tests with a PostgreSQL server of their own and with schema names that do not
 * collide. A server is either started in a new temporary folder or attached to through a state
 * file holding its folder and user; shared() tries attaching first and keeps the result for the
 * whole process. An owning object stops its server and deletes the folder when destroyed. SQL goes
 * over a Unix socket in that same folder.
 */
#include "pg_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <atomic>

#include "pg_sql.h"
#include "table.h"

namespace velmora::test {

namespace {

// Looks in the fixed folders first, taking 15 before 16, and accepts one only if it contains
// initdb. Otherwise pg_config is asked; if that cannot run, the result is empty and the later
// initdb call reports the failure.
QString serverPrograms()
{
    for (const char* folder : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin"}) {
        if (QFile::exists(QString::fromLatin1(folder) + QStringLiteral("/initdb")))
            return QString::fromLatin1(folder);
    }
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    config.waitForFinished(30000);
    return QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
}

// Runs a server program as the server's owner: postgres under root.
bool runAsOwner(const QString& program, const QStringList& arguments, QString* why)
{
    QProcess process;
    // The "--" ends runuser's own options, so that switches such as -D reach the server program.
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                          arguments);
    else
        process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so that case is
    // reported here too, along with a timeout after two minutes, a crash and a nonzero exit code.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError()) +
               QString::fromLocal8Bit(process.readAllStandardOutput());
        return false;
    }
    return true;
}

}  // namespace

PgServer::PgServer(QString folder, QString user, bool owned)
    : folder_(std::move(folder)), user_(std::move(user)), owned_(owned)
{
}

PgServer::~PgServer() { stop(); }

// Returns null with the reason in why when a step fails. The steps build on each other: folder,
// owner, initdb, pg_ctl start, then the two extra databases.
std::unique_ptr<PgServer> PgServer::start(QString* why)
{
    const QString bin = serverPrograms();
    QTemporaryDir dir(QStringLiteral("/tmp/velmora-pg-XXXXXX"));
    if (!dir.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return nullptr;
    }
    // The server goes on using the folder after this local object is gone; removing it is left to
    // stop().
    dir.setAutoRemove(false);
    const QString folder = dir.path();
    QString user = qEnvironmentVariable("USER");
    if (::geteuid() == 0) {
        // initdb will not run as root: the folder is the postgres user's.
        const passwd* owner = ::getpwnam("postgres");
        if (!owner || ::chown(folder.toLocal8Bit().constData(), owner->pw_uid, owner->pw_gid) != 0) {
            *why = QStringLiteral("no postgres user to own ") + folder;
            return nullptr;
        }
        user = QStringLiteral("postgres");
    } else if (const passwd* self = ::getpwuid(::geteuid())) {
        user = QString::fromLocal8Bit(self->pw_name);
    }
    // Created before initdb runs, so that each early return below destroys it and thereby stops
    // whatever was started and removes the folder.
    std::unique_ptr<PgServer> server(new PgServer(folder, user, true));
    const QString data = folder + QStringLiteral("/data");
    if (!runAsOwner(bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-A"), QStringLiteral("trust"),
                     QStringLiteral("-N")},
                    why))
        return nullptr;
    // The empty listen_addresses turns TCP off, leaving the socket in the server's folder as the
    // way in, so no port can clash. With fsync off a system crash could corrupt the data, which is
    // acceptable for data thrown away after the run.
    const QString options =
        QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off -c shared_buffers=16MB -c max_connections=200")
            .arg(folder);
    // With -w, pg_ctl returns once the server accepts connections or 120 seconds have passed, so
    // the SQL below can connect at once.
    if (!runAsOwner(bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"), folder + QStringLiteral("/server.log"),
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-o"), options,
                     QStringLiteral("start")},
                    why))
        return nullptr;
    try {
        // A database may differ in encoding and locale from its template only when that is
        // template0.
        server->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' "
                                    "LC_CTYPE 'C'")
                         .arg(latin1Database()));
        server->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8' "
                                    "LOCALE_PROVIDER icu ICU_LOCALE 'en-US'")
                         .arg(languageOrderDatabase()));
    } catch (const TableError& error) {
        *why = error.reason();
        return nullptr;
    }
    return server;
}

// Returns null if the file cannot be read, has fewer than two lines, or names a server that does
// not answer a query.
std::unique_ptr<PgServer> PgServer::attach(const QString& stateFile, bool owned)
{
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.size() < 2)
        return nullptr;
    std::unique_ptr<PgServer> server(new PgServer(lines[0], lines[1], owned));
    try {
        server->exec(QStringLiteral("SELECT 1"));
    } catch (const TableError&) {
        // Ownership is given up before the object is destroyed, so stop() neither calls pg_ctl nor
        // deletes the folder.
        server->owned_ = false;
        return nullptr;  // a server of an earlier run, gone since
    }
    return server;
}

// The static is initialised once, on the first call, and later calls get the same server. If
// neither attaching nor starting works, qFatal ends the process, so callers never see a null
// server.
PgServer& PgServer::shared()
{
    static std::unique_ptr<PgServer> server = [] {
        if (auto fixture = attach(QStringLiteral(VELMORA_PG_STATE_FILE)))
            return fixture;
        QString why;
        auto own = start(&why);
        if (!own)
            qFatal("No PostgreSQL server for the tests: %s", qPrintable(why));
        return own;
    }();
    return *server;
}

void PgServer::writeState(const QString& stateFile) const
{
    QFile file(stateFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((folder_ + u'\n' + user_ + u'\n').toUtf8());
}

// Does nothing for a server that is not owned. Immediate mode skips the clean shutdown, since the
// data is deleted right after, and clearing the folder name makes a second call harmless.
void PgServer::stop()
{
    if (!owned_ || folder_.isEmpty())
        return;
    QString why;
    runAsOwner(serverPrograms() + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), folder_ + QStringLiteral("/data"), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
               &why);
    QDir(folder_).removeRecursively();
    folder_.clear();
}

QString PgServer::conninfo(const QString& database) const
{
    // As a register names its server: a URI, the socket folder as its host.
    return QStringLiteral("postgresql:///%3?host=%1&user=%2").arg(folder_, user_, database);
}

void PgServer::exec(const QString& sql, const QString& database) const
{
    // Each call opens a connection of its own, so session settings do not carry over to the next.
    pg_sql::Connection(conninfo(database), QStringLiteral("server")).exec(sql);
}

// Only reserves a name and does not create the schema. Process id and counter keep names apart
// between processes and within one: process 4120 gets test_4120_1, then test_4120_2. The drop
// clears what an earlier process with the same id may have left on a server that outlived it.
PgSchema::PgSchema()
{
    static std::atomic<int> made{0};
    name_ = QStringLiteral("test_%1_%2").arg(::getpid()).arg(++made);
    PgServer::shared().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(name_));
}

PgSchema::~PgSchema()
{
    // An exception leaving a destructor would end the test program, so a failed drop is ignored.
    try {
        PgServer::shared().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(name_));
    } catch (const TableError&) {
    }
}

}  // namespace velmora::test
