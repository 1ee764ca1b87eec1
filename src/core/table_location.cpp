#include "table_location.h"

#include "paths.h"
#include "server_uri.h"

namespace velmora {

TableLocation TableLocation::folder(const QString& path)
{
    TableLocation location;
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
    if (!isServerUri(text))
        return folder(text);
    const ServerUri uri = parseServerUri(text);
    return server(uri.connection, uri.schema);
}

QString TableLocation::toString() const
{
    if (kind_ == Kind::Folder)
        return folder_;
    return serverUriText(connection_, schema_);
}

}  // namespace velmora
