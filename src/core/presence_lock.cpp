/*
 * Announces an open file to other processes through a one-byte lock, and keeps one Holding per
 * file, keyed by device and inode, so that two paths to one file meet in the same entry. take()
 * joins an existing Holding or opens, locks and registers a new one; the destructor counts down,
 * and the last holder unlocks, closes and frees it. One mutex covers the registry and the counts
 * throughout both.
 */
#include "presence_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr off_t presenceByte = 0x7FFF0000;

using FileId = std::pair<dev_t, ino_t>;

bool setLock(int fd, short type) { return setByteLock(fd, type, presenceByte); }

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

bool setByteLock(int fd, short type, off_t byte)
{
    struct flock lock;
    // Open-file-description locks need l_pid to be 0, which the memset sees to. A length of 1
    // below covers a single byte, while 0 would reach to the end of the file.
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

struct PresenceLock::Holding {
    FileId id;
    int fd = -1;
    bool exclusive = false;
    // Goes above 1 only for a shared holding, as shareHolding refuses whenever either side is
    // exclusive.
    int holders = 0;
};

namespace {

std::mutex registryMutex;
std::map<FileId, PresenceLock::Holding*>& registry()
{
    static std::map<FileId, PresenceLock::Holding*> holdings;
    return holdings;
}

}  // namespace

std::unique_ptr<PresenceLock> PresenceLock::take(const QString& path, Kind kind, bool create, QString* reason)
{
    const bool exclusive = kind == Kind::Exclusive;
    const QByteArray file = QFile::encodeName(path);
    std::lock_guard guard(registryMutex);

    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return std::unique_ptr<PresenceLock>();
    };
    auto shareHolding = [&](Holding* holding) {
        if (exclusive || holding->exclusive)
            return fail(exclusive ? QStringLiteral("in use by another user")
                                  : QStringLiteral("held exclusively elsewhere"));
        ++holding->holders;
        return std::unique_ptr<PresenceLock>(new PresenceLock(holding, kind));
    };

    // Look before opening: opening and closing a second descriptor on a file
    // this process already holds would drop SQLite's locks on it.
    struct stat before;
    if (::stat(file.constData(), &before) == 0) {
        const auto found = registry().find({before.st_dev, before.st_ino});
        if (found != registry().end())
            return shareHolding(found->second);
    } else if (errno != ENOENT || !create) {
        return fail(errno == ENOENT ? QStringLiteral("file not found") : errnoText(errno));
    }

    // A write lock needs a descriptor open for writing, a read lock one open for reading.
    const int flags = (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::open(file.constData(), flags, 0666);
    if (fd < 0)
        return fail(errnoText(errno));
    struct stat opened;
    if (::fstat(fd, &opened) != 0) {
        // Kept before close(), which may set errno anew.
        const int error = errno;
        ::close(fd);
        return fail(errnoText(error));
    }
    const FileId id{opened.st_dev, opened.st_ino};
    // Looked up again by the opened file's own identity, since at stat() the path may have had no
    // file or another one.
    const auto found = registry().find(id);
    if (found != registry().end()) {
        // The file was replaced by one this process holds between stat and
        // open: this descriptor must stay open, or the holder's locks go.
        static std::vector<int> keptOpen;
        keptOpen.push_back(fd);
        return shareHolding(found->second);
    }
    if (!setLock(fd, exclusive ? F_WRLCK : F_RDLCK)) {
        const int error = errno;
        ::close(fd);
        // Either value means a conflicting lock; other errors are reported in the system's own
        // words.
        if (error == EAGAIN || error == EACCES)
            return fail(exclusive ? QStringLiteral("in use by another user")
                                  : QStringLiteral("held exclusively elsewhere"));
        return fail(errnoText(error));
    }
    auto* holding = new Holding{id, fd, exclusive, 1};
    registry().emplace(id, holding);
    return std::unique_ptr<PresenceLock>(new PresenceLock(holding, kind));
}

PresenceLock::~PresenceLock()
{
    std::lock_guard guard(registryMutex);
    if (--holding_->holders > 0)
        return;
    // close() alone would leave the lock standing while a duplicate of the descriptor, such as a
    // forked child's, is open.
    setLock(holding_->fd, F_UNLCK);
    ::close(holding_->fd);
    registry().erase(holding_->id);
    delete holding_;
}

int PresenceLock::descriptor() const { return holding_->fd; }

}  // namespace velmora
