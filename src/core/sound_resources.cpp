/*
 * Finds support files among the compiled-in resources by the beginning of their name, reads their
 * bytes and writes them to disk. Writing looks the row up first and opens the target only once its
 * bytes are in hand.
 */
#include "sound_resources.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "file_helpers.h"

namespace velmora {

namespace {
const QString soundFolder = QStringLiteral(":/SOUND/");
}

std::optional<QString> soundRowPath(const QString& name)
{
    const QStringList rows = QDir(soundFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& row : rows) {
        // The letter case must match here, and an empty name takes the first row.
        if (row.startsWith(name))
            return soundFolder + row;
    }
    return std::nullopt;
}

std::optional<QByteArray> soundRow(const QString& name)
{
    const std::optional<QString> path = soundRowPath(name);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QFileDevice::Permissions programPermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
}

bool writeSoundRow(const QString& name, const QString& path, SoundWrite when, QFileDevice::Permissions permissions)
{
    // A file spelled in another letter case is the same file.
    const QString existing = matchingFile(path);
    if (when == SoundWrite::WhenMissing && !existing.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = soundRow(name);
    if (!bytes)
        return false;
    QSaveFile file(existing.isEmpty() ? path : existing);
    // Leaving before commit() discards the temporary file, so an earlier file at the target stays
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return false;
    // Set before commit(), so the file already has its permissions when it appears under its final
    // name.
    file.setPermissions(permissions);
    return file.commit();
}

}  // namespace velmora
