#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The register's files that a restore erases: in folder (not below it),
// every file matching "*.DB*", "*.CDX", "*.DC*", "*.FP*", "*.TB*" or
// "*.BAK" (letter case ignored), and the archive copy named archive.
QStringList restoreErasedFiles(const QString& folder, const QString& archive);

// The files a restore erases, kept aside in a safety folder inside the
// register's folder until the extraction has put the register back; then
// removed, or put back in place when the extraction failed.
class SafetyCopy {
public:
    SafetyCopy(QString folder, QString archive);

    // Moves the erased files into a new safety folder. False, with every
    // file back in place, when that cannot be done.
    bool keep();
    // Puts the kept files back, replacing what a failed extraction left
    // under the erased names. False when a file could not be put back; the
    // safety folder then stays.
    bool putBack();
    // Deletes the safety folder and the files in it.
    void discard();

    const QString& safetyFolder() const { return safety_; }

private:
    bool moveBack(const QStringList& names);

    QString folder_;
    QString archive_;
    QString safety_;
    QStringList kept_;
};

}  // namespace velmora
