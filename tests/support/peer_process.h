#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <signal.h>
#include <unistd.h>

namespace velmora::test {

// A peer program as a second process: commands go to its standard input,
// and each answer is one line of its output.
class PeerProcess {
public:
    // With arguments; ownGroup makes it the leader of a process group of its
    // own, so that killGroup() ends it with everything it started.
    explicit PeerProcess(const QString& program, const QStringList& arguments = {}, bool ownGroup = false,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ownGroup_ = ownGroup;
        if (ownGroup)
            process_.setChildProcessModifier([] { ::setpgid(0, 0); });
        process_.start();
        started_ = process_.waitForStarted(30000);
        if (started_)
            group_ = static_cast<pid_t>(process_.processId());
    }
    // Whatever path the test took: with a group of its own, what the peer
    // started (a script, a waiting tool) is ended too, even when the peer
    // itself was killed alone earlier.
    ~PeerProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(30000))
                kill();
        }
        if (ownGroup_ && group_ > 0 && groupLivesInThisSession())
            ::kill(-group_, SIGKILL);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return started_; }

    // Sends a command and returns its answer.
    QString send(const QString& command)
    {
        write(command);
        return readLine();
    }

    // Sends a command without waiting for an answer. Another program acts
    // between two turns of this one's event loop: what this one leaves for
    // its event loop to do first (releasing the reads it kept) is done first.
    void write(const QString& command)
    {
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten(30000);
    }

    // The next line the peer writes; a long wait only guards against a hung peer.
    QString readLine()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(120000))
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

    // SIGKILL to the peer's process group: the peer and what it started.
    // Returns when every member has ended, so that the locks they held are
    // free: a member still dying would otherwise look like one at work.
    void killGroup()
    {
        if (ownGroup_ && group_ > 0) {
            ::kill(-group_, SIGKILL);
            process_.waitForFinished(30000);
            for (int wait = 0; wait < 600 && groupLivesInThisSession(true); ++wait)
                ::usleep(50000);
        }
        group_ = 0;  // the whole group has had its SIGKILL
        process_.waitForFinished(30000);
    }

private:
    // A group id names this peer's group only while one of its members
    // lives (then it cannot be given to another process): some process of
    // this session must still have it. With runningOnly a zombie does not
    // count: it has released what it held.
    bool groupLivesInThisSession(bool runningOnly = false) const
    {
        const pid_t session = ::getsid(0);
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // After "pid (name) ": state, parent, group, session.
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 3 && fields.at(2).toLongLong() == group_ && fields.at(3).toLongLong() == session &&
                !(runningOnly && fields.at(0) == "Z"))
                return true;
        }
        return false;
    }

    QProcess process_;
    bool started_ = false;
    bool ownGroup_ = false;
    pid_t group_ = 0;
};

}  // namespace velmora::test
