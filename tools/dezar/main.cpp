// DEZAR: the command-line zip program of Velmora.
//
//   DEZAR -a "archive" "folder"      add the folder's files to the archive
//   DEZAR -e -p "archive" "folder"   extract the archive into the folder, with stored paths
//
// It prints what it does and exits with 0 on success, 1 when the work
// failed and 2 when the command line is wrong.

#include <iostream>
#include <string>
#include <vector>

#include "dezar.h"

namespace {

int usage()
{
    std::cerr << "DEZAR: usage: DEZAR -a \"archive\" \"folder\"\n"
                 "              DEZAR -e -p \"archive\" \"folder\"\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "-a")
        return velmora::dezar::addFolder(args[1], args[2]);
    if (args.size() == 4 && args[0] == "-e" && args[1] == "-p")
        return velmora::dezar::extractArchive(args[2], args[3]);
    return usage();
}
