#include "updater.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ini_lines.h"
#include "paths.h"
#include "program_check.h"
#include "refused_update.h"
#include "table_files.h"
#include "updater_log.h"

namespace velmora {

namespace {

const QString programName = QStringLiteral("Velmora.EXE");
const QString iniName = QStringLiteral("Velmora.INI");

// Velmora hands over just before it ends; a machine under load or a slow
// network share may take a while to let it go.
constexpr int waitLimitMinutes = 10;

// A program that cannot say its version in this time will not start either.
constexpr int versionQueryLimitMs = 5000;

// A step that did not work, with the reason for the log.
struct Failure {
    QString reason;
};

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Velmora holds the single-instance file with an exclusive flock for its
// whole run; once the lock can be taken, Velmora has ended. The lock is
// let go at once so the restarted program can take it.
void waitForProgramToEnd(const UpdaterLog& log)
{
    const QByteArray path = QFile::encodeName(instanceFilePath());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return;  // no copy of Velmora has run on this machine
        throw Failure{QStringLiteral("cannot open %1: %2").arg(instanceFilePath(), systemError())};
    }
    const QDeadlineTimer deadline{std::chrono::minutes(waitLimitMinutes)};
    bool waiting = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const QString reason = systemError();
            ::close(fd);
            throw Failure{QStringLiteral("cannot lock %1: %2").arg(instanceFilePath(), reason)};
        }
        if (deadline.hasExpired()) {
            ::close(fd);
            throw Failure{QStringLiteral("Velmora was still running after %1 minutes").arg(waitLimitMinutes)};
        }
        if (!waiting)
            log.write(QStringLiteral("waiting for Velmora to end"));
        waiting = true;
        QThread::msleep(100);
    }
    ::close(fd);
}

