#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace velmora::test {

// The table_peer program as a second process: commands go to its standard
// input, and each answer is one line of its output.
class TablePeer {
public:
    TablePeer()
    {
        process_.setProgram(QStringLiteral(TABLE_PEER_PATH));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        started_ = process_.waitForStarted(30000);
    }
    ~TablePeer()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000))
            kill();
    }
    TablePeer(const TablePeer&) = delete;
    TablePeer& operator=(const TablePeer&) = delete;

    bool started() const { return started_; }

    // Sends a command and returns its answer.
    QString send(const QString& command)
    {
        write(command);
        return readLine();
    }

    // Sends a command without waiting for an answer.
    void write(const QString& command)
    {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten(30000);
    }

    // The next line the peer writes; a long wait only guards against a hung peer.
    QString readLine()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(60000))
                return QStringLiteral("<no answer>");
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // SIGKILL: the peer gets no chance to finish anything.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    bool started_ = false;
};

}  // namespace velmora::test
