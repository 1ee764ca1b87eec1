/*
 * Sorts a typed path into empty, folder, server or invalid, and words the messages for paths that
 * cannot be used. parseRegisterLocation() trims the text and runs its checks in order, the first
 * match deciding; the other functions work on its result or call it themselves. A Folder result
 * says nothing of whether the folder exists.
 */
#include "register_location.h"

#include <QDir>
#include <QRegularExpression>

#include "paths.h"
#include "program_variables.h"
#include "server_uri.h"
#include "ui.h"

namespace velmora {

namespace {

bool startsWithDrive(const QString& path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return drive.match(path).hasMatch();
}

RegisterLocation located(RegisterLocation::Kind kind, const QString& typed)
{
    RegisterLocation location;
    location.kind = kind;
    location.typed = typed;
    return location;
}

RegisterLocation invalid(const QString& typed, const QString& reason)
{
    RegisterLocation location = located(RegisterLocation::Kind::Invalid, typed);
    location.reason = reason;
    return location;
}

RegisterLocation onServer(const QString& typed)
{
    const ServerUri uri = parseServerUri(typed);
    if (!uri.problem.isEmpty()) {
        RegisterLocation refused = invalid(typed, uri.problem);
        // A refused URI keeps the server flag though its kind is Invalid, so locationRefusal()
        // words it as a server address; the password flag makes that message leave out the typed
        // text.
        refused.server = true;
        refused.password = uri.password;
        return refused;
    }
    RegisterLocation location = located(RegisterLocation::Kind::Server, typed);
    location.connection = uri.connection;
    location.schema = uri.schema;
    location.server = true;
    return location;
}

}  // namespace

TableLocation RegisterLocation::tables() const
{
    if (isFolder())
        return TableLocation::folder(folder);
    if (isServer())
        return TableLocation::server(connection, schema);
    return {};
}

RegisterLocation parseRegisterLocation(const QString& path)
{
    const QString typed = path.trimmed();
    if (typed.isEmpty())
        return {};
    // Tested ahead of the folder rules, as a server URI does not start with '/' and would be
    // refused as no full path.
    if (isServerUri(typed))
        return onServer(typed);
    // Comes before the backslash test so that "E:\BACKUP\" is refused for its drive, "E:" from
    // left(2). It also catches "C:/DATA", which holds no backslash.
    if (startsWithDrive(typed))
        return invalid(typed, QStringLiteral("It names a Windows drive (") + typed.left(2) + QStringLiteral(")."));
    if (typed.contains(u'\\'))
        return invalid(typed, QStringLiteral("It holds a backslash (\\), which is no folder separator here."));
    if (!typed.startsWith(u'/'))
        return invalid(typed, QStringLiteral("It is not a full path."));
    RegisterLocation location = located(RegisterLocation::Kind::Folder, typed);
    // cleanPath() drops a trailing '/', so one is put back: "/home/fleet/AB12/../CD34" becomes
    // "/home/fleet/CD34/".
    location.folder = withTrailingSeparator(QDir::cleanPath(typed));
    return location;
}

bool sameRegisterPlace(const RegisterLocation& a, const RegisterLocation& b)
{
    if (a.isFolder() && b.isFolder())
        return a.folder == b.folder;
    // Connections are compared as text, so strings that differ only in spelling count as different
    // places.
    return a.isServer() && b.isServer() && a.connection == b.connection && a.schema == b.schema;
}

// Gives the text back as it came, not the cleaned folder.
QString linuxFolderOrEmpty(const QString& text) { return parseRegisterLocation(text).isFolder() ? text : QString(); }

QString locationRefusal(const RegisterLocation& location)
{
    const QString crlf = pv().crlf;
    // Tests the flag, not isServer(), which is false for a refused URI.
    if (location.server) {
        const QString named = location.password ? QString() : u' ' + location.typed;
        return QStringLiteral("The Data Path") + named + QStringLiteral(" names no register on a server.") + crlf +
               location.reason + crlf + crlf +
               QStringLiteral("A register on a server is written as its server's address and its schema, for "
                              "example postgresql://fleet@db.example.com/velmora?schema=depot2");
    }
    return QStringLiteral("The Data Path ") + location.typed + QStringLiteral(" names no folder on this system.") +
           crlf + location.reason + crlf + crlf +
           QStringLiteral("A full path starting with / is needed, for example /home/fleet/VELDATA/AB12/");
}

QString serverUnreachable(const RegisterLocation& location, const QString& reason)
{
    const QString crlf = pv().crlf;
    return QStringLiteral("The server of the Data Path ") + location.typed + QStringLiteral(" cannot be reached.") +
           crlf + reason + crlf + crlf + QStringLiteral("Nothing has been made or changed.");
}

bool refuseOnServerRegister(const QString& text, const QString& title)
{
    // The starting value "MULTIPLE" parses as Invalid, being no full path, so it gives false.
    if (!parseRegisterLocation(pv().datalocation).isServer())
        return false;
    ui().message(text, title, Buttons::Ok, Icon::Information);
    return true;
}

}  // namespace velmora
