#pragma once

#include <QString>

namespace velmora {

// A register on a PostgreSQL server is written as a connection URI in
// libpq's form with one parameter of the program's own, the schema holding
// the register's tables:
//
//     postgresql://fleet@db.example.com/velmora?sslmode=require&schema=depot2
//
// (also postgres://). libpq refuses parameters it does not know, so the
// schema is taken out and the rest is what libpq is given; every other
// parameter is libpq's. A password is never written in it: libpq's own
// files hold it (~/.pgpass, PGPASSFILE, a service file).
struct ServerUri {
    QString connection;  // for libpq: the URI without the schema
    QString schema;  // percent-decoded
    QString problem;  // why the text names no register on a server; empty when it does
    bool password = false;  // the problem is a password in the text
};

// Whether text is written as a server URI (it begins postgresql:// or
// postgres://, in any letter case) rather than as a folder.
bool isServerUri(const QString& text);

// Reads a text for which isServerUri() holds.
ServerUri parseServerUri(const QString& text);

// The text naming a schema on the server of connection, as parseServerUri
// reads it back.
QString serverUriText(const QString& connection, const QString& schema);

}  // namespace velmora
