#pragma once

#include <functional>

namespace velmora {

// The screens and procedures of the register that the main loop calls. The
// parts of the program that provide them install them at start.
struct RegisterScreens {
    // GET_DATALOCATION: the Pick Database screen; false when the user left
    // (`datalocation` empty), else `datalocation` is the chosen folder and
    // the INI file has been rewritten.
    std::function<bool()> getDataLocation;
    // DATAMAKE: sets `warning` true to create a register in the folder.
    std::function<void()> dataMake;
    // MAKETABL: creates the register's database and tables in `datalocation`.
    std::function<void(bool withoutAsking)> makeTables;
    // Tells the user when the register's database container is damaged;
    // the register opens all the same (optional).
    std::function<void()> checkDatabase;
    // UPDATE_STRU: brings the structure up to date or sets view-only rights.
    std::function<void()> updateStructure;
    // MENUMAIN: returns when the user switches to another register.
    std::function<void()> mainMenu;
    // The local update check run at start when `updatelocation` is set.
    std::function<void()> localUpdateCheck;
};

void setRegisterScreens(RegisterScreens screens);
const RegisterScreens& registerScreens();

// One pass of the main loop: pick a register, open it (lock test, creation,
// structure check) and show the main menu until the user switches register.
// Ends the program when the user leaves the picker.
void mainLoopPass();

// Repeats the passes until the program ends.
[[noreturn]] void runMainLoop();

}  // namespace velmora
