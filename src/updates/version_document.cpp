#include "version_document.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora {

namespace {

constexpr int keyLength = 8;
constexpr int valueStart = 9;
constexpr int valueLength = 255;

}  // namespace

VersionDocument readVersionDocument(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    VersionDocument document;
    const struct {
        QString key;
        QString VersionDocument::*value;
    } keys[] = {
        {QStringLiteral("PRODUCT:"), &VersionDocument::product},
        {QStringLiteral("VERSION:"), &VersionDocument::version},
        {QStringLiteral("SUBVER :"), &VersionDocument::subver},
        {QStringLiteral("SHA-256:"), &VersionDocument::sha256},
        {QStringLiteral("ZIPSIZE:"), &VersionDocument::size},
    };
    for (const QString& line : text.split(lineEnd)) {
        const QString key = line.left(keyLength);
        for (const auto& k : keys) {
            if (key.compare(k.key, Qt::CaseInsensitive) == 0)
                document.*k.value = line.mid(valueStart, valueLength);
        }
    }
    return document;
}

}  // namespace velmora
