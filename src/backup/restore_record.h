#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velmora {

// The record a restore keeps in the register's folder while it runs, so
// that the next start on any workstation can tell where it stopped. The
// file ".velmora-restore" holds lines "key=value": token (this run's own
// mark), safety (the safety folder's name), archive (the archive's name),
// then one "step=..." line per step reached, appended as it goes; the
// restore script appends its own steps.
struct RestoreRecord {
    QString token;
    QString safety;
    QString archive;
    QStringList steps;
};

QString restoreRecordPath(const QString& folder);

// The record itself and the safety folders next to it: a restore's working
// files, never backed up and never taken for the register's own files.
bool isRestoreWorkFile(const QString& name);

// Writes a new record (replacing any); false when it cannot be written.
bool writeRestoreRecord(const QString& folder, const RestoreRecord& record);
// Appends a step to the record in place (the script holds the file open).
bool appendRestoreStep(const QString& folder, const QString& step);
// The record in folder; nothing when there is none or it is unreadable.
std::optional<RestoreRecord> readRestoreRecord(const QString& folder);
void removeRestoreRecord(const QString& folder);

// The restore script holds the record locked (flock) while it runs, even
// when the program that started it has ended. Held here, the script is not
// running, and one started late finds its token gone and does nothing.
class RestoreRecordLock {
public:
    // Null when the script holds it, or there is no record.
    static std::unique_ptr<RestoreRecordLock> take(const QString& folder);
    ~RestoreRecordLock();
    RestoreRecordLock(const RestoreRecordLock&) = delete;
    RestoreRecordLock& operator=(const RestoreRecordLock&) = delete;

private:
    explicit RestoreRecordLock(int fd) : fd_(fd) {}
    int fd_;
};

// The script's first lines: lock the record (waiting while a start that
// settles an interrupted restore holds it) and go on only while it still
// names this run.
QStringList restoreScriptGuard(const QString& folder, const QString& token);
// A script line that appends step to the record when command succeeds.
QString stepAfter(const QString& command, const QString& folder, const QString& step);

}  // namespace velmora
