#pragma once

#include <QString>

namespace velmora {

// What the updater did and why it stopped: each line goes to stderr and,
// with the time, to "VelmoraUpdater.LOG" in the program folder (or in the
// temporary folder when the program folder cannot be written).
class UpdaterLog {
public:
    explicit UpdaterLog(QString programFolder);
    void write(const QString& text) const;

private:
    QString programFolder_;
};

}  // namespace velmora
