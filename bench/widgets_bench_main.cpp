// The main of the benchmarks: an application object, as the program has
// (screens and reports need its fonts, and the table engine keeps a walk
// standing only where an event loop can end it) and its Ui, run without a
// display.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "qt_ui.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmora::setUi(&velmora::qtUi());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
