// A second process for the structure upgrade's tests. One command per line
// on standard input, one answer per line on standard output:
//   hold <path>                    -> "ready" or "error <reason>"; keeps the
//                                     table or container open, shared
//   lock <path>                    -> "ready" or "error not locked"; holds the
//                                     lock file as a running upgrade does
//   upgrade <folder> <TABLE> <FIELD>
//                                  -> runs the upgrade of the register in
//                                     folder; when FIELD has been added to
//                                     TABLE, answers "at TABLE FIELD" and
//                                     waits there, inside the table's change,
//                                     for a line that never comes (the test
//                                     kills it); else "completed", "locked",
//                                     "in use" or "error <reason>"
// The program ends at the end of its input.

#include <QString>
#include <QStringList>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "lock_file.h"
#include "structure_upgrade.h"
#include "table.h"
#include "table_file.h"

using namespace velmora;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

class PausingProgress : public StructureUpgradeProgress {
public:
    PausingProgress(QString table, QString field) : table_(std::move(table)), field_(std::move(field)) {}
    void message(const QString&) override {}
    void addText(const QString&) override {}
    void fieldAdded(const QString& table, const QString& field) override
    {
        if (table != table_ || field != field_)
            return;
        answer(QStringLiteral("at ") + table + u' ' + field);
        std::string never;
        std::getline(std::cin, never);
    }

private:
    QString table_;
    QString field_;
};

QString resultText(StructureUpgradeResult result)
{
    switch (result) {
    case StructureUpgradeResult::Completed:
        return QStringLiteral("completed");
    case StructureUpgradeResult::Locked:
        return QStringLiteral("locked");
    case StructureUpgradeResult::InUse:
        return QStringLiteral("in use");
    }
    return QStringLiteral("error unknown result");
}

}  // namespace

int main()
{
    std::vector<std::unique_ptr<Table>> held;
    std::unique_ptr<HeldLockFile> lock;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        const QString& command = words.value(0);
        try {
            if (command == QLatin1String("hold")) {
                held.push_back(openTableFile(words.value(1), OpenMode::Shared));
                answer(QStringLiteral("ready"));
            } else if (command == QLatin1String("lock")) {
                lock = HeldLockFile::acquire(words.value(1));
                answer(lock ? QStringLiteral("ready") : QStringLiteral("error not locked"));
            } else if (command == QLatin1String("upgrade")) {
                PausingProgress progress(words.value(2), words.value(3));
                answer(resultText(upgradeStructure(words.value(1), progress)));
            } else {
                answer(QStringLiteral("error unknown command"));
            }
        } catch (const std::exception& error) {
            answer(QStringLiteral("error ") + QString::fromStdString(error.what()));
        }
    }
    return 0;
}
