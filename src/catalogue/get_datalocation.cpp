/*
 * Keeps one replaceable INI writer for the whole program and calls it once a data folder has been
 * picked.
 */
#include "get_datalocation.h"

#include "pickdata.h"
#include "program_variables.h"

namespace velmora {

namespace {

std::function<bool()>& iniWriter()
{
    static std::function<bool()> writer;
    return writer;
}

}  // namespace

void setIniWriter(std::function<bool()> writer) { iniWriter() = std::move(writer); }

bool writeIniFile() { return iniWriter() && iniWriter()(); }

bool GET_DATALOCATION()
{
    {
        // The block destroys the screen before the setting is read and the INI file written.
        PICKDATA screen;
        screen.exec();
    }
    if (pv().datalocation.isEmpty())
        return false;
    if (iniWriter())
        iniWriter()();
    return true;
}

}  // namespace velmora
