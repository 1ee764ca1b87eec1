#pragma once

#include <QProcess>
#include <QString>

namespace velmora::test {

// The chanproj_peer program as a second process: commands go to its
// standard input, each answer is one line of its output.
class ChanprojPeer {
public:
    ChanprojPeer()
    {
        process_.setProgram(QStringLiteral(CHANPROJ_PEER_PATH));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        started_ = process_.waitForStarted(30000);
    }
    ~ChanprojPeer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    ChanprojPeer(const ChanprojPeer&) = delete;
    ChanprojPeer& operator=(const ChanprojPeer&) = delete;

    bool started() const { return started_; }

    QString send(const QString& command)
    {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten(30000);
        while (!process_.canReadLine()) {
            // The long wait only guards against a hung peer.
            if (!process_.waitForReadyRead(120000))
                return QStringLiteral("<no answer>");
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess process_;
    bool started_ = false;
};

}  // namespace velmora::test
