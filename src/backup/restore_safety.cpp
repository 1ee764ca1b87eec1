#include "restore_safety.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmora {

QStringList restoreErasedFiles(const QString& folder, const QString& archive)
{
    static const QStringList patterns{QStringLiteral("*.DB*"), QStringLiteral("*.CDX"), QStringLiteral("*.DC*"),
                                      QStringLiteral("*.FP*"), QStringLiteral("*.TB*"), QStringLiteral("*.BAK")};
    QDir dir(folder);
    QStringList names = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(archive, Qt::CaseInsensitive) == 0 && !names.contains(name))
            names.append(name);
    }
    return names;
}

SafetyCopy::SafetyCopy(QString folder, QString archive) : folder_(std::move(folder)), archive_(std::move(archive)) {}

bool SafetyCopy::keep()
{
    QTemporaryDir safety(folder_ + QStringLiteral(".velmora-restore-XXXXXX"));
    if (!safety.isValid())
        return false;
    safety.setAutoRemove(false);
    safety_ = safety.path() + u'/';
    kept_.clear();
    for (const QString& name : restoreErasedFiles(folder_, archive_)) {
        if (!QFile::rename(folder_ + name, safety_ + name)) {
            if (moveBack(kept_))
                discard();
            return false;
        }
        kept_.append(name);
    }
    return true;
}

bool SafetyCopy::moveBack(const QStringList& names)
{
    bool ok = true;
    for (const QString& name : names) {
        QFile::remove(folder_ + name);
        ok = QFile::rename(safety_ + name, folder_ + name) && ok;
    }
    return ok;
}

bool SafetyCopy::putBack()
{
    for (const QString& name : restoreErasedFiles(folder_, archive_))
        QFile::remove(folder_ + name);
    if (!moveBack(kept_))
        return false;
    discard();
    return true;
}

void SafetyCopy::discard()
{
    if (!safety_.isEmpty())
        QDir(safety_).removeRecursively();
    safety_.clear();
    kept_.clear();
}

}  // namespace velmora
