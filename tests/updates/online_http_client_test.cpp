/*
 * Tests HttpClient against a local OnlineServer, which serves the files of a folder and answers
 * special paths such as /empty, /silent and /endless. get() returns the whole body, while fetch()
 * passes it in pieces to a sink that can refuse more; both take a limit in bytes. A failure shows
 * as an empty body or false, with the reason in errorText(), and tooLarge() and sinkRefused() tell
 * two of the causes apart. Files are written to the served folder first, and running() is asserted
 * before the first request. The HTTPS test also changes the default TLS configuration of the
 * process for a short time.
 */
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>

#include "http_client.h"
#include "online_server.h"
#include "qt_print.h"
#include "temp_root.h"

namespace velmora {
namespace {

class OnlineHttpClientTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        served = folder(QStringLiteral("served"));
    }

    // The name is appended directly, so served has to end in a separator. A failing ASSERT leaves
    // only this helper, and the calling test goes on.
    void serve(const QString& name, const QByteArray& content) const
    {
        QFile file(served + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString served;
};

TEST_F(OnlineHttpClientTest, HandsBackTheWholeBodyAndReportsItsProgress)
{
    QByteArray content;
    // The numbers differ along the body, so a lost, repeated or swapped piece would show in the
    // comparison. The largest is 4999 * 7919 = 39587081, well within an int.
    for (int i = 0; i < 5000; ++i)
        content += QByteArray::number(i * 7919) + ' ';
    serve(QStringLiteral("file.bin"), content);
    test::OnlineServer server(served, 0.05, 4096);
    ASSERT_TRUE(server.running());

    QVector<std::pair<qint64, qint64>> reports;
    HttpClient client;
    // The limit is exactly the size of the body, which must still be accepted.
    const QByteArray body = client.get(QUrl(server.address() + QStringLiteral("/file.bin")), content.size(),
                                       [&](qint64 received, qint64 total) {
                                           reports.append({received, total});
                                       });
    EXPECT_EQ(body, content);
    EXPECT_TRUE(client.errorText().isEmpty());
    // Has to stop the test when nothing was reported, as back() on an empty list is not allowed.
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(content.size()), qint64(content.size())));
    // Reports may repeat a count but must not go back.
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].first, reports[i].first);
    // A single entry shows that the file was asked for once, without a second request.
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/file.bin")});
}

