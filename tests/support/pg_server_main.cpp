// Starts or stops the PostgreSQL server the tests of one run share:
//   pg_test_server start <state file>   (the server's folder goes in the file)
//   pg_test_server stop <state file>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "pg_server.h"

using velmora::test::PgServer;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: pg_test_server start|stop <state file>\n");
        return 2;
    }
    const QString& stateFile = arguments[2];
    if (arguments[1] == QLatin1String("start")) {
        QString why;
        auto server = PgServer::start(&why);
        if (!server) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        server->writeState(stateFile);
        server.release();  // left running for the tests
        return 0;
    }
    // Stopped as its owner would stop it: the state file names its folder.
    if (auto server = PgServer::attach(stateFile, true))
        server->stop();
    QFile::remove(stateFile);
    return 0;
}
