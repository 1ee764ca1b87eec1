#include <cstdio>
#include <exception>

#include "application.h"
#include "command_line.h"
#include "error_report.h"
#include "paths.h"
#include "qt_ui.h"
#include "startup.h"
#include "window_geometry_log.h"

namespace {

// Qt aborts with a long message when no display can be reached; say it
// plainly instead, unless a platform is chosen explicitly.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before anything else: the updater asks it of a new program
    // to see that it starts, with no display, single-instance file or
    // start-up writes involved.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (velmora::isVersionQuery(arguments)) {
        std::puts(qPrintable(velmora::versionText()));
        return 0;
    }
    if (!displayAvailable()) {
        std::fputs("Velmora needs a graphical display and none is set (DISPLAY is empty); start it from a desktop "
                   "session, or without one as: xvfb-run -a build/Velmora.EXE\n",
                   stderr);
        return 1;
    }
    velmora::Application app(argc, argv);
    // The program asks the user through the desktop's dialogs.
    velmora::setUi(&velmora::qtUi());
    velmora::startWindowGeometryLog();
    try {
        velmora::runProgram(app.arguments().mid(1), velmora::programFolder());
    } catch (...) {
        velmora::reportError(std::current_exception(), QStringLiteral("Velmora"));
    }
    return 1;
}
