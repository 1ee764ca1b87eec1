/*
 * Recognises leftover files by name alone and deletes them from one folder, without descending
 * into subfolders.
 */
#include "leftover_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "error_report.h"

namespace velmora {

bool isLeftoverFile(const QString& fileName)
{
    const QString upper = fileName.toUpper();
    // Only the last extension counts: "a.tbk" matches, "a.tbk.txt" does not.
    const qsizetype dot = upper.lastIndexOf(u'.');
    return upper.endsWith(QLatin1String(".BAK")) || upper.endsWith(QLatin1String(".ZIP")) ||
           (dot >= 0 && upper.mid(dot + 1).startsWith(QLatin1String("TB")));
}

void deleteLeftoverFiles(const QString& folder)
{
    // Hidden and system files have to be asked for, as they are otherwise left out of the listing.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (isLeftoverFile(file.fileName()))
            FILEERR([&] { QFile::remove(file.filePath()); });
    }
}

}  // namespace velmora
