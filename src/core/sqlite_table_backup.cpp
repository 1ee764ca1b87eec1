// Copies of a whole table file through SQLite's backup API.

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "sqlite_table_engine.h"
#include "table_row_copy.h"

namespace velmora {

using table_sql::Connection;
using table_sql::Query;
using table_sql::ReadTogether;

namespace {

// How often a busy source is tried again, in steps of 10 ms: as long as the
// engine waits for any busy table.
constexpr int busyTries = 500;

}  // namespace

void SqliteTableEngine::copyTo(const TableLocation& destination)
{
    // Into a folder the copy is the file itself, under the same file name.
    if (destination.kind() == TableLocation::Kind::Folder) {
        if (QFileInfo(destination.folderPath()).canonicalFilePath() == QFileInfo(path_).canonicalPath())
            throw TableError(name_, QString(), QStringLiteral("cannot copy a table into itself"));
        backUpTo(destination.folderPath() + QFileInfo(path_).fileName());
        return;
    }
    table_row_copy::copyTo(*this, destination);
}

void SqliteTableEngine::backUpTo(const QString& destination)
{
    // The copy is a new file nobody else has open.
    QFile::remove(destination);
    QFile::remove(destination + QStringLiteral("-journal"));
    Connection target(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, name_);
    // The copy is whole only when this returns; until then it need not be
    // forced to disk, which keeps the source's readers' hold short.
    target.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    target.exec(QStringLiteral("PRAGMA journal_mode = OFF"));

    // One read transaction on the source: its shared lock is taken here,
    // waiting for writers as every read does, and held until the copy is
    // whole, so the copy is one committed state of the file.
    ReadTogether together(*db_);
    {
        Query q(*db_, "SELECT count(*) FROM sqlite_master");
        q.next();
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", db_->handle(), "main");
    if (!backup)
        target.fail(sqlite3_errcode(target.handle()), QStringLiteral("copy"));
    int rc = SQLITE_OK;
    for (int tries = 0; tries < busyTries; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(10);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        target.fail(rc, QStringLiteral("copy"));
    if (finished != SQLITE_OK)
        target.fail(finished, QStringLiteral("copy"));
}

}  // namespace velmora
