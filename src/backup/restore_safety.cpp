/*
 * Moves the files a restore erases into a folder beside them, and back again if the extraction
 * fails. A new copy needs makeFolder before moveAside and ends in putBack or discard; one built
 * with a safety name takes up a folder that is already there. Names are joined straight to the
 * paths, so folder must end in '/'.
 */
#include "restore_safety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace velmora {

QStringList restoreErasedFiles(const QString& folder, const QString& archive)
{
    static const QStringList patterns{QStringLiteral("*.DB*"), QStringLiteral("*.CDX"), QStringLiteral("*.DC*"),
                                      QStringLiteral("*.FP*"), QStringLiteral("*.TB*"), QStringLiteral("*.BAK")};
    QDir dir(folder);
    QStringList names = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The pattern "*.DC*" matches the lock file too, so it is taken out again.
    names.removeIf(
        [](const QString& name) { return name.compare(QLatin1String("LOCKED.DCT"), Qt::CaseInsensitive) == 0; });
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // An archive named like X.BAK has already matched a pattern; listed twice, its second
        // rename in moveAside would fail.
        if (name.compare(archive, Qt::CaseInsensitive) == 0 && !names.contains(name))
            names.append(name);
    }
    return names;
}

SafetyCopy::SafetyCopy(QString folder, QString archive, const QString& safetyName)
    : folder_(std::move(folder)), archive_(std::move(archive))
{
    if (!safetyName.isEmpty())
        safety_ = folder_ + safetyName + u'/';
}

QString SafetyCopy::safetyName() const { return QFileInfo(safety_.chopped(1)).fileName(); }

bool SafetyCopy::makeFolder()
{
    QTemporaryDir safety(folder_ + QStringLiteral(".velmora-restore-XXXXXX"));
    if (!safety.isValid())
        return false;
    // Otherwise the folder would be deleted as this function returns.
    safety.setAutoRemove(false);
    safety_ = safety.path() + u'/';
    return true;
}

bool SafetyCopy::moveAside(const std::function<void()>& afterFirst)
{
    bool first = true;
    for (const QString& name : restoreErasedFiles(folder_, archive_)) {
        if (!QFile::rename(folder_ + name, safety_ + name)) {
            // The folder goes only when every file is back; until then it holds the sole copy of
            // some.
            if (moveBack())
                discard();
            return false;
        }
        if (first && afterFirst)
            afterFirst();
        first = false;
    }
    return true;
}

bool SafetyCopy::moveBack()
{
    bool ok = true;
    for (const QString& name : QDir(safety_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // QFile::rename does not overwrite, so whatever has the name must go first.
        QFile::remove(folder_ + name);
        // The rename stands before ok, so that one failure does not keep the remaining files from
        // being tried.
        ok = QFile::rename(safety_ + name, folder_ + name) && ok;
    }
    return ok;
}

bool SafetyCopy::putBack(bool allSetAside)
{
    // Tested before anything is erased: without the kept files there would be nothing to put back.
    if (safety_.isEmpty() || !QFileInfo(safety_).isDir())
        return false;
    if (allSetAside) {
        for (const QString& name : restoreErasedFiles(folder_, archive_))
            QFile::remove(folder_ + name);
    }
    if (!moveBack())
        return false;
    discard();
    return true;
}

void SafetyCopy::discard()
{
    // An empty path would mean the current directory.
    if (!safety_.isEmpty())
        QDir(safety_).removeRecursively();
    safety_.clear();
}

}  // namespace velmora
