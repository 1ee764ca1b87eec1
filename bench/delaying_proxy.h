#pragma once

// A TCP listener on 127.0.0.1 that stands for a network between a client
// and a PostgreSQL server of the run: each connection is passed on to the
// server's unix socket, every chunk held for the delay each way, and the
// chunks the client sends are counted (one a round trip when the client
// waits for each answer), and the rounds they make: the sends of
// connections working side by side count once.

#include <QString>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::bench {

class DelayingProxy {
public:
    DelayingProxy(const QString& socketPath, std::chrono::microseconds delayEachWay)
        : socketPath_(socketPath.toStdString()), delayEachWay_(delayEachWay)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 16) != 0)
            qFatal("proxy: cannot listen");
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        std::thread([this] { accept(); }).detach();
    }
    int port() const { return port_; }
    quint64 sends() const { return sends_; }
    // Sends less those that went side by side with the one before.
    quint64 rounds() const { return rounds_; }

private:
    void accept()
    {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath_.c_str());
            if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::thread([=, this] { pump(client, server, true); }).detach();
            std::thread([=, this] { pump(server, client, false); }).detach();
        }
    }
    void pump(int from, int to, bool counted)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            if (got <= 0)
                break;
            if (counted)
                countSend();
            std::this_thread::sleep_for(delayEachWay_);
            for (ssize_t sent = 0; sent < got;) {
                const ssize_t n = ::write(to, buffer + sent, size_t(got - sent));
                if (n <= 0)
                    return;
                sent += n;
            }
        }
        ::shutdown(to, SHUT_WR);
    }

    // A send that comes within a fifth of a round trip of the one before goes
    // side by side with it (connections working at once): one round.
    void countSend()
    {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(counting_);
        if (sends_ == 0 || now - lastSend_ > delayEachWay_ * 2 / 5)
            ++rounds_;
        lastSend_ = now;
        ++sends_;
    }

    std::string socketPath_;
    std::chrono::microseconds delayEachWay_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex counting_;
    std::chrono::steady_clock::time_point lastSend_;
    std::atomic<quint64> sends_{0};
    std::atomic<quint64> rounds_{0};
};

// Reports the proxy's count of client sends per iteration as round_trips,
// and of rounds as rounds, when the benchmark's route goes through it.
class RoundTrips {
public:
    RoundTrips(benchmark::State& state, const DelayingProxy& proxy, bool counting)
        : state_(state), proxy_(proxy), counting_(counting), start_(proxy.sends()), startRounds_(proxy.rounds())
    {
    }
    ~RoundTrips()
    {
        if (!counting_ || state_.iterations() == 0)
            return;
        const double iterations = double(state_.iterations());
        state_.counters["round_trips"] = double(proxy_.sends() - start_ - leftOut_) / iterations;
        state_.counters["rounds"] = double(proxy_.rounds() - startRounds_ - leftOutRounds_) / iterations;
    }

    // Runs work (outside the action measured, timing paused) without
    // counting its sends, also the last ones the proxy reads after it.
    template <typename Work>
    void leaveOut(Work&& work)
    {
        const quint64 before = proxy_.sends();
        const quint64 roundsBefore = proxy_.rounds();
        work();
        for (quint64 seen = 0; seen != proxy_.sends();) {
            seen = proxy_.sends();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        leftOut_ += proxy_.sends() - before;
        leftOutRounds_ += proxy_.rounds() - roundsBefore;
    }

private:
    benchmark::State& state_;
    const DelayingProxy& proxy_;
    bool counting_;
    quint64 start_, startRounds_;
    quint64 leftOut_ = 0, leftOutRounds_ = 0;
};

}  // namespace velmora::bench
