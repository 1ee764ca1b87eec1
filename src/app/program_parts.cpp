/*
 * Hands the main loop and other lower layers the functions they call without knowing the screens
 * behind them. It must run before the first of these hooks is used.
 */
#include "program_parts.h"

#include "datamake.h"
#include "get_datalocation.h"
#include "ini_file.h"
#include "install_calendar.h"
#include "local_update_check.h"
#include "main_loop.h"
#include "maketabl.h"
#include "menumain.h"
#include "register_container.h"
#include "structur.h"
#include "warnback.h"

namespace velmora {

void installProgramParts()
{
    RegisterScreens screens;
    screens.getDataLocation = GET_DATALOCATION;
    screens.dataMake = showCreateNewDatabase;
    screens.makeTables = [](bool automatic) { showMakeTables(automatic); };
    screens.checkDatabase = reportDamagedContainer;
    screens.updateStructure = [] { UPDATE_STRU(); };
    // No parent is passed, so the menu looks up the main window by itself.
    screens.mainMenu = [] { showMainMenu(); };
    screens.localUpdateCheck = checkLocalUpdate;
    setRegisterScreens(std::move(screens));
    setIniWriter(UPDATE_INIFILE);
    installBackupReminder();
    installCalendar();
}

}  // namespace velmora
