#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace velmora::test {

// The peer program as a second running copy of Velmora, working in the same
// root folder (VELMORA_ROOT is inherited).
class SecondCopy {
public:
    explicit SecondCopy(const QStringList& arguments)
    {
        process_.setProgram(QStringLiteral(SINGLE_INSTANCE_PEER));
        process_.setArguments(arguments);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(10000)) << "the second copy did not start";
    }
    ~SecondCopy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(10000))
                process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // The first line it prints: "held" or "refused" for the holding modes.
    QString firstLine()
    {
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(10000);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // Lets a holding copy end; its exit code.
    int finish()
    {
        process_.closeWriteChannel();
        EXPECT_TRUE(process_.waitForFinished(10000)) << "the second copy did not end";
        rest_ = QString::fromUtf8(process_.readAllStandardOutput());
        return process_.exitCode();
    }

    // What it printed after the first line, once finished.
    QStringList restLines() const { return rest_.split(u'\n', Qt::SkipEmptyParts); }

private:
    QProcess process_;
    QString rest_;
};

}  // namespace velmora::test
