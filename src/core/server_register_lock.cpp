#include "server_register_lock.h"

#include <map>
#include <mutex>

#include "pg_sql.h"
#include "table.h"

namespace velmora {

namespace {

// The lock's name in the schema, as the lock file's in a folder: no table
// is named with a '.'.
const QString lockName = QStringLiteral("Velmora.LCK");

}  // namespace

// One connection per register in this process, shared by every holder;
// advisory locks of one session never conflict with each other, so the
// rules between holders in this process are kept here.
struct ServerRegisterInUse::Session {
    std::unique_ptr<pg_sql::Connection> db;
    qint64 key = 0;
    std::mutex mutex;
    int sharedUsers = 0;
    bool alone = false;

    static std::shared_ptr<Session> get(const TableLocation& location)
    {
        static std::mutex registryMutex;
        static std::map<QString, std::weak_ptr<Session>> registry;
        const QString name = location.toString();
        std::lock_guard guard(registryMutex);
        if (auto found = registry[name].lock())
            return found;
        auto made = std::make_shared<Session>();
        made->db = std::make_unique<pg_sql::Connection>(location.connection(), lockName);
        made->key = pg_sql::lockKey(location.schema(), lockName);
        registry[name] = made;
        return made;
    }
};

std::unique_ptr<ServerRegisterInUse> ServerRegisterInUse::take(const TableLocation& location, bool alone)
{
    if (location.kind() != TableLocation::Kind::Server || location.schema().isEmpty())
        throw TableError(lockName, QString(),
                         QStringLiteral("not a register on a server: %1").arg(location.toString()));
    auto s = Session::get(location);
    std::lock_guard guard(s->mutex);
    if (s->alone)
        return nullptr;
    if (alone) {
        if (!s->db->tryLock(s->key, true))
            return nullptr;
        s->alone = true;
    } else {
        if (s->sharedUsers == 0 && !s->db->tryLock(s->key, false))
            return nullptr;
        ++s->sharedUsers;
    }
    return std::unique_ptr<ServerRegisterInUse>(new ServerRegisterInUse(std::move(s), alone));
}

ServerRegisterInUse::~ServerRegisterInUse()
{
    std::lock_guard guard(session_->mutex);
    // Each take is given back once (they stack). A connection lost
    // meanwhile took its locks with it.
    try {
        if (alone_) {
            session_->alone = false;
            session_->db->unlock(session_->key, true);
        } else if (--session_->sharedUsers == 0) {
            session_->db->unlock(session_->key, false);
        }
    } catch (const TableError&) {
    }
}

}  // namespace velmora
