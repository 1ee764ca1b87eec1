// A second workstation for the catalogue's tests. One command per line on
// standard input, one answer per line on standard output:
//   hold <document location>  -> "ready" or "error <reason>"; keeps the
//                                catalogue table open, shared, until the
//                                input ends
// The program ends at the end of its input.

#include <QString>

#include <iostream>
#include <memory>
#include <string>

#include "catalogue.h"
#include "program_variables.h"

using namespace velmora;

int main()
{
    std::unique_ptr<Table> held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        try {
            if (text.startsWith(QLatin1String("hold "))) {
                pv().doclocation = text.mid(5);
                held = openCatalogueTable(OpenMode::Shared);
                std::cout << "ready" << std::endl;
            } else {
                std::cout << "error unknown command" << std::endl;
            }
        } catch (const std::exception& error) {
            std::cout << "error " << error.what() << std::endl;
        }
    }
    return 0;
}
