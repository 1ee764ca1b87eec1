/*
 * Holds the one shared ProgramVariables and resets it in place, so references from pv() stay
 * valid.
 */
#include "program_variables.h"

#include "paths.h"
#include "program_places.h"
#include "ui.h"

namespace velmora {

ProgramVariables& pv()
{
    static ProgramVariables instance;
    return instance;
}

void resetProgramVariables() { resetProgramVariables(programFolder()); }

void resetProgramVariables(QString whereami)
{
    ProgramVariables& v = pv();
    v = ProgramVariables{};
    // Set before the paths below: iniFilePath() and defaultBaseFolder() read it back through pv().
    v.whereami = std::move(whereami);
    v.doclocation = defaultDocLocation();
    v.inifile = iniFilePath();
    v.tempdir = defaultTempDir();
    v.base_path = defaultBaseFolder();
    v.date = ui().today();
    v.startDate = v.date;
    v.lastclickt = ui().monotonicMsecs();
}

}  // namespace velmora
