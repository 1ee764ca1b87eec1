/*
 * Keeps the mark that tells an unfinished register copy from a register of its own. For a server
 * the work is passed on to table_transfer; for a folder the mark is a small text file that is read
 * whole and written anew at each change. The mark is begun first, then each file is added to it,
 * and at the end it is either cleared or used as the list of what to delete.
 */
#include "unfinished_move.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "register_moved.h"
#include "table.h"
#include "table_transfer.h"

namespace velmora {

namespace {

const QString kMarkFile = QStringLiteral("MOVING.DCT");

QString markPath(const QString& folder) { return QDir(folder).filePath(kMarkFile); }

// The mark's lines: the source first, then the files written, by name.
QStringList readMark(const QString& folder)
{
    // A mark that cannot be opened reads the same as no mark: an empty list.
    QFile file(markPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Replaced whole, so that a copy killed while writing it leaves the old
// mark or the new one.
void writeMark(const QString& folder, const QStringList& lines)
{
    QSaveFile file(markPath(folder));
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0 || !file.commit())
        throw TableError(kMarkFile, QString(),
                         QStringLiteral("cannot be written in %1: %2").arg(folder, file.errorString()));
}

}  // namespace

QString unfinishedCopyOf(const RegisterLocation& where)
{
    if (where.isServer())
        return table_transfer::moveSourceNote(where.tables());
    if (where.isFolder()) {
        const QStringList lines = readMark(where.folder);
        if (!lines.isEmpty())
            return lines.first();
    }
    return QString();
}

bool copyMoveIsDone(const QString& source, const RegisterLocation& where)
{
    try {
        return sameRegisterPlace(parseRegisterLocation(registerMovedTo(source)), where);
    } catch (const TableError&) {
        // A place that cannot be read or parsed counts as not done; exceptions of other types go
        // on to the caller.
        return false;
    }
}

void clearUnfinishedCopy(const RegisterLocation& where)
{
    if (where.isServer())
        table_transfer::clearMoveNote(where.tables());
    else if (where.isFolder())
        QFile::remove(markPath(where.folder));
}

void beginFolderCopyMark(const QString& folder, const QString& source) { writeMark(folder, {source}); }

void addToFolderCopyMark(const QString& folder, const QString& file)
{
    // The mark must have been begun before: without it the file name would become the first line
    // and be taken for the source.
    QStringList lines = readMark(folder);
    lines.append(QFileInfo(file).fileName());
    writeMark(folder, lines);
}

void removeUnfinishedFolderCopy(const QString& folder)
{
    const QDir dir(folder);
    const QStringList lines = readMark(folder);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only plain names of files in the folder itself.
        const QString name = lines[i].trimmed();
        if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        QFile::remove(dir.filePath(name));
        QFile::remove(dir.filePath(name + QStringLiteral("-journal")));
    }
    // The mark goes last, so a removal broken off halfway can be repeated from the same list.
    QFile::remove(markPath(folder));
}

}  // namespace velmora
