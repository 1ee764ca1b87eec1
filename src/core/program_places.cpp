/*
 * Works out the folders and files the program uses from pv().whereami and the environment. The
 * marker file beside the program switches between portable and installed places; it is looked for
 * on disk, not remembered, so whereami must be set before these paths are asked for.
 */
#include "program_places.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "file_helpers.h"
#include "paths.h"
#include "program_variables.h"

namespace velmora {

namespace {

QString installMarkerPath() { return pv().whereami + installMarkerName(); }

// An absolute path in relative is taken as it stands. From "/usr/lib/velmora/",
// "../../share/velmora" gives "/usr/share/velmora/".
QString folderInPlace(const QString& folder, const QString& relative)
{
    return withTrailingSeparator(QDir::cleanPath(QDir(folder).absoluteFilePath(relative)));
}

// The first start of an installed program takes the install's defaults; the
// copies are the user's own from then on.
void copyInstalledDefaults()
{
    const QString target = defaultsFolder();
    // The folder's existence alone marks the copying as done, so defaults the user has changed or
    // deleted are not put back.
    if (QFileInfo::exists(target))
        return;
    createFolderWhenMissing(target);
    const QString shipped = installedContentFolder() + QStringLiteral("DEFAULTS/");
    for (const QFileInfo& file : QDir(shipped).entryInfoList(QDir::Files))
        COPY_FILE(file.filePath(), target + file.fileName());
}

}  // namespace

QString installMarkerName() { return QStringLiteral("Velmora.installed"); }

// With an empty whereami the marker would be sought in the current folder.
bool isInstalledProgram() { return !pv().whereami.isEmpty() && QFileInfo(installMarkerPath()).isFile(); }

QString configurationFolder()
{
    if (!isInstalledProgram())
        return pv().whereami;
    // With VELMORA_ROOT set, configuration and data share one root.
    if (!qEnvironmentVariableIsEmpty("VELMORA_ROOT"))
        return rootFolder();
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return withTrailingSeparator(configHome) + QStringLiteral("Velmora/");
}

QString programDataFolder() { return isInstalledProgram() ? rootFolder() : pv().whereami; }

QString installedContentFolder()
{
    if (!isInstalledProgram())
        return {};
    // A marker without a content entry, even an empty file, gives the default path.
    const QSettings marker(installMarkerPath(), QSettings::IniFormat);
    const QString relative = marker.value(QStringLiteral("content"), QStringLiteral("../../share/velmora")).toString();
    return folderInPlace(pv().whereami, relative);
}

QString iniFilePath() { return configurationFolder() + QStringLiteral("Velmora.INI"); }
QString handOffFilePath() { return configurationFolder() + QStringLiteral("Velmora.PAR"); }
QString updateSettingsFilePath() { return configurationFolder() + QStringLiteral("VelmoraUpdate.conf"); }
QString defaultsFolder() { return programDataFolder() + QStringLiteral("DEFAULTS/"); }
QString defaultBaseFolder() { return programDataFolder() + QStringLiteral("VELDATA/"); }

void prepareProgramFolders()
{
    if (!isInstalledProgram())
        return;
    createFolderWhenMissing(configurationFolder());
    createFolderWhenMissing(programDataFolder());
    copyInstalledDefaults();
}

}  // namespace velmora
