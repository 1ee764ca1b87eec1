#pragma once

#include "location_screen.h"

namespace velmora {

// Location of DEZAR Program: where the zip program is (`zippath`) and its
// file name (`zipexe`); Save keeps them in the INI file.
class ZIPLOC : public LocationScreen {
    Q_OBJECT
public:
    explicit ZIPLOC(QWidget* parent = nullptr);
};

// True when the file `zippath` + `zipexe` exists.
bool zipProgramExists();

// When the configured zip program is missing and the program folder holds
// "DEZAR.EXE", `zippath` and `zipexe` name that one (in memory; the INI
// file gets them at its next rewrite).
void takeProgramFolderZip();

// Opens the screen over parent and waits until it closes.
void showZipLocation(QWidget* parent = nullptr);

// The zip program test of the screens that need the zip program: the
// program folder's "DEZAR.EXE" stands in for a missing zip program, or else
// the user is told (in a message titled missingTitle) and the location
// screen opens. True when the zip program exists afterwards.
bool zipProgramReady(const QString& missingTitle, QWidget* parent = nullptr);

}  // namespace velmora
