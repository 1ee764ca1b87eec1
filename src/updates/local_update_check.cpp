#include "local_update_check.h"

#include <QDir>
#include <QFileInfo>

#include "error_report.h"
#include "ini_lines.h"
#include "paths.h"
#include "program_variables.h"
#include "updater_handover.h"

namespace velmora {

namespace {

// The files named "Velmora.EXE" in the folder, in any letter case.
QFileInfoList programFiles(const QString& folder)
{
    return QDir(folder).entryInfoList({QStringLiteral("Velmora.EXE")}, QDir::Files);
}

QString timeText(const QDateTime& stamp) { return stamp.time().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

bool isNewerProgram(const QDateTime& update, const QDateTime& running)
{
    if (update.date() != running.date())
        return update.date() > running.date();
    return timeText(update) > timeText(running);
}

void checkLocalUpdate()
{
    FILEERR([] {
        const QString location = pv().updatelocation;
        if (location.isEmpty() || location == iniTempDirMarker)
            return;
        const QFileInfoList update = programFiles(withTrailingSeparator(location));
        const QFileInfoList running = programFiles(pv().whereami);
        if (update.size() != 1 || running.size() != 1)
            return;
        if (!isNewerProgram(update.first().lastModified(), running.first().lastModified()))
            return;
        if (updaterPath().isEmpty())
            return;
        handOverToUpdater();
    });
}

}  // namespace velmora
