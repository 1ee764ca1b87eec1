#include "register_location.h"

#include <QDir>
#include <QRegularExpression>

#include "paths.h"
#include "program_variables.h"

namespace velmora {

namespace {

bool startsWithDrive(const QString& path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return drive.match(path).hasMatch();
}

RegisterLocation invalid(const QString& typed, const QString& reason)
{
    return {RegisterLocation::Kind::Invalid, typed, QString(), reason};
}

}  // namespace

RegisterLocation parseRegisterLocation(const QString& path)
{
    const QString typed = path.trimmed();
    if (typed.isEmpty())
        return {};
    if (startsWithDrive(typed))
        return invalid(typed, QStringLiteral("It names a Windows drive (") + typed.left(2) + QStringLiteral(")."));
    if (typed.contains(u'\\'))
        return invalid(typed, QStringLiteral("It holds a backslash (\\), which is no folder separator here."));
    if (!typed.startsWith(u'/'))
        return invalid(typed, QStringLiteral("It is not a full path."));
    return {RegisterLocation::Kind::Folder, typed, withTrailingSeparator(QDir::cleanPath(typed)), QString()};
}

QString linuxFolderOrEmpty(const QString& text) { return parseRegisterLocation(text).isFolder() ? text : QString(); }

QString locationRefusal(const RegisterLocation& location)
{
    const QString crlf = pv().crlf;
    return QStringLiteral("The Data Path ") + location.typed + QStringLiteral(" names no folder on this system.") +
           crlf + location.reason + crlf + crlf +
           QStringLiteral("A full path starting with / is needed, for example /home/fleet/VELDATA/AB12/");
}

}  // namespace velmora