// The folder that line 11 of the INI file in the program folder names.
QString updateLocation(const QString& programFolder)
{
    const QString iniPath = findFileIgnoringCase(programFolder + iniName);
    QFile ini(iniPath);
    if (!ini.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot read %1: %2").arg(iniPath, ini.errorString())};
    const QString location = iniLineValue(splitIniLines(ini.readAll()), iniUpdateLocationLine);
    if (location.isEmpty())
        throw Failure{QStringLiteral("%1 names no update location").arg(iniPath)};
    if (location == iniTempDirMarker)
        return defaultTempDir();
    return withTrailingSeparator(location);
}

// Copies the new program beside the old one in pieces, so a program of any
// size takes little memory.
void copyBeside(const QString& source, QTemporaryFile& beside, const QString& target, const QString& programFolder)
{
    QFile file(source);
    if (!QFileInfo(source).isFile())
        throw Failure{QStringLiteral("there is no new program %1").arg(source)};
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot read the new program %1: %2").arg(source, file.errorString())};
    if (!beside.open())
        throw Failure{QStringLiteral("cannot write in %1: %2").arg(programFolder, beside.errorString())};
    QByteArray piece;
    while (!(piece = file.read(1 << 20)).isEmpty()) {
        if (beside.write(piece) != piece.size())
            throw Failure{
                QStringLiteral("cannot write the new program beside %1: %2").arg(target, beside.errorString())};
    }
    if (file.error() != QFileDevice::NoError)
        throw Failure{QStringLiteral("cannot read the new program %1: %2").arg(source, file.errorString())};
    if (!beside.flush() || ::fsync(beside.handle()) != 0)
        throw Failure{QStringLiteral("cannot write the new program beside %1: %2").arg(target, beside.errorString())};
}

// The old program's permissions, so it stays runnable for the same people;
// a first install gets the usual ones of a program.
QFileDevice::Permissions newPermissions(const QString& target)
{
    const QFileInfo old(target);
    QFileDevice::Permissions permissions = old.exists() ? old.permissions()
                                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                              QFileDevice::ExeGroup | QFileDevice::ExeOther;
    permissions &= ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    return permissions | QFileDevice::ExeOwner;
}

bool renameFile(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The old program under the backup name, as a second link to the same file
// (or, where links are not possible, a copy); the old program stays in
// place meanwhile.
void keepBackup(const QString& target, const QString& backup)
{
    if (!QFileInfo::exists(target))
        return;  // a first install has nothing to keep
    QFile::remove(backup);
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return;
    if (!QFile::copy(target, backup))
        throw Failure{QStringLiteral("cannot keep the old program as %1").arg(backup)};
}

// Written beside the old program, checked, and renamed over it, so the
// folder holds either the old program or the whole new one, never a part
// of it. The new file keeps the update file's modification time: the next
// start then finds both stamps equal and does not hand over again.
void replaceProgram(const QString& source, const QString& target, const QString& backup, const QString& programFolder)
{
    QTemporaryFile beside(programFolder + QStringLiteral(".Velmora.EXE.XXXXXX"));
    copyBeside(source, beside, target, programFolder);
    const QString problem = programFileProblem(beside.fileName());
    if (!problem.isEmpty())
        throw Failure{QString(problem).replace(beside.fileName(), source)};
    if (!beside.setPermissions(newPermissions(target)))
        throw Failure{QStringLiteral("cannot make %1 runnable: %2").arg(beside.fileName(), beside.errorString())};
    beside.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    beside.close();
    keepBackup(target, backup);
    if (!renameFile(beside.fileName(), target))
        throw Failure{QStringLiteral("cannot put the new program in place as %1: %2").arg(target, systemError())};
    beside.setAutoRemove(false);
}

// The new program in place must start and say what it is; otherwise the
// old one goes back.
void checkItStarts(const QString& target, const QString& backup, const QString& programFolder)
{
    const QString problem = versionQueryProblem(target, programFolder, versionQueryLimitMs);
    if (problem.isEmpty())
        return;
    if (!QFileInfo::exists(backup))
        QFile::remove(target);  // a first install: no program is better than one that cannot start
    else if (!renameFile(backup, target))
        throw Failure{problem + QStringLiteral("; the old program could not be put back: ") + systemError()};
    throw Failure{problem + QStringLiteral("; the old program is back in place")};
}

void startProgram(const QString& program, const QString& programFolder)
{
    if (!QProcess::startDetached(program, {}, programFolder))
        throw Failure{QStringLiteral("cannot start %1").arg(program)};
}

// Recorded for the program's next start; an update that names no file
// (no INI file, no location) is not recorded, as there is nothing to skip.
void recordRefusal(const QString& programFolder, const QString& source, const QString& reason)
{
    const QFileInfo refused(source);
    if (!refused.isFile())
        return;
    writeRefusedUpdate(programFolder, {refused.size(), refused.lastModified(), reason, false});
}

}  // namespace

int runUpdater(const QString& programFolder)
{
    const UpdaterLog log(programFolder);
    const QString target = findFileIgnoringCase(programFolder + programName);
    const QString backup = target + QStringLiteral(".BAK");
    QString source;
    try {
        waitForProgramToEnd(log);
        const QString location = updateLocation(programFolder);
        source = findFileIgnoringCase(location + programName);
        if (QFileInfo(source).isFile() && QFileInfo::exists(target) &&
            QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            throw Failure{QStringLiteral("the update location %1 is the program folder").arg(location)};
        replaceProgram(source, target, backup, programFolder);
        checkItStarts(target, backup, programFolder);
        forgetRefusedUpdate(programFolder);
        log.write(QStringLiteral("replaced %1 by %2, the old program kept as %3").arg(target, source, backup));
    } catch (const Failure& failure) {
        log.write(QStringLiteral("update failed, the old program stays in place: ") + failure.reason);
        recordRefusal(programFolder, source, failure.reason);
        return 1;
    }
    try {
        startProgram(target, programFolder);
    } catch (const Failure& failure) {
        log.write(failure.reason);
        return 2;
    }
    return 0;
}

}  // namespace velmora
