// A small stand-in for Velmora.EXE in the updater's tests: a real program
// of this machine. "--version" answers as Velmora does; started without
// arguments it writes its tag and working folder to "$VELMORA_ROOT/ran".
// The tag is text the test appends to a copy of this file: its last byte
// gives the tag's length, the bytes before it the tag.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string ownTag()
{
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return {};
    const std::size_t length = static_cast<unsigned char>(bytes.back());
    if (length + 1 > bytes.size())
        return {};
    return bytes.substr(bytes.size() - 1 - length, length);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("Velmora 9.99Z");
        return 0;
    }
    const char* root = std::getenv("VELMORA_ROOT");
    if (!root)
        return 1;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 1;
    const std::string marker = std::string(root) + "/ran";
    {
        std::ofstream part(marker + ".part");
        part << ownTag() << ' ' << folder << "/\n";
    }
    return std::rename((marker + ".part").c_str(), marker.c_str()) == 0 ? 0 : 1;
}
