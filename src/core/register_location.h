#pragma once

#include <QString>

#include "table_location.h"

namespace velmora {

// Where a register lives. This is the one place that decides it, for every
// register path a user types or a catalogue row holds (the Data Path): a
// folder given as a full Linux path, or a register on a PostgreSQL server
// given as a connection URI with its schema (server_uri.h). A path written
// the Windows way (a drive letter, a backslash) or one not starting with '/'
// names no folder here; it is refused, never read relative to the current
// folder. A server URI that cannot be used (no schema, a password, a text
// libpq cannot read) is refused too, saying why.
struct RegisterLocation {
    enum class Kind { Empty, Folder, Server, Invalid };

    Kind kind = Kind::Empty;
    QString typed;  // the path as given, blanks around it removed
    QString folder;  // Folder: "." and ".." resolved, ending in '/'
    QString connection;  // Server: what libpq is given, the URI without its schema
    QString schema;  // Server: the schema holding the register's tables
    QString reason;  // Invalid: why the path names no register
    bool server = false;  // written as a server URI, usable or not
    bool password = false;  // Invalid: the reason is a password in the text

    bool isFolder() const { return kind == Kind::Folder; }
    bool isServer() const { return kind == Kind::Server; }
    bool isInvalid() const { return kind == Kind::Invalid; }
    // Where the register keeps its tables: its folder or its schema on the
    // server; no location when empty or invalid.
    TableLocation tables() const;
    // The Data Path the register is listed and kept under: its folder, or
    // the server URI as typed.
    QString dataPath() const { return isServer() ? typed : folder; }
};

RegisterLocation parseRegisterLocation(const QString& path);

// Whether two locations name the same register: the same folder, or the
// same connection and schema; never for empty or invalid ones.
bool sameRegisterPlace(const RegisterLocation& a, const RegisterLocation& b);

// A folder setting (the back-up folder, say) by the same rule: text when it
// names a folder here, else empty, so that a value written the Windows way
// ("A:\", "E:\BACKUP\") is never read relative to the current folder.
QString linuxFolderOrEmpty(const QString& text);

// The message refusing an invalid location: the path (unless it holds a
// password), why it names no register, and the form that is needed.
QString locationRefusal(const RegisterLocation& location);

// The message for a register whose server cannot be reached: the Data Path,
// the reason (which names the server and why: refused, timed out, unknown
// host), and that nothing was made.
QString serverUnreachable(const RegisterLocation& location, const QString& reason);

// For an operation that works on a register's folder: when the open
// register (`datalocation`) is on a server, shows text (OK, information,
// titled as given) saying so, and returns true.
bool refuseOnServerRegister(const QString& text, const QString& title);

}  // namespace velmora
