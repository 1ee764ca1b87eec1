// A second workstation writing to a register, for the back-up's tests. One
// command per line on standard input, one answer per line on standard output:
//   write <folder>      -> "writing" once the first batch is in; from then on
//                          appends batches of ten vehicles to VELASSET and
//                          then ten drivers to VELDRIVE, each batch one
//                          transaction, until told to stop; a write that
//                          fails stops it
//   stop                -> "stopped <batches written>"
//   open <folder>       -> "open" once it holds the register as open
// The program ends at the end of its input.

#include <QString>

#include <atomic>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "register_lock.h"
#include "table.h"
#include "table_file.h"

using namespace velmora;

namespace {

constexpr int batchSize = 10;

void answer(const std::string& line) { std::cout << line << std::endl; }

}  // namespace

int main()
{
    std::atomic<bool> stop{false};
    std::atomic<int> batches{0};
    std::atomic<bool> failed{false};
    std::thread writer;
    std::unique_ptr<RegisterInUse> inUse;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        if (text.startsWith(QLatin1String("write ")) && !writer.joinable()) {
            const QString folder = text.mid(6);
            writer = std::thread([&, folder] {
                try {
                    const auto assets = openTableFile(tablePath(folder, QStringLiteral("VELASSET")), OpenMode::Shared);
                    const auto drivers = openTableFile(tablePath(folder, QStringLiteral("VELDRIVE")), OpenMode::Shared);
                    auto batchOf = [](const Table& table, const QString& field, int first) {
                        QVector<Record> batch;
                        for (int i = 0; i < batchSize; ++i) {
                            Record record = table.blankRecord();
                            record.set(field, QStringLiteral("PEER%1").arg(first + i));
                            record.set(QStringLiteral("COMMENTS"), QString(2000, u'p'));
                            batch.append(record);
                        }
                        return batch;
                    };
                    while (!stop) {
                        assets->appendMany(batchOf(*assets, QStringLiteral("REGNO"), batches * batchSize));
                        drivers->appendMany(batchOf(*drivers, QStringLiteral("NAMEREF"), batches * batchSize));
                        ++batches;
                    }
                } catch (const std::exception& error) {
                    std::cerr << "peer: " << error.what() << std::endl;
                    failed = true;
                }
            });
            while (batches == 0 && !failed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            answer(failed ? "error" : "writing");
        } else if (text.startsWith(QLatin1String("open "))) {
            inUse = RegisterInUse::take(text.mid(5), false);
            answer(inUse ? "open" : "error");
        } else if (text == QLatin1String("stop")) {
            stop = true;
            if (writer.joinable())
                writer.join();
            answer(failed ? "error" : "stopped " + std::to_string(batches));
        } else {
            answer("error unknown command");
        }
    }
    stop = true;
    if (writer.joinable())
        writer.join();
    return 0;
}
