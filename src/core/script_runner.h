#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// How a console script is run: inside a terminal window the user can watch
// and answer, or directly with no input at all.
struct ScriptConsole {
    QString terminal;  // terminal emulator program; empty runs the script directly
};

// A terminal emulator installed here that takes "-e program arguments..."
// and keeps it in front; none when there is no such terminal.
ScriptConsole installedTerminal();

// Runs scriptPath with /bin/sh and waits for it to end. Inside a terminal
// the script's own exit status is handed back through a file; run directly
// its standard input is closed, so a prompt that waits for Enter cannot
// block. Returns the script's exit code, or -1 when it could not be run
// to its end.
int runShellScript(const QString& scriptPath, const ScriptConsole& console);

}  // namespace velmora