TEST_F(OnlineHttpClientTest, FailuresGiveAnEmptyBodyAndSayWhy)
{
    test::OnlineServer server(served);
    ASSERT_TRUE(server.running());
    // A port nobody listens on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Listening makes the system choose a free port. The number is read before close(), because
    // serverPort() gives 0 once the server no longer listens.
    const QString closedAddress = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
    closed.close();

    // The short limit of 300 ms keeps the silent case quick and comes back in its text as 0.3
    // seconds. An answer without content counts as a failure too, since an empty body is how get()
    // reports one.
    const struct {
        QString url;
        int timeoutMs;
        QString mentioned;  // a part of the error text
    } cases[] = {
        {server.address() + QStringLiteral("/missing.html"), HttpClient::defaultTimeoutMs, QStringLiteral("Not Found")},
        {server.address() + QStringLiteral("/empty"), HttpClient::defaultTimeoutMs, QStringLiteral("empty")},
        {server.address() + QStringLiteral("/silent"), 300, QStringLiteral("did not answer within 0.3 seconds")},
        {closedAddress, HttpClient::defaultTimeoutMs, QStringLiteral("Connection refused")},
        {QStringLiteral("ftp://127.0.0.1/x"), HttpClient::defaultTimeoutMs, QStringLiteral("http")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        HttpClient client(c.timeoutMs);
        EXPECT_TRUE(client.get(QUrl(c.url), 1 << 20).isEmpty());
        EXPECT_FALSE(client.errorText().isEmpty());
        EXPECT_TRUE(client.errorText().contains(c.mentioned, Qt::CaseInsensitive)) << client.errorText().toStdString();
    }
}

TEST_F(OnlineHttpClientTest, ABodyIsStreamedToTheSinkAndStoppedPastItsLimit)
{
    const QByteArray content(100000, 'v');
    serve(QStringLiteral("file.bin"), content);
    test::OnlineServer server(served, 0, 4096);
    ASSERT_TRUE(server.running());
    const QString file = server.address() + QStringLiteral("/file.bin");
    const QString endless = server.address() + QStringLiteral("/endless");
    // The limit is inclusive: 100000 bytes pass a limit of 100000 but fail one of 99999. The
    // endless body has no size to compare beforehand, so it has to be stopped while it arrives.
    // sinkRefuses both steers the sink and is the expected sinkRefused().
    const struct {
        const char* name;
        QString url;
        qint64 limit;
        bool sinkRefuses;
        bool received;
        bool tooLarge;
    } cases[] = {
        {"a body of exactly the limit", file, content.size(), false, true, false},
        {"a body announced larger than the limit", file, content.size() - 1, false, false, true},
        {"a body that never ends", endless, 300000, false, false, true},
        {"a sink that cannot take more", file, content.size(), true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client;
        qint64 taken = 0;
        qint64 largestPiece = 0;
        // Returning false tells fetch() to stop. The piece is counted before that, so a refused
        // piece is included in taken.
        const bool received = client.fetch(QUrl(c.url), c.limit, [&](const QByteArray& piece) {
            taken += piece.size();
            largestPiece = std::max(largestPiece, qint64(piece.size()));
            return !c.sinkRefuses;
        });
        EXPECT_EQ(received, c.received) << client.errorText().toStdString();
        EXPECT_EQ(client.tooLarge(), c.tooLarge);
        EXPECT_EQ(client.sinkRefused(), c.sinkRefuses);
        // Holds for the failing cases as well: the sink must not be given bytes past the limit
        // before the fetch is stopped.
        EXPECT_LE(taken, c.limit);
        EXPECT_LE(largestPiece, 1 << 20) << "the body arrives in pieces";
        if (c.received) {
            EXPECT_EQ(taken, content.size());
        } else {
            EXPECT_FALSE(client.errorText().isEmpty());
        }
        if (c.tooLarge) {
            EXPECT_TRUE(client.errorText().contains(QStringLiteral("larger than the %1 bytes allowed").arg(c.limit)))
                << client.errorText().toStdString();
        }
    }
    // get() holds no more than its limit either.
    HttpClient client;
    // The same client is used for both calls, so a body that was too large must not spoil the next
    // request.
    EXPECT_TRUE(client.get(QUrl(endless), 5000).isEmpty());
    EXPECT_TRUE(client.tooLarge());
    EXPECT_EQ(client.get(QUrl(file), content.size()), content);
}

TEST_F(OnlineHttpClientTest, AnErrorPageNeverReachesTheSink)
{
    test::OnlineServer server(served);
    ASSERT_TRUE(server.running());
    HttpClient client;
    bool reached = false;
    EXPECT_FALSE(client.fetch(QUrl(server.address() + QStringLiteral("/missing")), 1 << 20, [&](const QByteArray&) {
        // The sink would accept the page, so the failure has to come from the answer's status and
        // not from a refusal here.
        reached = true;
        return true;
    }));
    EXPECT_FALSE(reached);
    EXPECT_TRUE(client.errorText().contains(QStringLiteral("Not Found"))) << client.errorText().toStdString();
}

TEST_F(OnlineHttpClientTest, HttpsWorksWithATrustedCertificateAndRefusesAnUntrustedOne)
{
    serve(QStringLiteral("VelmoraLatest.html"), "Product: Velmora\n");
    // A certificate of our own for 127.0.0.1.
    const QString certificate = root() + QStringLiteral("server.pem");
    const QString key = root() + QStringLiteral("server.key");
    QProcess openssl;
    // The subjectAltName carries the address used in the URL, because the host check compares the
    // two. With -nodes the key is stored without a passphrase, so nothing has to be typed in.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), certificate});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    test::OnlineServer server(served, 0, 1 << 16, certificate, key);
    ASSERT_TRUE(server.running());
    const QUrl url(server.address() + QStringLiteral("/VelmoraLatest.html"));
    // Makes sure the requests below really go over TLS; over plain http they would say nothing
    // about certificates.
    ASSERT_EQ(url.scheme(), QStringLiteral("https"));

    {
        // The certificate is signed by itself and not yet among the trusted ones, so the request
        // must fail and give a reason. This client is gone before the trust is changed.
        HttpClient client;
        EXPECT_TRUE(client.get(url, 1 << 20).isEmpty());
        EXPECT_FALSE(client.errorText().isEmpty());
    }
    // The default configuration applies to the whole process. It is kept here and put back right
    // after the request, before the result is judged, so that later tests do not trust this
    // certificate.
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = usual;
    trusting.addCaCertificates(QSslCertificate::fromPath(certificate));
    QSslConfiguration::setDefaultConfiguration(trusting);
    // Created after the default was changed, so that the new client works with the added
    // certificate.
    HttpClient client;
    const QByteArray body = client.get(url, 1 << 20);
    QSslConfiguration::setDefaultConfiguration(usual);
    EXPECT_EQ(body, QByteArray("Product: Velmora\n")) << client.errorText().toStdString();
}

}  // namespace
}  // namespace velmora
