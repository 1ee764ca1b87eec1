/*
 * Keeps the record of a running restore, a small text file that the program and the restore script
 * share. It serves three ends at once: its step lines tell how far the run came, a flock on it
 * tells whether the script still runs, and its token line tells the script whether its run is
 * still wanted. The shell lines built here must therefore match the format that the functions here
 * write and read.
 */
#include "restore_record.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "backup_scripts.h"
#include "file_helpers.h"

namespace velmora {

namespace {

// Also the prefix by which safety folders are recognised, so their names must start with it.
const QString recordName = QStringLiteral(".velmora-restore");

}  // namespace

QString restoreRecordPath(const QString& folder) { return folder + recordName; }

bool isRestoreWorkFile(const QString& name) { return name.startsWith(recordName); }

bool writeRestoreRecord(const QString& folder, const RestoreRecord& record)
{
    // Each line ends with '\n', so a step appended later, by the program or the script, starts on
    // a line of its own. The values must hold no line break.
    QString text = QStringLiteral("token=") + record.token + QStringLiteral("\nsafety=") + record.safety +
                   QStringLiteral("\narchive=") + record.archive + u'\n';
    for (const QString& step : record.steps)
        text += QStringLiteral("step=") + step + u'\n';
    // writeWholeFile returns a text that is empty on success.
    return writeWholeFile(restoreRecordPath(folder), text.toUtf8()).isEmpty();
}

bool appendRestoreStep(const QString& folder, const QString& step)
{
    QFile file(restoreRecordPath(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = (QStringLiteral("step=") + step + u'\n').toUtf8();
    return file.write(line) == line.size() && file.flush();
}

std::optional<RestoreRecord> readRestoreRecord(const QString& folder)
{
    QFile file(restoreRecordPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    RestoreRecord record;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString key = line.section(u'=', 0, 0);
        // Takes everything after the first '=', so "archive=A=B.ZIP" gives "A=B.ZIP".
        const QString value = line.section(u'=', 1);
        if (key == QLatin1String("token"))
            record.token = value;
        else if (key == QLatin1String("safety"))
            record.safety = value;
        else if (key == QLatin1String("archive"))
            record.archive = value;
        else if (key == QLatin1String("step"))
            record.steps.append(value);
    }
    // A safety folder name with a separator would reach outside the folder.
    if (record.token.isEmpty() || !isRestoreWorkFile(record.safety) || record.safety.contains(u'/'))
        return std::nullopt;
    return record;
}

void removeRestoreRecord(const QString& folder) { QFile::remove(restoreRecordPath(folder)); }

std::unique_ptr<RestoreRecordLock> RestoreRecordLock::take(const QString& folder)
{
    // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor, which would hold
    // the lock beyond this object's life.
    const int fd = ::open(QFile::encodeName(restoreRecordPath(folder)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // LOCK_NB makes this return at once instead of waiting for the script to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RestoreRecordLock>(new RestoreRecordLock(fd));
}

// Closing the only descriptor of this open file releases the flock.
RestoreRecordLock::~RestoreRecordLock() { ::close(fd_); }

// The lock comes before the token test: a script that waited while the record was removed or
// replaced then reads the file anew by its path, misses its token and exits. grep -x matches the
// whole line, so a longer token does not pass.
QStringList restoreScriptGuard(const QString& folder, const QString& token)
{
    const QString record = shellQuoted(restoreRecordPath(folder));
    return {
        QStringLiteral("exec 9<") + record + QStringLiteral(" || exit 1"),
        QStringLiteral("flock -x 9 || exit 1"),
        QStringLiteral("grep -qx ") + shellQuoted(QStringLiteral("token=") + token) + u' ' + record +
            QStringLiteral(" || exit 1"),
    };
}

// The && keeps the step out of the record when command fails; for the step "copied" the line added
// is step=copied.
QString stepAfter(const QString& command, const QString& folder, const QString& step)
{
    return command + QStringLiteral(" && echo ") + shellQuoted(QStringLiteral("step=") + step) + QStringLiteral(" >>") +
           shellQuoted(restoreRecordPath(folder));
}

}  // namespace velmora
