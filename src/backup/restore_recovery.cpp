/*
 * Decides at the start what becomes of a restore that was cut short. settleInterruptedRestore
 * reads the record, settle takes the locks and then either keeps the extracted files or puts the
 * safety copy back, and tell words the result for the user. The steps in the record decide which
 * files in the folder may be trusted as the register's own. holdsRegisterRemains stands apart and
 * only looks for leftovers.
 */
#include "restore_recovery.h"

#include <QDir>

#include "error_report.h"
#include "file_helpers.h"
#include "lock_file.h"
#include "program_variables.h"
#include "restore_archive.h"
#include "restore_record.h"
#include "restore_safety.h"
#include "schema.h"
#include "table.h"
#include "ui.h"

namespace velmora {

namespace {

InterruptedRestore settle(const QString& folder, const RestoreRecord& record)
{
    // The script's lock first: while it runs, nothing here is touched.
    const auto scriptLock = RestoreRecordLock::take(folder);
    // Also taken when the record vanished after it was read, for instance because another
    // workstation has just settled it.
    if (!scriptLock)
        return InterruptedRestore::Running;
    const auto lock = HeldLockFile::acquire(folder + QStringLiteral("LOCKED.DCT"));
    if (!lock)
        return InterruptedRestore::Running;
    SafetyCopy safety(folder, record.archive, record.safety);
    // Only the script extracts; before it ran, the files in place are the
    // register's own, whatever they hold.
    const bool allSetAside = record.steps.contains(QStringLiteral("aside"));
    bool complete = false;
    if (record.steps.contains(QStringLiteral("script"))) {
        FILEERR([&] {
            // The script's copy of the archive in the register folder is tested anew, since the
            // copying itself may have been cut short. Only a whole archive whose files all match
            // the folder counts as complete.
            const auto files = registerArchiveFiles(folder + record.archive);
            complete = files && holdsArchiveFiles(folder, *files);
        });
    }
    // The safety copy goes first and the record last: if this is interrupted in between, the next
    // start still finds the record and comes here again.
    if (complete) {
        safety.discard();
        removeRestoreRecord(folder);
        return InterruptedRestore::Finished;
    }
    if (safety.putBack(allSetAside)) {
        removeRestoreRecord(folder);
        return InterruptedRestore::PutBack;
    }
    // The record stays, so the next start tries once more.
    return InterruptedRestore::Stranded;
}

void tell(InterruptedRestore outcome, const QString& safetyFolder)
{
    const QString crlf = pv().crlf;
    QString text;
    switch (outcome) {
    case InterruptedRestore::Finished:
        text = QStringLiteral("A restore of this Database was interrupted after its files had been restored.") + crlf +
               QStringLiteral("The restore has now been completed.");
        break;
    case InterruptedRestore::PutBack:
        text = QStringLiteral("A restore of this Database was interrupted before its files had been restored.") + crlf +
               QStringLiteral("The Database has been put back as it was before the restore.");
        break;
    case InterruptedRestore::Stranded:
        text = QStringLiteral("A restore of this Database was interrupted, and the Database could not be put back.") +
               crlf + QStringLiteral("Its files are kept in ") + crlf + u'[' + safetyFolder + u']';
        break;
    case InterruptedRestore::None:
    case InterruptedRestore::Running:
        return;
    }
    ui().message(text, QStringLiteral("Restore Data"), Buttons::Ok, Icon::Exclamation);
}

}  // namespace

InterruptedRestore settleInterruptedRestore(const QString& folder)
{
    const auto record = readRestoreRecord(folder);
    if (!record)
        return InterruptedRestore::None;
    const InterruptedRestore outcome = settle(folder, *record);
    // The record holds only the folder's name, so the full path for the message is built here.
    tell(outcome, folder + record->safety + u'/');
    return outcome;
}

bool holdsRegisterRemains(const QString& folder)
{
    for (const schema::RegisterTable& table : schema::registerTables()) {
        if (Table::exists(TableLocation::folder(folder), table.name))
            return true;
    }
    // The working files start with a dot, so they are listed only with QDir::Hidden.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return std::any_of(entries.begin(), entries.end(), isRestoreWorkFile);
}

}  // namespace velmora
