// A second workstation writing to a register, for the back-up's tests. One
// command per line on standard input, one answer per line on standard output:
//   write <table path>  -> "writing" once the first batch is in; from then on
//                          appends batches of ten records, each batch one
//                          transaction, until told to stop
//   stop                -> "stopped <batches written>"
// The program ends at the end of its input.

#include <QString>

#include <atomic>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "table.h"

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
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        if (text.startsWith(QLatin1String("write ")) && !writer.joinable()) {
            const QString path = text.mid(6);
            writer = std::thread([&, path] {
                try {
                    const auto table = Table::open(path, OpenMode::Shared);
                    while (!stop) {
                        QVector<Record> batch;
                        for (int i = 0; i < batchSize; ++i) {
                            Record record = table->blankRecord();
                            record.set(QStringLiteral("REGNO"), QStringLiteral("PEER%1").arg(batches * batchSize + i));
                            record.set(QStringLiteral("COMMENTS"), QString(2000, u'p'));
                            batch.append(record);
                        }
                        table->appendMany(batch);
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
