#pragma once

#include <QByteArray>
#include <QString>

#include "version_document.h"

namespace velmora {

// What the version document means for the running program.
enum class UpdateVerdict {
    NoInformation,  // no product named
    WrongProduct,  // a product whose name does not begin with the program's own
    UpToDate,  // the published version is not newer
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

// The version document is a few lines; a longer reply is not read.
constexpr qint64 versionDocumentLimit = 4096;
// Far above any real update archive; the download stops past it when the
// document does not give the archive's size.
constexpr qint64 archiveSizeCap = qint64(256) << 20;

// How large the archive may be: the size the document gives (which must be
// a number of bytes up to the cap), or else the cap. A refusal says why
// nothing is to be downloaded.
struct ArchiveLimit {
    qint64 bytes = 0;
    bool stated = false;
    QString refusal;
};
ArchiveLimit archiveLimit(const VersionDocument& document);
// What to tell the user when the download grew past its limit.
QString tooLargeRefusal(const ArchiveLimit& limit);

// Whether the archive received is the one the document describes: of the
// size it gives, when it gives one, and with the SHA-256 digest it gives
// (hex, letter case and surrounding blanks ignored). `sha256` is the
// digest's bytes. A document without a digest describes no archive.
enum class ArchiveCheck { Matches, NoDigest, Differs, SizeDiffers };
ArchiveCheck checkArchive(const QByteArray& sha256, qint64 size, const VersionDocument& document);

}  // namespace velmora
