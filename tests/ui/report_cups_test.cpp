// Printing through a real CUPS server of the test's own, with a cups-pdf queue
// writing into the test's folder.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "error_report.h"
#include "peer_process.h"
#include "qt_print.h"
#include "report_fixture.h"

namespace velmora::test {
namespace {

const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
const QString cupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString cupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString queueName = QStringLiteral("VelmoraPDF");

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// A cupsd of the test's own: configuration, spool, logs and the PDF output
// all in a temporary folder, listening on a socket and a port of its own. The
// cups-pdf backend reads its settings from /etc/cups only, so the queue's
// instance settings file goes there under a unique name, removed again.
class PrivateCupsServer {
public:
    ~PrivateCupsServer()
    {
        if (running())
            run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket(), QStringLiteral("-x"), queueName});
        stop();
        if (!instanceConf_.isEmpty())
            QFile::remove(instanceConf_);
    }

    // Empty when the server runs with the queue; otherwise why not.
    QString start()
    {
        for (const QString& needed : {cupsd, cupsPdfBackend, cupsPdfPpd}) {
            if (!QFileInfo::exists(needed))
                return needed + QStringLiteral(" is not installed (packages cups, printer-driver-cups-pdf)");
        }
        if (::geteuid() != 0)
            return QStringLiteral("cups-pdf runs only for a server started as root");
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");
        const QString root = dir_.path();
        for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out", "cups-pdf-spool"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        // Filters run as the spooler's own user and must reach the spool.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(root, open);
        const int port = freePort();
        if (port == 0)
            return QStringLiteral("no free port");

        const QString instance = QStringLiteral("velmora%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        instanceConf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instance);
        if (!writeFile(instanceConf_, QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/cups-pdf-spool\n"
                                                     "Log %1/log\nGrp root\n")
                                          .arg(root))) {
            instanceConf_.clear();
            return QStringLiteral("cannot write cups-pdf's settings in /etc/cups");
        }
        const QString conf = root + QStringLiteral("/conf/cupsd.conf");
        const QString files = root + QStringLiteral("/conf/cups-files.conf");
        writeFile(conf, QStringLiteral("Listen %1\nListen 127.0.0.1:%2\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                            .arg(socket())
                            .arg(port));
        writeFile(files, QStringLiteral("ServerRoot %1/conf\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                        "PageLog %1/log/page_log\nCacheDir %1/cache\nStateDir %1/state\n"
                                        "RequestRoot %1/spool\nTempDir %1/spool/tmp\n")
                             .arg(root));

        server_.setProgram(cupsd);
        server_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // A process group of its own, so stopping it ends whatever it started.
        server_.setChildProcessModifier([] { ::setsid(); });
        server_.start();
        if (!server_.waitForStarted(30000))
            return QStringLiteral("cupsd did not start");
        QElapsedTimer clock;
        clock.start();
        while (!run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-r")})
                    .contains(QLatin1String("scheduler is running"))) {
            if (!running() || clock.elapsed() > 30000)
                return QStringLiteral("cupsd did not come up: ") + QString::fromUtf8(server_.readAll()) + errorLog();
            QThread::msleep(100);
        }
        int code = 0;
        const QString added =
            run(QStringLiteral("lpadmin"),
                {QStringLiteral("-h"), socket(), QStringLiteral("-p"), queueName, QStringLiteral("-E"),
                 QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + instance, QStringLiteral("-P"), cupsPdfPpd},
                &code);
        if (code != 0)
            return QStringLiteral("lpadmin failed: ") + added;
        return {};
    }

    // Runs a CUPS administration command (cupsreject, lpadmin ...) against
    // this server; its output when it failed, else empty.
    QString administer(const QString& program, const QStringList& arguments) const
    {
        int code = 0;
        const QString output = run(program, QStringList{QStringLiteral("-h"), socket()} + arguments, &code);
        return code == 0 ? QString() : program + QStringLiteral(" failed: ") + output;
    }

    bool running() const { return server_.state() == QProcess::Running; }
    QString socket() const { return dir_.path() + QStringLiteral("/cups.sock"); }
    QString outputFolder() const { return dir_.path() + QStringLiteral("/out"); }
    QString errorLog() const
    {
        QFile log(dir_.path() + QStringLiteral("/log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Waits for the queue to have no job left; false on a time-out.
    bool waitUntilIdle() const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 120000) {
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-o"), queueName})
                    .trimmed()
                    .isEmpty())
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    void stop()
    {
        if (!running())
            return;
        const pid_t group = pid_t(server_.processId());
        ::kill(-group, SIGTERM);
        if (!server_.waitForFinished(15000)) {
            ::kill(-group, SIGKILL);
            server_.waitForFinished(15000);
        }
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString instanceConf_;
};

// The print side in a program of its own, talking to the given server.
class PrintPeer {
public:
    explicit PrintPeer(const QString& cupsSocket)
    {
        const QByteArray saved = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", cupsSocket.toUtf8());
        peer_ = std::make_unique<PeerProcess>(QStringLiteral(REPORT_PRINT_PEER_PATH));
        qputenv("CUPS_SERVER", saved);
    }
    bool started() const { return peer_->started(); }
    QString print(const QString& printer) { return peer_->send(QStringLiteral("print ") + printer); }

private:
    std::unique_ptr<PeerProcess> peer_;
};

QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The message text of a peer's "refused-..." answer.
QString decodedText(const QString& answer)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(answer.section(u' ', 2).toLatin1()));
}

TEST(ReportCupsTest, PrintFromThePreviewReachesTheQueueAndAStoppedServerGivesThePrintingMessage)
{
    PrivateCupsServer server;
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << "no private CUPS server: " << why.toStdString();
    ASSERT_TRUE(popplerInstalled());

    PrintPeer peer(server.socket());
    ASSERT_TRUE(peer.started());

    const QString printed = peer.print(queueName);
    ASSERT_TRUE(printed.startsWith(QLatin1String("printed "))) << printed.toStdString();
    const int pages = printed.section(u' ', 1).toInt();
    ASSERT_GT(pages, 1);
    ASSERT_TRUE(server.waitUntilIdle()) << server.errorLog().toStdString();
    const QStringList files = pdfsIn(server.outputFolder());
    ASSERT_EQ(files.size(), 1) << server.errorLog().toStdString();
    EXPECT_TRUE(files[0].startsWith(QLatin1String("Vehicle_Summary_Report"))) << files[0].toStdString();
    const QString file = server.outputFolder() + u'/' + files[0];
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Pages")), QString::number(pages));

    // An unknown printer on a running server.
    const QString unknown = peer.print(QStringLiteral("NoSuchQueue"));
    EXPECT_EQ(unknown.section(u' ', 0, 1), QStringLiteral("refused-open Problem"));

    server.stop();
    const QString refused = peer.print(queueName);
    ASSERT_EQ(refused.section(u' ', 0, 1), QStringLiteral("refused-open Problem")) << refused.toStdString();
    EXPECT_EQ(decodedText(refused), printingMessage());
    EXPECT_EQ(pdfsIn(server.outputFolder()).size(), 1);
}

// One way the spooler stops taking jobs, the command that undoes it, and the
// printer name the program prints to.
struct Refusal {
    const char* refuse;
    const char* undo;
    const char* printer;
};

TEST(ReportCupsTest, AQueueThatRefusesJobsGivesThePrintingMessageUntilItTakesThemAgain)
{
    PrivateCupsServer server;
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << "no private CUPS server: " << why.toStdString();
    ASSERT_TRUE(popplerInstalled());
    // The queue is also the server's default, for the rows that print to "DEFAULT".
    ASSERT_EQ(server.administer(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queueName}), QString());

    PrintPeer peer(server.socket());
    ASSERT_TRUE(peer.started());

    const Refusal refusals[] = {
        {"cupsreject", "cupsaccept", "VelmoraPDF"},  // not accepting jobs
        {"cupsdisable", "cupsenable", "VelmoraPDF"},  // stopped, still accepting
        {"cupsreject", "cupsaccept", "DEFAULT"},
        {"cupsdisable", "cupsenable", "default"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.refuse) + " printing to '" + refusal.printer + "'");
        ASSERT_EQ(server.administer(QLatin1String(refusal.refuse), {queueName}), QString());
        const QString refused = peer.print(QLatin1String(refusal.printer));
        ASSERT_EQ(refused.section(u' ', 0, 1), QStringLiteral("refused-open Problem")) << refused.toStdString();
        EXPECT_EQ(decodedText(refused), printingMessage());
        // Nothing was handed over: no job waits in the queue and no PDF appears.
        ASSERT_TRUE(server.waitUntilIdle()) << server.errorLog().toStdString();
        EXPECT_EQ(pdfsIn(server.outputFolder()), QStringList());

        ASSERT_EQ(server.administer(QLatin1String(refusal.undo), {queueName}), QString());
        const QString printed = peer.print(QLatin1String(refusal.printer));
        ASSERT_TRUE(printed.startsWith(QLatin1String("printed "))) << printed.toStdString();
        ASSERT_TRUE(server.waitUntilIdle()) << server.errorLog().toStdString();
        const QStringList files = pdfsIn(server.outputFolder());
        ASSERT_EQ(files.size(), 1) << server.errorLog().toStdString();
        // Cleared, since the next print of the same report writes the same file name.
        ASSERT_TRUE(QFile::remove(server.outputFolder() + u'/' + files[0]));
    }
}

}  // namespace
}  // namespace velmora::test
