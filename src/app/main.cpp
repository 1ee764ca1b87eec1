#include <exception>

#include "application.h"
#include "error_report.h"
#include "paths.h"
#include "startup.h"

int main(int argc, char** argv)
{
    velmora::Application app(argc, argv);
    try {
        velmora::runProgram(app.arguments().mid(1), velmora::programFolder());
    } catch (...) {
        velmora::reportError(std::current_exception(), QStringLiteral("Velmora"));
    }
    return 1;
}
