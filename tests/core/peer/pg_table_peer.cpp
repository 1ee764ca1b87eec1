// Opens tables on a PostgreSQL server as a second process and writes to
// them on command, for the engine's tests. The connection parameters are the
// first argument. One command per line on standard input, one answer per
// line on standard output:
//   open <schema> <table> shared|exclusive|readonly   -> "ready" or "error <reason>"
//   replace <recno> <FIELD> <text>                    -> "ok"
//   delete <recno>                                    -> "ok"
//   nextcode <TAG> <FIELD> <count>                    -> "ok" (see nextCodes())
//   churn <FIELD> [hold]                              -> never answers; see churn()
//   close                                             -> "ok"
// The program ends at the end of its input.

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <memory>

#include "pg_table_engine.h"

using velmora::OpenMode;
using velmora::PgTableEngine;
using velmora::TableError;
using velmora::TableLocation;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

// count times, each in its own transaction: the highest code in tag order
// plus one, appended as a new record (codes are whole numbers in text,
// right-aligned in the field).
void nextCodes(PgTableEngine& table, const QString& tag, const QString& field, int count)
{
    table.setOrder(tag);
    for (int i = 0; i < count; ++i) {
        table.inTransaction([&] {
            table.goBottom();
            const int next = table.eof() ? 1 : table.record().text(field).trimmed().toInt() + 1;
            velmora::Record values = table.blankRecord();
            const int width = table.fields().at(table.fieldIndex(field)).width;
            values.set(field, QString::number(next).rightJustified(width));
            table.append(values);
        });
    }
}

// Replaces field in every row with a full width of 'A' or 'B', turn about,
// all rows in one transaction. Says "writing <n>" halfway through
// transaction n; with hold it then waits, mid-transaction, for a line that
// never comes (the test kills it there).
[[noreturn]] void churn(PgTableEngine& table, const QString& field, bool hold)
{
    const int width = table.fields().at(table.fieldIndex(field)).width;
    const qint64 rows = table.liveCount();
    for (int n = 1;; ++n) {
        const QChar fill = n % 2 ? u'B' : u'A';
        table.inTransaction([&] {
            table.goTop();
            for (qint64 i = 0; !table.eof(); ++i, table.skip(1)) {
                table.replace(field, QString(width, fill));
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

QString run(const QString& conninfo, std::unique_ptr<PgTableEngine>& table, const QStringList& words,
            const QString& rest)
{
    const QString& command = words.value(0);
    if (command == QLatin1String("open")) {
        const QString mode = words.value(3);
        table.reset();
        table = PgTableEngine::open(TableLocation::server(conninfo, words.value(1)), words.value(2),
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
    if (command == QLatin1String("replace") || command == QLatin1String("delete")) {
        if (!table->goRecord(words.value(1).toLongLong()))
            return QStringLiteral("error no such record");
        if (command == QLatin1String("delete"))
            table->deleteRecord();
        else
            table->replace(words.value(2), rest);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("nextcode")) {
        nextCodes(*table, words.value(1), words.value(2), words.value(3).toInt());
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("churn"))
        churn(*table, words.value(1), words.contains(QStringLiteral("hold")));
    return QStringLiteral("error unknown command");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString conninfo = application.arguments().value(1);
    std::unique_ptr<PgTableEngine> table;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        // The text argument is everything after the command's fixed words.
        const QString rest = text.section(u' ', 3);
        try {
            answer(run(conninfo, table, words, rest));
        } catch (const TableError& error) {
            answer(QStringLiteral("error ") + error.reason());
        }
    }
    return 0;
}
