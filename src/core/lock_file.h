#pragma once

#include <QString>

#include <memory>

namespace velmora {

// A lock file such as "LOCKED.DCT" marks work in progress in a register
// folder. The copy doing the work holds the file with an exclusive flock for
// as long as it works; any other copy can delete the file only while nobody
// holds it, so a file left behind by a copy that ended is cleared, and a
// file in use stays.
class HeldLockFile {
public:
    // Creates and holds the file; nothing when another holder has it.
    static std::unique_ptr<HeldLockFile> acquire(const QString& path);
    // Deletes the file, then lets it go.
    ~HeldLockFile();
    HeldLockFile(const HeldLockFile&) = delete;
    HeldLockFile& operator=(const HeldLockFile&) = delete;

    const QString& path() const { return path_; }

private:
    HeldLockFile(QString path, int fd) : path_(std::move(path)), fd_(fd) {}
    QString path_;
    int fd_;
};

// Deletes a lock file that nobody holds. True when the file is gone
// afterwards (also when there was none).
bool removeUnheldLockFile(const QString& path);

}  // namespace velmora
