#pragma once

#include <memory>

#include "table_location.h"

namespace velmora {

// Held while this copy has a register on a server open, as RegisterInUse
// is for a folder (register_lock.h): a session advisory lock keyed by the
// register's schema, which every copy that has the register open holds
// shared and an operation that needs the register to itself holds alone.
// Copies of this process share one connection per register, so this copy's
// own shared hold never stands in the way of its alone one. A copy whose
// machine dies lets go with its connection, within a minute (the
// connection's keepalives and user timeout).
class ServerRegisterInUse {
public:
    // Shared, or alone (no other copy may hold it). Null when that is not
    // to be had; raises TableError when the server cannot be reached.
    static std::unique_ptr<ServerRegisterInUse> take(const TableLocation& location, bool alone);
    ~ServerRegisterInUse();
    ServerRegisterInUse(const ServerRegisterInUse&) = delete;
    ServerRegisterInUse& operator=(const ServerRegisterInUse&) = delete;

    struct Session;

private:
    ServerRegisterInUse(std::shared_ptr<Session> session, bool alone) : session_(std::move(session)), alone_(alone) {}
    std::shared_ptr<Session> session_;
    bool alone_;
};

}  // namespace velmora
