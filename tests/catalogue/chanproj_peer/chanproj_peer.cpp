// A second process that holds one table open. One command per line on
// standard input, one answer per line on standard output:
//   hold <path>              -> "ready" or "error <reason>"; keeps the table
//                               open for shared use
//   read <field>             -> "value <text>" (first record, trailing blanks
//                               removed) or "error <reason>"
//   write <field> <text>     -> "done" or "error <reason>"; writes the first
//                               record through the table held open
// The program ends at the end of its input.

#include <QString>

#include <iostream>
#include <memory>
#include <string>

#include "table.h"
#include "table_file.h"
#include "text_helpers.h"

using namespace velmora;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

// The first word and the rest of the line after one blank.
std::pair<QString, QString> splitFirst(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

}  // namespace

int main()
{
    std::unique_ptr<Table> held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto [command, rest] = splitFirst(QString::fromStdString(line));
        try {
            if (command == QLatin1String("hold")) {
                held = openTableFile(rest, OpenMode::Shared);
                answer(QStringLiteral("ready"));
            } else if (command == QLatin1String("read")) {
                held->goTop();
                answer(QStringLiteral("value ") + trimRight(held->record().text(rest)));
            } else if (command == QLatin1String("write")) {
                const auto [field, text] = splitFirst(rest);
                held->goTop();
                held->replace(field, text);
                answer(QStringLiteral("done"));
            } else {
                answer(QStringLiteral("error unknown command"));
            }
        } catch (const std::exception& e) {
            answer(QStringLiteral("error ") + QString::fromUtf8(e.what()).simplified());
        }
    }
    return 0;
}
