/*
 * Makes the decisions of an online update from the parsed version document and the program
 * variables, without touching network, files or screen. updateVerdict decides whether to offer the
 * update, archiveLimit bounds the download beforehand, and checkArchive judges what arrived, using
 * archiveLimit again so that both steps read the stated size alike. Refusals come back as values
 * or texts for the caller to show.
 */
#include "online_update_rules.h"

#include <QRegularExpression>

#include "program_variables.h"

namespace velmora {

namespace {

QString withoutBlanks(QString text) { return text.remove(u' '); }

}  // namespace

UpdateVerdict updateVerdict(const VersionDocument& document)
{
    // Tested first, because an empty name would otherwise be reported as a wrong product.
    if (document.product.isEmpty())
        return UpdateVerdict::NoInformation;
    if (!document.product.startsWith(pv().systemname, Qt::CaseSensitive))
        return UpdateVerdict::WrongProduct;
    const QString published = document.version + document.subver;
    const QString running = withoutBlanks(pv().version) + pv().subver;
    // A plain text comparison: "1.02B" sorts after "1.02A" and is offered, while an equal text
    // counts as up to date.
    return QString::compare(published, running, Qt::CaseSensitive) > 0 ? UpdateVerdict::Available
                                                                       : UpdateVerdict::UpToDate;
}

QString updateArchiveName(const VersionDocument& document)
{
    // The version is copied first because remove() changes the string it is called on.
    return pv().systemname + QString(document.version).remove(u'.') + document.subver + QStringLiteral(".zip");
}

ArchiveLimit archiveLimit(const VersionDocument& document)
{
    const QString given = document.size.trimmed();
    if (given.isEmpty())
        return {archiveSizeCap, false, {}};
    // Eighteen digits at most always fit in a qint64, so the conversion below cannot overflow;
    // signs, separators and units are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(given).hasMatch())
        return {0, true,
                QStringLiteral("The update was not downloaded: the update information gives its size as \"%1\", "
                               "which is not a number of bytes.")
                    .arg(given)};
    const qint64 bytes = given.toLongLong();
    // The cap itself, 268435456 bytes, is still accepted; one byte more is refused.
    if (bytes > archiveSizeCap)
        return {0, true,
                QStringLiteral("The update was not downloaded: the update information gives its size as %1 bytes, "
                               "more than any update of Velmora (at most %2 MB).")
                    .arg(bytes)
                    .arg(archiveSizeCap >> 20)};
    return {bytes, true, {}};
}

QString tooLargeRefusal(const ArchiveLimit& limit)
{
    if (limit.stated)
        return QStringLiteral("The update was not installed: the download grew past the %1 bytes the update "
                              "information gives, so it was stopped; it may be damaged or tampered with.")
            .arg(limit.bytes);
    return QStringLiteral("The update was not installed: the download grew past %1 MB, more than any update of "
                          "Velmora, so it was stopped.")
        .arg(limit.bytes >> 20);
}

ArchiveCheck checkArchive(const QByteArray& sha256, qint64 size, const VersionDocument& document)
{
    const QString expected = document.sha256.trimmed();
    // A missing digest is reported ahead of a wrong size.
    if (expected.isEmpty())
        return ArchiveCheck::NoDigest;
    const ArchiveLimit limit = archiveLimit(document);
    // A size that archiveLimit refused comes back as stated with 0 bytes, so an archive with any
    // content fails here too.
    if (limit.stated && size != limit.bytes)
        return ArchiveCheck::SizeDiffers;
    const QString actual = QString::fromLatin1(sha256.toHex());
    return actual.compare(expected, Qt::CaseInsensitive) == 0 ? ArchiveCheck::Matches : ArchiveCheck::Differs;
}

}  // namespace velmora
