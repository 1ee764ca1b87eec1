#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace velmora {

// The resource table SOUND: the support files compiled into the program,
// one Qt resource under ":/SOUND/" per row. A row is the first resource, in
// name order, whose name begins with the wanted name.

// The row's resource path (":/SOUND/..."); nothing when there is no such row.
std::optional<QString> soundRowPath(const QString& name);
std::optional<QByteArray> soundRow(const QString& name);

enum class SoundWrite {
    WhenMissing,  // an existing file, in any letter case, is kept
    Always,  // an existing file is replaced
};

// Writes the row `name` to `path` (through a temporary file). Programs get
// execute permission. Returns true when the file was written; false when it
// was kept, the row does not exist or the write failed.
bool writeSoundRow(const QString& name, const QString& path, SoundWrite when,
                   QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);

// The permissions a written program gets.
QFileDevice::Permissions programPermissions();

}  // namespace velmora
