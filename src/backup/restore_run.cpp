/*
 * Restores a register kept in a folder. restoreRegister takes the locks, tests the archive, writes
 * the record, moves the register's files aside and lets a shell script copy and extract the
 * archive; then it compares the folder with the archive's list and either drops the safety copy or
 * puts it back. Each stage is recorded in an order that lets a later start settle the restore if
 * this program ends midway. The step hook lets a caller act at each stage.
 */
#include "restore_run.h"

#include <QFile>
#include <QThread>
#include <QUuid>

#include "backup_scripts.h"
#include "error_report.h"
#include "lock_file.h"
#include "program_variables.h"
#include "register_lock.h"
#include "restore_archive.h"
#include "restore_record.h"
#include "restore_safety.h"
#include "ui.h"

namespace velmora {

namespace {

// The hook is a local static, so it exists from its first use; it starts empty, and steps then
// pass unnoticed.
std::function<void(const QString&)>& stepHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void reached(const QString& step) { restoreStepReached(step); }

// The guard must come first, so that a script started late changes nothing. A failing copy or
// extraction is not reported back; its step is just missing from the record, and restoreRegister
// judges the folder itself.
QStringList scriptLines(const QString& sourceArchive, const QString& archive, const QString& folder,
                        const QString& token)
{
    QStringList lines{scriptFirstLine()};
    lines << restoreScriptGuard(folder, token);
    lines << echoCommand(QStringLiteral("** Copying Data **"));
    lines << stepAfter(copyCommand(sourceArchive, archive), folder, QStringLiteral("copied"));
    lines << stepAfter(extractCommand(archive, folder), folder, QStringLiteral("extracted"));
    lines << echoCommand(QStringLiteral("*** Done ***")) << pauseCommand();
    return lines;
}

}  // namespace

void setRestoreStepHook(std::function<void(const QString& step)> hook) { stepHook() = std::move(hook); }

void restoreStepReached(const QString& step)
{
    if (stepHook())
        stepHook()(step);
}

void waitForRestoreScript(const QString& folder)
{
    // The lock taken in the condition is dropped at once; it only shows that the script no longer
    // holds it. A missing record ends the wait too, as take would return null for ever.
    while (QFile::exists(restoreRecordPath(folder)) && !RestoreRecordLock::take(folder))
        QThread::msleep(100);
}

RestoreOutcome restoreRegister(const QString& sourceArchive, const QString& archive, QString* safetyFolder)
{
    const QString folder = pv().datalocation;
    const auto lock = HeldLockFile::acquire(folder + QStringLiteral("LOCKED.DCT"));
    if (!lock)
        return RestoreOutcome::InUse;
    // Both locks are locals and stay held until the function returns, through the script's run and
    // any putting back.
    const auto alone = RegisterInUse::take(folder, true);
    if (!alone)
        return RestoreOutcome::InUse;

    std::optional<QVector<ArchiveFile>> files;
    FILEERR([&] { files = registerArchiveFiles(sourceArchive); });
    if (!files)
        return RestoreOutcome::Unusable;

    SafetyCopy safety(folder, archive);
    // The token is new for each run, so a script left from an earlier one cannot pass the guard.
    RestoreRecord record{
        QUuid::createUuid().toString(QUuid::WithoutBraces), QString(), archive, {QStringLiteral("begun")}};
    if (!safety.makeFolder())
        return RestoreOutcome::NotSetAside;
    record.safety = safety.safetyName();
    // Written before any file is moved, so an interruption from here on can be settled. On failure
    // nothing has been moved yet, and the new safety folder is removed.
    if (!writeRestoreRecord(folder, record)) {
        safety.discard();
        return RestoreOutcome::NotSetAside;
    }
    reached(QStringLiteral("recorded"));
    if (!safety.moveAside([] { reached(QStringLiteral("moving")); })) {
        removeRestoreRecord(folder);
        return RestoreOutcome::NotSetAside;
    }
    appendRestoreStep(folder, QStringLiteral("aside"));
    reached(QStringLiteral("aside"));

    const QString inFolder = folder + archive;
    FILEERR([&] {
        // The step is recorded before the script runs, and without it the script is not run: a
        // later start would otherwise take extracted files for the register's own.
        if (writeScript(restitScriptPath(), scriptLines(sourceArchive, inFolder, folder, record.token)) &&
            appendRestoreStep(folder, QStringLiteral("script"))) {
            reached(QStringLiteral("script"));
            ui().runScript(restitScriptPath());
        }
    });
    waitForRestoreScript(folder);
    reached(QStringLiteral("ended"));

    bool restored = false;
    // The list comes from the source archive, read before the script ran, so a damaged copy in the
    // register folder cannot pass as a good restore.
    FILEERR([&] { restored = holdsArchiveFiles(folder, *files); });
    if (restored) {
        appendRestoreStep(folder, QStringLiteral("done"));
        // The record outlives the safety copy, so that an interruption here leaves a run the next
        // start can still finish.
        safety.discard();
        removeRestoreRecord(folder);
        return RestoreOutcome::Restored;
    }
    if (safety.putBack()) {
        removeRestoreRecord(folder);
        return RestoreOutcome::PutBack;
    }
    // The record is kept in this case, which lets the next start try to put the files back.
    // safetyFolder may be null.
    if (safetyFolder)
        *safetyFolder = safety.safetyFolder();
    return RestoreOutcome::Stranded;
}

}  // namespace velmora
