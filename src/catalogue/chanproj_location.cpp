#include "chanproj_location.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include <fcntl.h>

#include "catalogue.h"
#include "paths.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// rename(2) refuses neither "a/" nor "a", but a trailing separator on the
// target of a folder that does not exist yet is best left off.
QByteArray nativeFolder(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return QFile::encodeName(path);
}

}  // namespace

bool folderFollowsNumber(const QString& folder, const QString& oldNumber, const QString& newNumber)
{
    const QString oldText = trimRight(oldNumber);
    const QString newText = trimRight(newNumber);
    if (oldText.isEmpty() || newText.isEmpty())
        return false;
    return folder.contains(oldText, Qt::CaseSensitive) && !folder.contains(newText, Qt::CaseInsensitive);
}

QString folderForNumber(const QString& folder, const QString& oldNumber, const QString& newNumber)
{
    QString renamed = folder;
    return renamed.replace(trimRight(oldNumber), trimRight(newNumber), Qt::CaseSensitive);
}

bool renameFolderOnDisk(const QString& from, const QString& to)
{
    const QByteArray source = nativeFolder(from);
    const QByteArray target = nativeFolder(to);
    // Plain rename(2) would put an empty folder of the new name out of the
    // way; RENAME_NOREPLACE refuses instead.
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE (some network shares).
    if (QFileInfo::exists(QFile::decodeName(target)))
        return false;
    return std::rename(source.constData(), target.constData()) == 0;
}

namespace {

// Rewrites, in one transaction of the catalogue held alone, the PATH of each
// row for which newPath gives a new one; false when the catalogue could not
// be had.
bool rewriteCataloguePaths(const std::function<std::optional<QString>(const QString& path)>& newPath)
{
    const auto database = openCatalogueDatabase();
    if (!database)
        return false;
    const auto table = openCatalogueTableExclusively();
    if (!table)
        return false;
    table->inTransaction([&] {
        for (const Record& row : table->rows()) {
            const std::optional<QString> path = newPath(trimRight(row.text(kCataloguePath)));
            if (path && table->goRecord(row.recno()))
                table->replace(kCataloguePath, *path);
        }
    });
    return true;
}

bool samePlace(const RegisterLocation& a, const RegisterLocation& b)
{
    if (a.isFolder() && b.isFolder())
        return a.folder == b.folder;
    return a.isServer() && b.isServer() && a.connection == b.connection && a.schema == b.schema;
}

}  // namespace

bool pointCatalogueAtFolder(const QString& oldFolder, const QString& newFolder)
{
    const QString from = withTrailingSeparator(oldFolder);
    const QString to = withTrailingSeparator(newFolder);
    return rewriteCataloguePaths([&](const QString& path) -> std::optional<QString> {
        // A path stored without its final separator names the folder too.
        if (path.isEmpty() || !withTrailingSeparator(path).startsWith(from))
            return std::nullopt;
        return to + path.mid(from.size());
    });
}

bool pointCatalogueAtLocation(const RegisterLocation& from, const QString& to)
{
    return rewriteCataloguePaths([&](const QString& path) -> std::optional<QString> {
        if (!samePlace(parseRegisterLocation(path), from))
            return std::nullopt;
        return to;
    });
}

}  // namespace velmora
