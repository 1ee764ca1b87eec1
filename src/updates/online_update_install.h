#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "update_download.h"
#include "version_document.h"

namespace velmora {

// The console script that unpacks a downloaded update: "extractIT.BAT" in
// the program folder.
QString extractScriptPath();
// Its lines: unpack archive into folder with the zip program.
QStringList extractScriptLines(const QString& archive, const QString& folder);

// "Velmora.zip" in `tempdir`: where the update archive is downloaded to.
QString updateArchivePath();
// What the user is told when it cannot be written there.
QString cannotWriteArchive();

// Installs a downloaded update archive. It must be of the size and carry
// the SHA-256 digest the document gives; then it is put in place as
// "Velmora.zip" in `tempdir`,
// unpacked there by the zip program, and its "Velmora.exe" is copied to
// `updatelocation` (or, with no location, `updatelocation` becomes the
// marker "TEMPDIR"); the INI file is rewritten and the program hands over
// to the updater, which ends it. Otherwise nothing is handed over and the
// problem to tell the user comes back (empty when the user has been told
// already).
QString installUpdate(ArchiveDownload& download, const VersionDocument& document);

}  // namespace velmora
