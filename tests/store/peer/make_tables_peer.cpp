// A second process for the table make's tests. One command per line on
// standard input, one answer per line on standard output:
//   hold <path>                       -> "ready" or "error <reason>"; keeps the
//                                        table or container open, shared
//   make <folder> <box> <text...>     -> runs the table make in folder; when
//                                        the box shows the text, answers
//                                        "at <box> <text>" and waits there
//                                        for a line that never comes (the test
//                                        kills it); else "done" or "error ..."
// The program ends at the end of its input.

#include <QString>
#include <QStringList>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "make_tables.h"
#include "table.h"
#include "table_file.h"

using namespace velmora;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

class PausingProgress : public MakeTablesProgress {
public:
    PausingProgress(QString box, QString text) : box_(std::move(box)), text_(std::move(text)) {}
    void message(const QString&) override {}
    void tableText(const QString& table, const QString& text) override { pauseAt(table, text); }
    void othersText(const QString& text) override { pauseAt(QStringLiteral("Others"), text); }

private:
    void pauseAt(const QString& box, const QString& text)
    {
        if (box != box_ || text != text_)
            return;
        answer(QStringLiteral("at ") + box + u' ' + text);
        std::string never;
        std::getline(std::cin, never);
    }
    QString box_;
    QString text_;
};

}  // namespace

int main()
{
    std::vector<std::unique_ptr<Table>> held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        try {
            if (words.value(0) == QLatin1String("hold")) {
                held.push_back(openTableFile(words.value(1), OpenMode::Shared));
                answer(QStringLiteral("ready"));
            } else if (words.value(0) == QLatin1String("make")) {
                PausingProgress progress(words.value(2), text.section(u' ', 3));
                const MakeTablesResult result = makeTables(words.value(1), QString(), progress);
                answer(result == MakeTablesResult::Done ? QStringLiteral("done") : QStringLiteral("error locked"));
            } else {
                answer(QStringLiteral("error unknown command"));
            }
        } catch (const std::exception& error) {
            answer(QStringLiteral("error ") + QString::fromStdString(error.what()));
        }
    }
    return 0;
}
