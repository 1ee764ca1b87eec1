// VelmoraUpdater.EXE: started by Velmora with no arguments from the program
// folder (its own folder) just before Velmora ends. It waits until Velmora
// has ended, puts the newer Velmora.EXE from the update location in place
// and starts Velmora again.

#include <QCoreApplication>

#include "paths.h"
#include "updater.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return velmora::runUpdater(velmora::programFolder());
}
