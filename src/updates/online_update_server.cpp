/*
 * Builds the addresses for the version document and the archive from a server address in the
 * settings file, or a built-in default.
 */
#include "online_update_server.h"

#include <QSettings>

#include "online_update_rules.h"
#include "program_places.h"
#include "program_variables.h"
#include "table_files.h"

namespace velmora {

QString updateSettingsPath() { return findFileIgnoringCase(updateSettingsFilePath()); }

QString defaultUpdateServer() { return QStringLiteral("https://updates.velmora.co.uk"); }

QString updateServerAddress()
{
    const QSettings settings(updateSettingsPath(), QSettings::IniFormat);
    QString server = settings.value(QStringLiteral("server")).toString().trimmed();
    // Callers add their own slash, so trailing ones are dropped; a value of nothing but slashes
    // ends up empty and selects the default.
    while (server.endsWith(u'/'))
        server.chop(1);
    return server.isEmpty() ? defaultUpdateServer() : server;
}

QUrl versionDocumentUrl()
{
    return QUrl(updateServerAddress() + u'/' + pv().systemname + QStringLiteral("Latest.html"));
}

QUrl updateArchiveUrl(const VersionDocument& document)
{
    // Encoded as a single path segment: a slash in the published version becomes "%2F" and cannot
    // lead to another folder.
    const QByteArray name = QUrl::toPercentEncoding(updateArchiveName(document));
    return QUrl(updateServerAddress() + QStringLiteral("/shdata/") + QString::fromLatin1(name));
}

}  // namespace velmora
