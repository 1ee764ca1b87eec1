#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace velmora {

// One GET request over http or https. Make a fresh client for each request
// and let it go afterwards. A request blocks until the response is
// complete, failed, timed out or past its size limit; meanwhile timers,
// painting and network events go on (so a progress display stays current)
// but the user's input waits. Every request has a size limit: a body that
// is announced or grows larger is stopped, so a hostile server cannot fill
// the memory or the disk.
class HttpClient {
public:
    // received and total are in bytes; total is -1 while the size is unknown.
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Takes the body piece by piece as it arrives; false stops the request.
    using Sink = std::function<bool(const QByteArray& piece)>;

    // timeoutMs: how long the transfer may go without receiving anything.
    explicit HttpClient(int timeoutMs = defaultTimeoutMs);

    // The whole response body, at most `limit` bytes. Empty means failure:
    // errorText() then says why in words a user can read. An empty body
    // sent as a success counts as a failure too.
    QByteArray get(const QUrl& url, qint64 limit, const Progress& progress = {});

    // The response body handed to `sink` as it arrives, at most `limit`
    // bytes in all, so a body of any size takes little memory. True when
    // the whole body (not empty) has gone to the sink; otherwise
    // errorText() says why.
    bool fetch(const QUrl& url, qint64 limit, const Sink& sink, const Progress& progress = {});

    QString errorText() const { return errorText_; }
    // The last request was stopped because its body was larger than its limit.
    bool tooLarge() const { return tooLarge_; }
    // The last request was stopped because the sink refused a piece.
    bool sinkRefused() const { return sinkRefused_; }

    static constexpr int defaultTimeoutMs = 30000;

private:
    int timeoutMs_;
    QString errorText_;
    bool tooLarge_ = false;
    bool sinkRefused_ = false;
};

}  // namespace velmora
