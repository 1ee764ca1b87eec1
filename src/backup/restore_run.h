#pragma once

#include <QString>

#include <functional>

namespace velmora {

// How a restore of the register in `datalocation` ended.
enum class RestoreOutcome {
    InUse,  // another copy has the register open, or works on it; nothing changed
    Unusable,  // the archive is damaged or holds no register; nothing changed
    NotSetAside,  // the register's files could not be set aside; nothing changed
    Restored,  // the archive's register is in place
    PutBack,  // the extraction failed; the register is back as it was
    Stranded,  // the extraction failed and the register could not be put back
    NotUnpacked,  // a register on a server: the archive could not be unpacked; nothing changed
    NotWritten,  // a register on a server: the server did not take the tables; nothing changed
};

// Puts the register back from sourceArchive (a file named archive): holds
// the register's lock file for the whole run and needs the register to
// itself; tests the archive; records each step in the register's folder
// (see restore_record.h) while it sets the register's files aside, runs
// the restore script and checks what it extracted; then keeps the restored
// register, or puts the old one back. safetyFolder receives the safety
// folder when the outcome is Stranded.
RestoreOutcome restoreRegister(const QString& sourceArchive, const QString& archive, QString* safetyFolder);

// Called with the name of each step as the restore reaches it ("recorded",
// "moving", "aside", "script", "ended"), so tests can stop the program
// there. Empty by default.
void setRestoreStepHook(std::function<void(const QString& step)> hook);
// Tells the hook that the restore has reached step.
void restoreStepReached(const QString& step);

// The restore script's lock on its record is let go only when every
// process of the script has ended; waits for that.
void waitForRestoreScript(const QString& folder);

}  // namespace velmora
