/*
 * Makes locations from their parts or from text and writes them back as text. fromString()
 * recognises a server by its URI scheme, letter case ignored.
 */
#include "table_location.h"

#include "paths.h"

namespace velmora {

TableLocation TableLocation::folder(const QString& path)
{
    TableLocation location;
    // Stays empty for an empty path, so that isEmpty() is true for it.
    location.folder_ = path.isEmpty() ? QString() : withTrailingSeparator(path);
    return location;
}

TableLocation TableLocation::server(const QString& connection, const QString& schema)
{
    TableLocation location;
    location.kind_ = Kind::Server;
    location.connection_ = connection;
    location.schema_ = schema;
    return location;
}

TableLocation TableLocation::fromString(const QString& text)
{
    const bool uri = text.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
                     text.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
    if (!uri)
        return folder(text);
    // The last '#' divides, so an earlier one stays in the connection.
    const qsizetype mark = text.lastIndexOf(u'#');
    if (mark < 0)
        return server(text, QString());
    return server(text.left(mark), text.mid(mark + 1));
}

QString TableLocation::toString() const
{
    if (kind_ == Kind::Folder)
        return folder_;
    return connection_ + u'#' + schema_;
}

}  // namespace velmora
