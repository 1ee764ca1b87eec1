/*
 * Builds the name of a table's file and finds a file whose spelling differs in letter case, by
 * scanning its folder when the path as given does not exist.
 */
#include "table_files.h"

#include <QDir>
#include <QFileInfo>

#include "paths.h"

namespace velmora {

QString findFileIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir folder = info.dir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // The folder part keeps the caller's spelling; just the name is swapped.
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return path.left(path.size() - info.fileName().size()) + name;
    }
    return path;
}

QString tableFilePath(const QString& folder, const QString& name, TableKind kind)
{
    return withTrailingSeparator(folder) + name +
           (kind == TableKind::Container ? QStringLiteral(".DBC") : QStringLiteral(".DBF"));
}

}  // namespace velmora
