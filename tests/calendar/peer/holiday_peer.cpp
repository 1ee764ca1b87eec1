// Reads commands from standard input and answers each with one line:
//   open <Data Path>              -> "ready" (VELHOL opened shared)
//   toggle <yyyymmdd> <yyyymmdd>… -> "done" once every date is toggled
// A failure answers "error: <reason>".

#include <QDate>
#include <QString>
#include <QStringList>

#include <iostream>
#include <memory>
#include <string>

#include "days_off.h"
#include "table.h"
#include "table_file.h"

using namespace velmora;

int main()
{
    std::unique_ptr<Table> holidays;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        try {
            if (words.first() == QStringLiteral("open") && words.size() == 2) {
                holidays =
                    Table::open(TableLocation::fromString(words.at(1)), QStringLiteral("VELHOL"), OpenMode::Shared);
                std::cout << "ready" << std::endl;
            } else if (words.first() == QStringLiteral("toggle") && holidays) {
                for (int i = 1; i < words.size(); ++i)
                    TOGGLE(*holidays, QDate::fromString(words.at(i), QStringLiteral("yyyyMMdd")));
                std::cout << "done" << std::endl;
            } else {
                std::cout << "error: unknown command" << std::endl;
            }
        } catch (const std::exception& error) {
            std::cout << "error: " << error.what() << std::endl;
        }
    }
    return 0;
}
