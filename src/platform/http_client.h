#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace velmora {

// One GET request over http or https. Make a fresh client for each request
// and let it go afterwards. get() blocks until the response is complete,
// failed or timed out; meanwhile timers, painting and network events go on
// (so a progress display stays current) but the user's input waits.
class HttpClient {
public:
    // received and total are in bytes; total is -1 while the size is unknown.
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // timeoutMs: how long the transfer may go without receiving anything.
    explicit HttpClient(int timeoutMs = defaultTimeoutMs);

    // The whole response body. Empty means failure: errorText() then says
    // why in words a user can read. An empty body sent as a success counts
    // as a failure too.
    QByteArray get(const QUrl& url, const Progress& progress = {});

    QString errorText() const { return errorText_; }

    static constexpr int defaultTimeoutMs = 30000;

private:
    int timeoutMs_;
    QString errorText_;
};

}  // namespace velmora
