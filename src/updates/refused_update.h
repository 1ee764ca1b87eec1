#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <optional>

namespace velmora {

// What the updater leaves in the program folder when it did not install a
// new program: "VelmoraUpdater.REF", naming the refused file by its size
// and modification time and saying why. The local update check does not
// hand over again for that same file (it would be refused again at every
// start), and the next start tells the user once. Shared by the program and
// the updater, so it needs Qt Core only.
struct RefusedUpdate {
    qint64 size = -1;
    QDateTime modified;
    QString reason;  // in words a user can read
    bool told = false;  // the user has seen it

    // The file at `file` is still the one that was refused.
    bool isSameFile(const QFileInfo& file) const;
};

QString refusedUpdatePath(const QString& programFolder);
std::optional<RefusedUpdate> readRefusedUpdate(const QString& programFolder);
bool writeRefusedUpdate(const QString& programFolder, const RefusedUpdate& refused);
void forgetRefusedUpdate(const QString& programFolder);

}  // namespace velmora
