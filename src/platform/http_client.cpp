/*
 * Makes Qt's asynchronous download look like a plain function call by running an event loop of its
 * own until the reply has finished. errorText_ is cleared at the start and set on each path that
 * returns an empty body.
 */
#include "http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace velmora {

HttpClient::HttpClient(int timeoutMs) : timeoutMs_(timeoutMs) {}

QByteArray HttpClient::get(const QUrl& url, const Progress& progress)
{
    errorText_.clear();
    const QString scheme = url.scheme().toLower();
    // Qt's network manager also opens other schemes, such as file:, so those are turned away
    // before a request is made.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) {
        errorText_ = QStringLiteral("The address %1 is not an http:// or https:// address.")
                         .arg(url.toDisplayString());
        return {};
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Declared after the manager, so the reply is deleted first.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, progress);
    // If the reply has already finished, its signal is past and nothing would end the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Has to come before the general test below, which a time-out would match too.
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Nothing here cancels a request but the transfer time-out.
        errorText_ = QStringLiteral("The server at %1 did not answer within %2 seconds.")
                         .arg(url.toDisplayString())
                         .arg(timeoutMs_ / 1000.0);
        return {};
    }
    if (reply->error() != QNetworkReply::NoError) {
        errorText_ = reply->errorString();
        return {};
    }
    QByteArray body = reply->readAll();
    if (body.isEmpty())
        errorText_ = QStringLiteral("The server at %1 sent an empty reply.").arg(url.toDisplayString());
    return body;
}

}  // namespace velmora
