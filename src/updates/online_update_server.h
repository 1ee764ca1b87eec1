#pragma once

#include <QString>
#include <QUrl>

#include "version_document.h"

namespace velmora {

// The update server's address is a setting: the key "server" of the
// settings file "VelmoraUpdate.conf" in the program folder (INI form, for
// example the line server=https://updates.example.com). Without the file or
// the key the maker's server is used.
QString updateSettingsPath();
QString defaultUpdateServer();  // "https://updates.velmora.co.uk"
QString updateServerAddress();  // without a trailing '/'

// "/VelmoraLatest.html" on the server.
QUrl versionDocumentUrl();
// "/shdata/" and the archive's name on the server; the name stays one path
// part whatever the document's values hold.
QUrl updateArchiveUrl(const VersionDocument& document);

}  // namespace velmora
