/*
 * Finds the zip program and asks the user for it when it is missing. The program variables zippath
 * and zipexe are the shared state: the tests read them, and takeProgramFolderZip or the location
 * screen fills them. zipProgramReady ties these together, trying the program folder first and the
 * user second.
 */
#include "ziploc.h"

#include <QFileInfo>

#include "file_helpers.h"
#include "program_variables.h"
#include "table_files.h"
#include "ui.h"

namespace velmora {

namespace {

const QString zipProgramName = QStringLiteral("DEZAR.EXE");

LocationScreenKind zipLocation()
{
    const QString crlf = pv().crlf;
    return {
        .name = QStringLiteral("ZIPLOC"),
        .caption = QStringLiteral("Location of DEZAR Program"),
        .locationLabel = QStringLiteral("Location of Executable"),
        .location = &ProgramVariables::zippath,
        .fileNameLabel = QStringLiteral("File Name"),
        .fileName = &ProgramVariables::zipexe,
        .boxWidth = 320,
        .choice = LocationChoice::ProgramFile,
        .chooserCaption = QStringLiteral("Directory"),
        .fileTypes = QStringLiteral("EXE or BAT (*.EXE *.exe *.BAT *.bat)"),
        .acceptLabel = QStringLiteral("Select"),
        .explanations =
            {
                QStringLiteral("Velmora Needs to know where the DEZAR program is located before documents CAN BE "
                               "ISSUED ELECTRONICALLY."),
                QStringLiteral("The program must be compatible with DEZAR version 2.31 calling conventions") + crlf +
                    QStringLiteral("IF NOT AVAILABLE - TRY USING A BATCH FILE TO 'CONVERT'. IF AN ALTERNATIVE "
                                   "PROGRAM IS USED CARE SHOULD BE TAKEN TO SELECT ONE THAT CAN:"),
                QStringLiteral("1) Store long filenames.") + crlf + QStringLiteral("and") + crlf +
                    QStringLiteral("2) Allow use of a specified file list."),
            },
    };
}

}  // namespace

ZIPLOC::ZIPLOC(QWidget* parent) : LocationScreen(zipLocation(), parent) {}

void showZipLocation(QWidget* parent)
{
    ZIPLOC screen(parent);
    screen.exec();
}

bool zipProgramExists()
{
    // The two are joined as they are, so zippath must end in its separator. With an empty zipexe
    // the path names a folder, which isFile turns down.
    const QString program = pv().zippath + pv().zipexe;
    return !program.isEmpty() && QFileInfo(program).isFile();
}

void takeProgramFolderZip()
{
    // A configured program that exists is kept, even when the program folder holds one too.
    if (zipProgramExists())
        return;
    const QString found = findFileIgnoringCase(pv().whereami + zipProgramName);
    if (!QFileInfo(found).isFile())
        return;
    pv().zippath = pv().whereami;
    // The name is taken as found, since its letter case may differ from zipProgramName.
    pv().zipexe = QFileInfo(found).fileName();
}

bool zipProgramReady(const QString& missingTitle, QWidget* parent)
{
    takeProgramFolderZip();
    if (!zipProgramExists()) {
        ui().message(QStringLiteral("Velmora Needs to know the location of the DEZAR program"), missingTitle,
                     Buttons::Ok, Icon::Exclamation);
        showZipLocation(parent);
    }
    // Tested again, because the user can close the screen without naming a program that exists.
    return zipProgramExists();
}

}  // namespace velmora
