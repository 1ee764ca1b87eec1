#pragma once

#include <QString>

#include <sys/types.h>

#include <memory>

namespace velmora {

// Sets (F_RDLCK, F_WRLCK) or lets go (F_UNLCK) an open-file-description
// lock on one byte of fd's file without waiting; false when another holder
// stands in the way.
bool setByteLock(int fd, short type, off_t byte);

// A presence lock says that this process has a file open, shared or
// exclusively, to every process on the machine (and on a network folder
// whose file system passes locks on). It is an open-file-description lock
// (F_OFD_SETLK) on one byte at 0x7FFF0000, a range SQLite never touches.
//
// Within the process one descriptor per file is shared by every holder, so
// closing one holder never drops a lock another still needs, and the rules
// between holders in this process are those between processes: an exclusive
// lock excludes every other holder. The descriptor is closed only when the
// last holder lets go, which must be after its SQLite connection is closed.
class PresenceLock {
public:
    enum class Kind { Shared, Exclusive };

    // Takes the lock on the file at path, creating the file when create is
    // set. On failure returns null and sets reason ("in use by another
    // user", "held exclusively elsewhere", "file not found", ...).
    static std::unique_ptr<PresenceLock> take(const QString& path, Kind kind, bool create, QString* reason);

    ~PresenceLock();
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    Kind kind() const { return kind_; }
    // The shared descriptor (for ftruncate when a file is replaced).
    int descriptor() const;

    struct Holding;  // one per locked file, shared by its holders

private:
    PresenceLock(Holding* holding, Kind kind) : holding_(holding), kind_(kind) {}
    Holding* holding_;
    Kind kind_;
};

}  // namespace velmora
