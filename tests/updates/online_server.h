#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace velmora::test {

// A real HTTP server on 127.0.0.1 (Python's http.server) serving the files
// of one folder. Each body is sent in pieces of chunkSize bytes with
// chunkDelay seconds after each, so a slow download can be watched. Three
// paths behave on purpose: "/silent" never answers, "/empty" answers with an
// empty body, "/endless" sends a body without announcing its size and never
// ends it (until the client goes). Every requested path is logged. The server stops when the
// object goes (and by itself when the test process goes). Given a
// certificate and its key (PEM files) it speaks https.
class OnlineServer {
public:
    explicit OnlineServer(const QString& folder, double chunkDelay = 0, int chunkSize = 1 << 16,
                          const QString& certificate = QString(), const QString& key = QString())
        : log_(folder + QStringLiteral(".requests")), scheme_(certificate.isEmpty() ? "http" : "https")
    {
        const QString script = folder + QStringLiteral(".server.py");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(serverScript()) <= 0) {
            ADD_FAILURE() << "cannot write the server script";
            return;
        }
        file.close();
        process_.start(QStringLiteral("python3"), {script, folder, QString::number(chunkDelay),
                                                   QString::number(chunkSize), log_, certificate, key});
        if (!process_.waitForStarted(30000)) {
            ADD_FAILURE() << "python3 did not start";
            return;
        }
        // The first line is the port the server listens on.
        while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {}
        port_ = process_.readLine().trimmed().toInt();
        if (port_ <= 0)
            ADD_FAILURE() << "the server did not report its port: " << process_.readAllStandardError().toStdString();
    }

    ~OnlineServer()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }

    OnlineServer(const OnlineServer&) = delete;
    OnlineServer& operator=(const OnlineServer&) = delete;

    bool running() const { return port_ > 0; }
    QString address() const { return QStringLiteral("%1://127.0.0.1:%2").arg(scheme_).arg(port_); }

    // The paths requested so far, in order.
    QStringList requests() const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    static QByteArray serverScript()
    {
        return R"PY(
import http.server, os, ssl, sys, threading, time, urllib.parse

root, delay, chunk, log = os.path.realpath(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
certificate, key = sys.argv[5], sys.argv[6]
lock = threading.Lock()

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with lock, open(log, 'a') as f:
            f.write(self.path + '\n')
        name = urllib.parse.unquote(self.path.split('?')[0]).lstrip('/')
        if name == 'silent':
            time.sleep(3600)
            return
        if name == 'endless':
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b'x' * chunk)
                    self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                return
        if name == 'empty':
            data = b''
        else:
            path = os.path.realpath(os.path.join(root, name))
            if not path.startswith(root + os.sep) or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, 'rb') as f:
                data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        for i in range(0, len(data), chunk):
            self.wfile.write(data[i:i + chunk])
            self.wfile.flush()
            if delay:
                time.sleep(delay)

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
if certificate:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
# Ends with the test: its end closes this program's input.
threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
server.serve_forever()
)PY";
    }

    QString log_;
    QString scheme_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace velmora::test
