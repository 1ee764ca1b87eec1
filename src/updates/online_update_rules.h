#pragma once

#include <QByteArray>
#include <QString>

#include "version_document.h"

namespace velmora {

// What the version document means for the running program.
enum class UpdateVerdict {
    NoInformation,  // no product named
    WrongProduct,   // a product whose name does not begin with the program's own
    UpToDate,       // the published version is not newer
    Available,
};

// The published version followed by its sub-version sorts after the
// running `version` (blanks removed) followed by `subver`, comparing
// character codes; the product name must begin with `systemname`, letter
// case counting.
UpdateVerdict updateVerdict(const VersionDocument& document);

// The archive's file name on the server: the program's name, the published
// version without its full stops, the sub-version, ".zip"
// ("Velmora102A.zip" for 1.02 and A).
QString updateArchiveName(const VersionDocument& document);

// Whether the archive is the one the document describes: its SHA-256
// digest equals the document's (hex, letter case and surrounding blanks
// ignored). A document without a digest describes no archive.
enum class ArchiveCheck { Matches, NoDigest, Differs };
ArchiveCheck checkArchive(const QByteArray& archive, const VersionDocument& document);

}  // namespace velmora
