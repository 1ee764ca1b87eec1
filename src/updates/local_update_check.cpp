#include "local_update_check.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "error_report.h"
#include "ini_lines.h"
#include "paths.h"
#include "program_places.h"
#include "program_variables.h"
#include "refused_update.h"
#include "updater_handover.h"

namespace velmora {

namespace {

// The files named "Velmora.EXE" in the folder, in any letter case.
QFileInfoList programFiles(const QString& folder)
{
    return QDir(folder).entryInfoList({QStringLiteral("Velmora.EXE")}, QDir::Files);
}

QString timeText(const QDateTime& stamp) { return stamp.time().toString(QStringLiteral("HH:mm:ss")); }

// A file still being copied onto the update share gets a newer stamp long
// before it is whole; a few seconds without change mean the copy is done.
constexpr unsigned long settleSeconds = 3;

void waitSettleInterval() { QThread::sleep(settleSeconds); }

SettleWait& settleWait()
{
    static SettleWait current = waitSettleInterval;
    return current;
}

bool stayedTheSame(const QFileInfo& before)
{
    settleWait()();
    const QFileInfo after(before.filePath());
    return after.isFile() && after.size() == before.size() && after.lastModified() == before.lastModified();
}

// The updater refused this very file before; it would refuse it again.
bool wasRefused(const QFileInfo& update)
{
    const auto refused = readRefusedUpdate(pv().whereami);
    return refused && refused->isSameFile(update);
}

}  // namespace

void setSettleWait(SettleWait wait) { settleWait() = wait ? std::move(wait) : SettleWait(waitSettleInterval); }

bool isNewerProgram(const QDateTime& update, const QDateTime& running)
{
    if (update.date() != running.date())
        return update.date() > running.date();
    return timeText(update) > timeText(running);
}

void checkLocalUpdate()
{
    // An installed program is updated by the package manager.
    if (isInstalledProgram())
        return;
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
        if (updaterPath().isEmpty() || wasRefused(update.first()) || !stayedTheSame(update.first()))
            return;
        handOverToUpdater();
    });
}

}  // namespace velmora
