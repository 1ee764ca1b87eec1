#pragma once

// A port on 127.0.0.1 for tests of servers that cannot be reached.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velmora::test {

// A TCP socket on 127.0.0.1 bound to a free port; listening when asked,
// else closed again at once, leaving a port nobody listens on.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no loopback port";
        port_ = ntohs(address.sin_port);
        if (listening)
            ::listen(fd_, 8);  // connections queue and are never answered
        else
            close();
    }
    ~LoopbackPort() { close(); }
    int port() const { return port_; }

private:
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace velmora::test
