/*
 * Fetches one body over http or https, making a blocking call out of Qt's asynchronous reply. The
 * request's signals are served by a local event loop that runs until the reply is finished, and
 * each piece that arrives is counted against the limit and handed to the sink. The in-memory
 * variant is the same fetch with a sink that appends to a byte array. Two flags, reset for each
 * request, remember when the code here stopped the transfer itself.
 */
#include "http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace velmora {

namespace {

// What the reply buffers between two reads of it.
constexpr qint64 readBufferBytes = 1 << 20;

}  // namespace

HttpClient::HttpClient(int timeoutMs) : timeoutMs_(timeoutMs) {}

QByteArray HttpClient::get(const QUrl& url, qint64 limit, const Progress& progress)
{
    QByteArray body;
    const bool received = fetch(
        url, limit,
        [&body](const QByteArray& piece) {
            body += piece;
            return true;
        },
        progress);
    // A fetch that fails midway may have left pieces in body; they are dropped, so a partial body
    // is not taken for a whole one.
    return received ? body : QByteArray();
}

bool HttpClient::fetch(const QUrl& url, qint64 limit, const Sink& sink, const Progress& progress)
{
    errorText_.clear();
    tooLarge_ = false;
    sinkRefused_ = false;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) {
        errorText_ = QStringLiteral("The address %1 is not an http:// or https:// address.").arg(url.toDisplayString());
        return false;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Declared after the manager, so the reply is destroyed before the manager it belongs to.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(readBufferBytes);

    qint64 received = 0;
    // A body announced larger than the limit is not read at all; one that
    // grows past it is stopped there (announced sizes can lie).
    const auto checkAnnounced = [&] {
        // Without a Content-Length header the value is invalid and the count kept in take is the
        // only check.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit && !tooLarge_) {
            tooLarge_ = true;
            reply->abort();
        }
    };
    const auto take = [&] {
        if (tooLarge_ || sinkRefused_)
            return;
        // Read even for an error page, because the bounded read buffer would otherwise fill and
        // hold up the end of the transfer.
        const QByteArray piece = reply->readAll();
        // An error page is not the body asked for; the error says what happened.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
            return;
        if (piece.isEmpty())
            return;
        // The limit itself is still allowed: with a limit of 100, pieces of 60 and 40 pass, and
        // one more byte stops the request without that piece reaching the sink.
        received += piece.size();
        if (received > limit) {
            tooLarge_ = true;
            reply->abort();
        } else if (!sink(piece)) {
            sinkRefused_ = true;
            reply->abort();
        }
    };

    // The loop is also the context of the connections, so they end with it, before the locals that
    // the lambdas refer to.
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, checkAnnounced);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    if (progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, progress);
    // A reply that is already finished does not signal it again, and the loop would never quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    take();  // what arrived with the end

    // abort() also leaves OperationCanceledError on the reply, so both flags must be tested before
    // that error, or these stops would be reported as a time-out.
    if (tooLarge_) {
        errorText_ = QStringLiteral("The reply from %1 is larger than the %2 bytes allowed, so it was not taken.")
                         .arg(url.toDisplayString())
                         .arg(limit);
        return false;
    }
    if (sinkRefused_) {
        errorText_ = QStringLiteral("The reply from %1 could not be stored.").arg(url.toDisplayString());
        return false;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Nothing else here cancels a request but the transfer time-out.
        errorText_ = QStringLiteral("The server at %1 did not answer within %2 seconds.")
                         .arg(url.toDisplayString())
                         .arg(timeoutMs_ / 1000.0);
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        errorText_ = reply->errorString();
        return false;
    }
    if (received == 0) {
        errorText_ = QStringLiteral("The server at %1 sent an empty reply.").arg(url.toDisplayString());
        return false;
    }
    return true;
}

}  // namespace velmora
