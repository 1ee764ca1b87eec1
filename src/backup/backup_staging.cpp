#include "backup_staging.h"

#include <QDir>
#include <QFileInfo>

#include "file_helpers.h"
#include "program_variables.h"
#include "table.h"

namespace velmora {

namespace {

bool isTableFile(const QString& name)
{
    return name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive);
}

bool isJournal(const QString& name) { return name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive); }

bool copyTable(const QString& source, const QString& destination)
{
    std::unique_ptr<Table> table;
    try {
        table = Table::open(source, OpenMode::ReadOnly);
    } catch (const TableError& error) {
        // A file of another program is copied as any other file; a table
        // that cannot be read now (held for a table make) fails the copy.
        if (error.reason().startsWith(QLatin1String("not a table")))
            return COPY_FILE(source, destination);
        return false;
    }
    try {
        table->copyTo(destination);
        return true;
    } catch (const TableError&) {
        return false;
    }
}

bool copyFolder(const QString& from, const QString& to, const QString& leaveOut)
{
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString destination = to + name;
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = copyFolder(entry.filePath() + u'/', destination + u'/', QString()) && ok;
        else if (!entry.isFile() || isJournal(name) || name.compare(leaveOut, Qt::CaseInsensitive) == 0)
            continue;
        else if (isTableFile(name))
            ok = copyTable(entry.filePath(), destination) && ok;
        else
            ok = COPY_FILE(entry.filePath(), destination) && ok;
    }
    return ok;
}

}  // namespace

QString backupStagingFolder() { return pv().tempdir + QStringLiteral("BACKUP/"); }

bool copyRegisterFolder(const QString& registerFolder, const QString& staging, const QString& leaveOut)
{
    QDir(staging).removeRecursively();
    return copyFolder(registerFolder, staging, leaveOut);
}

}  // namespace velmora
