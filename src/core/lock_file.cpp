/*
 * Marks work in progress with a file held under flock, and clears such a file when nobody holds
 * it. Both sides take the lock first and then check that the path still names the file they
 * locked, since a lock stays with the opened file, not with its name.
 */
#include "lock_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

namespace {

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<HeldLockFile> HeldLockFile::acquire(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Another copy may delete an unheld file between our open and our lock;
    // then the lock is on a file nobody sees, and we open again.
    for (;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return nullptr;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            // The lock is tried without waiting; a file that cannot be opened gives the same empty
            // answer as one held elsewhere.
            return nullptr;
        }
        if (sameFile(fd, native))
            return std::unique_ptr<HeldLockFile>(new HeldLockFile(path, fd));
        ::close(fd);
    }
}

// Deleting comes before closing: once the lock is gone another copy could take the file, and the
// deletion would then remove a file in use.
HeldLockFile::~HeldLockFile()
{
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool removeUnheldLockFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, native))
        ::unlink(native.constData());
    ::close(fd);
    struct stat st {};
    return ::lstat(native.constData(), &st) != 0 && errno == ENOENT;
}

}  // namespace velmora
