#include "online_update_rules.h"

#include <QCryptographicHash>

#include "program_variables.h"

namespace velmora {

namespace {

QString withoutBlanks(QString text) { return text.remove(u' '); }

}  // namespace

UpdateVerdict updateVerdict(const VersionDocument& document)
{
    if (document.product.isEmpty())
        return UpdateVerdict::NoInformation;
    if (!document.product.startsWith(pv().systemname, Qt::CaseSensitive))
        return UpdateVerdict::WrongProduct;
    const QString published = document.version + document.subver;
    const QString running = withoutBlanks(pv().version) + pv().subver;
    return QString::compare(published, running, Qt::CaseSensitive) > 0 ? UpdateVerdict::Available
                                                                        : UpdateVerdict::UpToDate;
}

QString updateArchiveName(const VersionDocument& document)
{
    return pv().systemname + QString(document.version).remove(u'.') + document.subver + QStringLiteral(".zip");
}

ArchiveCheck checkArchive(const QByteArray& archive, const VersionDocument& document)
{
    const QString expected = document.sha256.trimmed();
    if (expected.isEmpty())
        return ArchiveCheck::NoDigest;
    const QString actual =
        QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    return actual.compare(expected, Qt::CaseInsensitive) == 0 ? ArchiveCheck::Matches : ArchiveCheck::Differs;
}

}  // namespace velmora
