/*
 * Lets one copy of the program run at a time by holding an exclusive lock on a file. The lock
 * lasts as long as the descriptor stays open in the object, so the object must outlive the work it
 * guards.
 */
#include "single_instance.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "error_report.h"
#include "paths.h"
#include "program_end.h"
#include "program_variables.h"
#include "ui.h"

namespace velmora {

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SingleInstance::acquire(const QString& path)
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // LOCK_NB makes a second copy fail at once instead of waiting for the first to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (::ftruncate(fd, 0) != 0) {
        // Held all the same; an old content does no harm.
    }
    // Stored only once the lock is ours, so held() stays false after a failed attempt.
    fd_ = fd;
    return true;
}

void holdSingleInstance(SingleInstance& instance)
{
    // On a new machine the root folder is not there yet.
    FILEERR([] { QDir().mkpath(rootFolder()); });
    if (instance.acquire(instanceFilePath())) {
        pv().filehandle = instance.handle();
        return;
    }
    const QString crlf = pv().crlf;
    ui().message(QStringLiteral("Unable to Access Velmora") + crlf + QStringLiteral("It is Probably Already Loaded") +
                     crlf + crlf + QStringLiteral("Look on Your Taskbar"),
                 QStringLiteral("Error"), Buttons::Ok, Icon::None);
    endProgram(0);
}

}  // namespace velmora
