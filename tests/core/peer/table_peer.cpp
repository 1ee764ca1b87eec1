// Opens tables as a second process and writes to them on command, for the
// table engine's tests. One command per line on standard input, one answer
// per line on standard output:
//   open <location> <name> shared|exclusive|readonly
//                                           -> "ready" or "error <reason>"
//      (location in the form TableLocation::toString() gives)
//   append <FIELD> <text>                   -> "ok <recno>"
//   delete <recno>                          -> "ok"
//   replace <recno> <FIELD> <text>          -> "ok"
//   close                                   -> "ok"
//   nextcode <TAG> <FIELD> <count>          -> "ok"; see takeNextCodes()
//   churn <FIELD> [<MEMO>] [hold]           -> never answers; see churn()
// The program ends at the end of its input.

#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <memory>

#include "table.h"

using velmora::OpenMode;
using velmora::Table;
using velmora::TableError;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

// Replaces field (and memo) in every row with a full width of 'A' or 'B',
// turn about, all rows in one transaction. Says "writing <n>" halfway
// through transaction n; with hold it then waits, mid-transaction, for a
// line that never comes (the test kills it there).
[[noreturn]] void churn(Table& table, const QString& field, const QString& memo, bool hold)
{
    const int width = table.record().text(field).size();
    const qint64 rows = table.liveCount();
    for (int n = 1;; ++n) {
        const QChar fill = n % 2 ? u'B' : u'A';
        table.inTransaction([&] {
            table.goTop();
            for (qint64 i = 0; !table.eof(); ++i, table.skip()) {
                velmora::Record values = table.record();
                values.set(field, QString(width, fill));
                if (!memo.isEmpty())
                    values.set(memo, QString(values.text(memo).size(), fill));
                table.replace(values);
                if (i == rows / 2) {
                    answer(QStringLiteral("writing %1").arg(n));
                    if (hold) {
                        std::string never;
                        std::getline(std::cin, never);
                    }
                }
            }
        });
    }
}

// Appends count records, each in a transaction of its own that reads the
// highest code in field (the last key of tag, a number right-aligned to the
// width) and writes the one after it: the rule that gives a new record its
// code.
void takeNextCodes(Table& table, const QString& tag, const QString& field, int count)
{
    table.setOrder(tag);
    const int width = table.blankRecord().text(field).size();
    for (int i = 0; i < count; ++i) {
        table.inTransaction([&] {
            table.goBottom();
            const qint64 highest = table.eof() ? 0 : table.record().text(field).trimmed().toLongLong();
            velmora::Record values = table.blankRecord();
            values.set(field, QString::number(highest + 1).rightJustified(width));
            table.append(values);
        });
    }
}

QString run(std::unique_ptr<Table>& table, const QStringList& words, const QString& rest)
{
    const QString& command = words.value(0);
    if (command == QLatin1String("open")) {
        const QString mode = words.value(3);
        table.reset();
        table = Table::open(velmora::TableLocation::fromString(words.value(1)), words.value(2),
                            mode == QLatin1String("exclusive")  ? OpenMode::Exclusive
                            : mode == QLatin1String("readonly") ? OpenMode::ReadOnly
                                                                : OpenMode::Shared);
        return QStringLiteral("ready");
    }
    if (command == QLatin1String("close")) {
        table.reset();
        return QStringLiteral("ok");
    }
    if (!table)
        return QStringLiteral("error no table is open");
    if (command == QLatin1String("append")) {
        velmora::Record values = table->blankRecord();
        values.set(words.value(1), rest);
        table->append(values);
        return QStringLiteral("ok %1").arg(table->recno());
    }
    if (command == QLatin1String("delete")) {
        if (!table->goRecord(words.value(1).toLongLong()))
            return QStringLiteral("error no such record");
        table->deleteRecord();
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("replace")) {
        if (!table->goRecord(words.value(1).toLongLong()))
            return QStringLiteral("error no such record");
        table->replace(words.value(2), rest);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("nextcode")) {
        takeNextCodes(*table, words.value(1), words.value(2), words.value(3).toInt());
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("churn")) {
        const bool hold = words.contains(QStringLiteral("hold"));
        const QString memo = words.value(2) == QLatin1String("hold") ? QString() : words.value(2);
        churn(*table, words.value(1), memo, hold);
    }
    return QStringLiteral("error unknown command");
}

}  // namespace

int main()
{
    std::unique_ptr<Table> table;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        // The text argument is everything after the command's fixed words.
        const int fixed = words.value(0) == QLatin1String("replace") ? 3 : 2;
        const QString rest = text.section(u' ', fixed);
        try {
            answer(run(table, words, rest));
        } catch (const TableError& error) {
            answer(QStringLiteral("error ") + error.reason());
        }
    }
    return 0;
}
