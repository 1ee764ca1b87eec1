#include "refused_update.h"

#include <QFile>
#include <QSettings>

namespace velmora {

namespace {

const QString sizeKey = QStringLiteral("size");
const QString modifiedKey = QStringLiteral("modified");
const QString reasonKey = QStringLiteral("reason");
const QString toldKey = QStringLiteral("told");

}  // namespace

bool RefusedUpdate::isSameFile(const QFileInfo& file) const
{
    return file.isFile() && file.size() == size &&
           file.lastModified().toMSecsSinceEpoch() == modified.toMSecsSinceEpoch();
}

QString refusedUpdatePath(const QString& programFolder) { return programFolder + QStringLiteral("VelmoraUpdater.REF"); }

std::optional<RefusedUpdate> readRefusedUpdate(const QString& programFolder)
{
    const QString path = refusedUpdatePath(programFolder);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    RefusedUpdate refused;
    bool sized = false;
    refused.size = settings.value(sizeKey).toLongLong(&sized);
    refused.modified = QDateTime::fromMSecsSinceEpoch(settings.value(modifiedKey).toLongLong());
    refused.reason = settings.value(reasonKey).toString();
    refused.told = settings.value(toldKey).toBool();
    if (!sized)
        refused.size = -1;  // names no file: only the reason counts
    return refused;
}

bool writeRefusedUpdate(const QString& programFolder, const RefusedUpdate& refused)
{
    QSettings settings(refusedUpdatePath(programFolder), QSettings::IniFormat);
    settings.setValue(sizeKey, refused.size);
    settings.setValue(modifiedKey, refused.modified.toMSecsSinceEpoch());
    settings.setValue(reasonKey, refused.reason);
    settings.setValue(toldKey, refused.told);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void forgetRefusedUpdate(const QString& programFolder) { QFile::remove(refusedUpdatePath(programFolder)); }

}  // namespace velmora
