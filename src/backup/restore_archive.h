#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace velmora {

struct ArchiveFile {
    QString name;  // stored path, '/' separated
    qint64 size = 0;
    quint32 crc = 0;  // CRC-32 of its bytes
};

// The files of a register's back-up archive, after reading every one
// through so that its check sum is tested. Nothing when the archive cannot
// be opened, an entry is damaged, or it lacks the register's database
// container or one of the register's tables at its top.
std::optional<QVector<ArchiveFile>> registerArchiveFiles(const QString& path);

// True when folder holds every file of the archive, each with its size and
// check sum: the extraction has put the archive's files back whole.
bool holdsArchiveFiles(const QString& folder, const QVector<ArchiveFile>& files);

}  // namespace velmora
