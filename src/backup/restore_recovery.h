#pragma once

#include <QString>

namespace velmora {

// What the start found of a restore that was interrupted in a register's
// folder (see restore_run.h).
enum class InterruptedRestore {
    None,  // no restore was interrupted there
    Running,  // a restore still runs: its program or its script holds the locks
    Finished,  // its extraction was complete and passed the archive check: kept
    PutBack,  // it was not: the register was put back from the safety copy
    Stranded,  // neither could be done; the safety copy stays
};

// Settles a restore left in folder by a program or script that ended,
// holding the register's lock file while it works, and tells the user in
// one message what it did (nothing is shown for None and Running).
InterruptedRestore settleInterruptedRestore(const QString& folder);

// True when folder holds what is left of a register without its database
// container: one of the register's tables, or a restore's safety copy or
// record. No new register is made over them.
bool holdsRegisterRemains(const QString& folder);

}  // namespace velmora
