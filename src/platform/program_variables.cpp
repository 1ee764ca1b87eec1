/*
 * Keeps the program's one set of shared variables, created on first use, and refills that same
 * object on a reset, so references from pv() stay valid.
 */
#include "program_variables.h"

#include "paths.h"

namespace velmora {

ProgramVariables& pv()
{
    static ProgramVariables instance;
    return instance;
}

void resetProgramVariables()
{
    ProgramVariables& v = pv();
    v = ProgramVariables{};
    // Set first, because inifile and base_path are built from it.
    v.whereami = programFolder();
    v.doclocation = defaultDocLocation();
    v.inifile = v.whereami + QStringLiteral("Velmora.INI");
    v.tempdir = defaultTempDir();
    v.base_path = v.whereami + QStringLiteral("VELDATA/");
    v.date = QDate::currentDate();
    v.startDate = v.date;
}

}  // namespace velmora
