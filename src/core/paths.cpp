/*
 * Works out the program's folders from the environment afresh on each call; the document,
 * temporary and instance paths all hang below rootFolder.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace velmora {

QString withTrailingSeparator(const QString& folder)
{
    // Empty text becomes "/", the file system's root, so rootFolder tests its variables for being
    // empty first.
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

QString rootFolder()
{
    const QString fromEnv = qEnvironmentVariable("VELMORA_ROOT");
    if (!fromEnv.isEmpty())
        return withTrailingSeparator(fromEnv);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return withTrailingSeparator(dataHome) + QStringLiteral("Velmora/");
}

QString defaultDocLocation() { return rootFolder() + QStringLiteral("$WorkStation/"); }
QString defaultTempDir() { return rootFolder() + QStringLiteral("TEMP/Velmora/"); }
QString instanceFilePath() { return rootFolder() + QStringLiteral("Velmora.HDL"); }

QString programFolder()
{
    // The executable's folder is known only through an application object; before one exists the
    // working folder stands in.
    if (QCoreApplication::instance())
        return withTrailingSeparator(QCoreApplication::applicationDirPath());
    return withTrailingSeparator(QDir::currentPath());
}

}  // namespace velmora
