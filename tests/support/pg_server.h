#pragma once

// A PostgreSQL server for the tests: Debian's server programs, initdb in a
// new folder under /tmp (owned by the postgres user when the tests run as
// root, which initdb refuses to be), the socket in that folder and no TCP
// listener. A ctest fixture starts one for the whole run (pg_test_server
// start/stop, sharing its folder through a state file in the build tree);
// a test program run by itself starts its own, stopped when it ends.

#include <QString>

#include <memory>

namespace velmora::test {

class PgServer {
public:
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Starts a server in a new folder; null, with why, when it cannot.
    static std::unique_ptr<PgServer> start(QString* why);
    // The server the state file names, when it answers; owned, it is
    // stopped with this object.
    static std::unique_ptr<PgServer> attach(const QString& stateFile, bool owned = false);
    // The fixture's server, else one of this process's own.
    static PgServer& shared();

    void writeState(const QString& stateFile) const;
    // Stops the server and removes its folder (a server attached to is
    // left running).
    void stop();

    // The folder holding the server's data and its socket, and the user.
    const QString& folder() const { return folder_; }
    const QString& user() const { return user_; }
    // Connection parameters for a database of the server.
    QString conninfo(const QString& database = QStringLiteral("postgres")) const;
    // A database in LATIN1, for the refusal of servers not in UTF8.
    static QString latin1Database() { return QStringLiteral("velmora_latin1"); }
    // A database in UTF8 whose own collation orders texts by the rules of a
    // language (ICU's en-US: "a" before "B", "e" beside "\u00e9"), for the
    // byte order that tables keep whatever the database's collation.
    static QString languageOrderDatabase() { return QStringLiteral("velmora_en_us"); }
    // Runs statements as the server's superuser; throws TableError.
    void exec(const QString& sql, const QString& database = QStringLiteral("postgres")) const;

private:
    PgServer(QString folder, QString user, bool owned);
    QString folder_;
    QString user_;
    bool owned_;
};

// A schema of its own for one test, dropped again with everything in it.
class PgSchema {
public:
    PgSchema();
    ~PgSchema();
    const QString& name() const { return name_; }

private:
    QString name_;
};

}  // namespace velmora::test
