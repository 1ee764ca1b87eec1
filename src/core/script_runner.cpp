#include "script_runner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include <signal.h>

namespace velmora {

namespace {

const QString shell = QStringLiteral("/bin/sh");
// How long a terminal that returned at once is given to start the script
// (a loaded desktop may take seconds to start a shell),
// in tenths of a second.
constexpr int startWaitTries = 150;

// Exit code of a finished process, -1 when it did not end by itself.
int exitCodeOf(const QProcess& process)
{
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

int runDirectly(const QString& scriptPath)
{
    QProcess process;
    process.setProgram(shell);
    process.setArguments({scriptPath});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    return exitCodeOf(process);
}

std::optional<qint64> readNumber(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 value = file.readAll().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int runInTerminal(const QString& scriptPath, const QString& terminal)
{
    QTemporaryDir work;
    if (!work.isValid())
        return -1;
    const QString statusFile = work.filePath(QStringLiteral("status"));
    const QString pidFile = work.filePath(QStringLiteral("pid"));
    // Every path reaches the inner shell as an argument ($0, $1, $2), never
    // as part of the command text, so no folder name can run a command. The
    // process id and status files appear whole, by renaming, so neither is
    // ever read half written.
    const QString inner = QStringLiteral("echo $$ >\"$2.part\"; mv -f \"$2.part\" \"$2\"; /bin/sh \"$0\"; status=$?; "
                                         "echo $status >\"$1.part\"; mv -f \"$1.part\" \"$1\"");
    QProcess process;
    process.setProgram(terminal);
    process.setArguments({QStringLiteral("-e"), shell, QStringLiteral("-c"), inner, scriptPath, statusFile, pidFile});
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    // Some terminals hand the window to a server and return at once; the
    // inner shell then still runs, and is waited for by its process id,
    // once it has had a moment to start.
    for (int tries = 0; tries < startWaitTries && !QFile::exists(pidFile) && !QFile::exists(statusFile); ++tries)
        QThread::msleep(100);
    if (const auto pid = readNumber(pidFile); pid && !QFile::exists(statusFile)) {
        while (::kill(static_cast<pid_t>(*pid), 0) == 0 && !QFile::exists(statusFile))
            QThread::msleep(100);
    }
    const auto status = readNumber(statusFile);
    return status ? static_cast<int>(*status) : -1;
}

}  // namespace

ScriptConsole installedTerminal()
{
    for (const QString& name : {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return {found};
    }
    return {};
}

int runShellScript(const QString& scriptPath, const ScriptConsole& console)
{
    if (!QFile::exists(scriptPath))
        return -1;
    return console.terminal.isEmpty() ? runDirectly(scriptPath) : runInTerminal(scriptPath, console.terminal);
}

}  // namespace velmora
