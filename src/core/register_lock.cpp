#include "register_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "paths.h"
#include "presence_lock.h"

namespace velmora {

namespace {

constexpr off_t inUseByte = 0;
constexpr off_t turnstileByte = 1;
constexpr off_t writingByte = 2;

// How long a writer waits at a closed gate, and a back-up for the writers
// inside to finish: far above any copy of a register, so they only guard
// against a copy of the program that hangs.
constexpr auto writerPatience = std::chrono::seconds(120);
constexpr auto backupPatience = std::chrono::seconds(60);
constexpr auto retryPause = std::chrono::milliseconds(2);

bool setLock(int fd, short type, off_t byte) { return setByteLock(fd, type, byte); }

// Runs attempt (under the folder's mutex) until it succeeds or patience
// runs out.
template <typename Attempt>
bool retry(std::mutex& mutex, std::chrono::steady_clock::duration patience, Attempt&& attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        {
            std::lock_guard guard(mutex);
            if (attempt())
                return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(retryPause);
    }
}

}  // namespace

// One open lock file per folder in this process, shared by every holder;
// the kernel's locks are per open file, so the rules between holders in
// this process are kept here.
struct RegisterInUse::Folder {
    QString path;
    int fd = -1;
    std::mutex mutex;
    int sharedUsers = 0;
    bool alone = false;
    int writers = 0;
    bool gateClosed = false;

    ~Folder()
    {
        if (fd >= 0)
            ::close(fd);
    }

    static std::shared_ptr<Folder> get(const QString& folder)
    {
        static std::mutex registryMutex;
        static std::map<QString, std::weak_ptr<Folder>> registry;
        const QString path = registerLockPath(QFileInfo(folder).absoluteFilePath());
        std::lock_guard guard(registryMutex);
        if (auto found = registry[path].lock())
            return found;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return nullptr;
        auto made = std::make_shared<Folder>();
        made->path = path;
        made->fd = fd;
        registry[path] = made;
        return made;
    }
};

QString registerLockPath(const QString& folder)
{
    return withTrailingSeparator(folder) + QStringLiteral("Velmora.LCK");
}

std::unique_ptr<RegisterInUse> RegisterInUse::take(const QString& folder, bool alone)
{
    auto f = Folder::get(folder);
    if (!f)  // a folder nobody can write to: nobody can change it either
        return std::unique_ptr<RegisterInUse>(new RegisterInUse(nullptr, alone));
    std::lock_guard guard(f->mutex);
    if (f->alone)
        return nullptr;
    if (alone) {
        // Turns this copy's own shared hold, if any, into the alone one;
        // refused, the shared hold stays as it was.
        if (!setLock(f->fd, F_WRLCK, inUseByte))
            return nullptr;
        f->alone = true;
    } else {
        if (f->sharedUsers == 0 && !setLock(f->fd, F_RDLCK, inUseByte))
            return nullptr;
        ++f->sharedUsers;
    }
    return std::unique_ptr<RegisterInUse>(new RegisterInUse(std::move(f), alone));
}

RegisterInUse::~RegisterInUse()
{
    if (!folder_)
        return;
    std::lock_guard guard(folder_->mutex);
    if (alone_)
        folder_->alone = false;
    else
        --folder_->sharedUsers;
    if (!folder_->alone)
        setLock(folder_->fd, folder_->sharedUsers > 0 ? F_RDLCK : F_UNLCK, inUseByte);
}

WritePass::WritePass(const QString& folder) : folder_(RegisterInUse::Folder::get(folder))
{
    if (!folder_) {
        passed_ = true;
        return;
    }
    auto& f = *folder_;
    passed_ = retry(f.mutex, writerPatience, [&f] {
        if (f.writers > 0) {
            ++f.writers;
            return true;
        }
        if (f.gateClosed || !setLock(f.fd, F_RDLCK, turnstileByte))
            return false;
        // Past the turnstile no back-up holds the gate, so the writing
        // byte is to be had; the turnstile is let go at once.
        const bool in = setLock(f.fd, F_RDLCK, writingByte);
        setLock(f.fd, F_UNLCK, turnstileByte);
        if (in)
            ++f.writers;
        return in;
    });
    if (!passed_)
        folder_.reset();
}

WritePass::~WritePass()
{
    if (!folder_)
        return;
    std::lock_guard guard(folder_->mutex);
    if (--folder_->writers == 0)
        setLock(folder_->fd, F_UNLCK, writingByte);
}

std::unique_ptr<ClosedGate> ClosedGate::close(const QString& folder)
{
    auto f = RegisterInUse::Folder::get(folder);
    if (!f)
        return std::unique_ptr<ClosedGate>(new ClosedGate(nullptr));
    {
        std::lock_guard guard(f->mutex);
        if (f->gateClosed)
            return nullptr;
        f->gateClosed = true;
    }
    // First the turnstile, which writers hold only for a moment, so new
    // writers queue; then the writing byte, once those inside are done.
    auto& g = *f;
    const bool closed =
        retry(g.mutex, backupPatience, [&g] { return setLock(g.fd, F_WRLCK, turnstileByte); }) &&
        retry(g.mutex, backupPatience, [&g] { return g.writers == 0 && setLock(g.fd, F_WRLCK, writingByte); });
    if (!closed) {
        std::lock_guard guard(g.mutex);
        setLock(g.fd, F_UNLCK, turnstileByte);
        g.gateClosed = false;
        return nullptr;
    }
    return std::unique_ptr<ClosedGate>(new ClosedGate(std::move(f)));
}

ClosedGate::~ClosedGate()
{
    if (!folder_)
        return;
    std::lock_guard guard(folder_->mutex);
    setLock(folder_->fd, F_UNLCK, writingByte);
    setLock(folder_->fd, F_UNLCK, turnstileByte);
    folder_->gateClosed = false;
}

}  // namespace velmora
