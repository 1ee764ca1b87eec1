// A second process for the tests of moving a register. One command per
// line on standard input, one answer per line on standard output:
//   inuse <data path>                 -> "held" or "refused": the register
//                                        held open, as a copy that has it open
//   move <from> <to> <step>           -> moves the register; when the move
//                                        reaches step, answers "at <step>" and
//                                        waits there for a line that never
//                                        comes (the test kills it); else
//                                        "moved", "in use" or "refused <text>"
// Steps are written with '_' for a blank ("VELASSET_copied"). The program
// ends at the end of its input.

#include <QString>
#include <QStringList>

#include <iostream>
#include <memory>
#include <string>

#include "moving_register.h"
#include "register_lock.h"
#include "server_register_lock.h"
#include "table.h"

using namespace velmora;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

struct Held {
    std::unique_ptr<RegisterInUse> folder;
    std::unique_ptr<ServerRegisterInUse> server;
};

QString holdInUse(const QString& dataPath, Held* held)
{
    const RegisterLocation location = parseRegisterLocation(dataPath);
    if (location.isServer())
        held->server = ServerRegisterInUse::take(location.tables(), false);
    else
        held->folder = RegisterInUse::take(location.folder, false);
    return held->server || held->folder ? QStringLiteral("held") : QStringLiteral("refused");
}

QString move(const QString& from, const QString& to, const QString& stopAt)
{
    const RegisterMoveOutcome outcome =
        moveRegisterOfCatalogue(parseRegisterLocation(from), parseRegisterLocation(to), [&](const QString& step) {
            if (step != stopAt)
                return;
            answer(QStringLiteral("at ") + step);
            std::string never;
            std::getline(std::cin, never);
        });
    switch (outcome.result) {
    case RegisterMoveResult::Moved:
        return QStringLiteral("moved");
    case RegisterMoveResult::InUse:
        return QStringLiteral("in use");
    case RegisterMoveResult::Refused:
        break;
    }
    return QStringLiteral("refused ") + outcome.text.simplified();
}

}  // namespace

int main()
{
    Held held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        const QString& command = words.value(0);
        try {
            if (command == QLatin1String("inuse"))
                answer(holdInUse(words.value(1), &held));
            else if (command == QLatin1String("move"))
                answer(move(words.value(1), words.value(2), QString(words.value(3)).replace(u'_', u' ')));
            else
                answer(QStringLiteral("error unknown command"));
        } catch (const std::exception& e) {
            answer(QStringLiteral("error ") + QString::fromUtf8(e.what()).simplified());
        }
    }
    return 0;
}
