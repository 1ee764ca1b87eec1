/*
 * Writes each message to stderr first and then, with the local time, to a log file, trying the
 * program folder before the temporary one.
 */
#include "updater_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "paths.h"

namespace velmora {

namespace {

const QString logName = QStringLiteral("VelmoraUpdater.LOG");

// Opened and closed for each line, so earlier lines are already handed over if the updater stops
// abruptly.
bool appendLine(const QString& path, const QByteArray& line)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size();
}

}  // namespace

UpdaterLog::UpdaterLog(QString programFolder) : programFolder_(std::move(programFolder)) {}

void UpdaterLog::write(const QString& text) const
{
    std::fprintf(stderr, "VelmoraUpdater: %s\n", qPrintable(text));
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + text + u'\n').toUtf8();
    if (appendLine(programFolder_ + logName, line))
        return;
    // The folder may not exist yet. A failure here is ignored, so logging cannot stop an update.
    QDir().mkpath(defaultTempDir());
    appendLine(defaultTempDir() + logName, line);
}

}  // namespace velmora
