#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// The register's files that a restore erases: in folder (not below it),
// every file matching "*.DB*", "*.CDX", "*.DC*", "*.FP*", "*.TB*" or
// "*.BAK" (letter case ignored), and the archive copy named archive. The
// lock file "LOCKED.DCT" is no file of the register and stays.
QStringList restoreErasedFiles(const QString& folder, const QString& archive);

// The files a restore erases, kept aside in a safety folder inside the
// register's folder until the extraction has put the register back; then
// removed, or put back in place when the extraction failed.
class SafetyCopy {
public:
    // A new safety copy for folder, or (safetyName given) the one an
    // interrupted restore left there.
    SafetyCopy(QString folder, QString archive, const QString& safetyName = {});

    // Makes the empty safety folder, so its name can be recorded before
    // anything is moved.
    bool makeFolder();
    // Moves the erased files into the safety folder; afterFirst runs once
    // the first one is there. False, with every file back in place, when
    // that cannot be done.
    bool moveAside(const std::function<void()>& afterFirst = {});
    // Puts the kept files back. Once every erased file was set aside, what
    // a failed extraction left under the erased names is removed first;
    // before that, the files still in place are the register's own and
    // stay. False when a file could not be put back; the safety folder then
    // stays.
    bool putBack(bool allSetAside = true);
    // Deletes the safety folder and the files in it.
    void discard();

    // Its name in the register's folder, and its path ending in '/'.
    QString safetyName() const;
    const QString& safetyFolder() const { return safety_; }

private:
    bool moveBack();

    QString folder_;
    QString archive_;
    QString safety_;
};

}  // namespace velmora
