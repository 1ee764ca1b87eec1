/*
 * Puts together the folder that a back-up is zipped from, for a register in a folder or on a
 * server. The folder path closes the write gate and then walks the register recursively, sending
 * table files through the table engine and other files through a plain copy. The server path hands
 * the whole job to register_transfer and turns its exceptions into text. Both empty staging before
 * they start and report failure only by their result, so after false the staging folder can hold
 * part of a register.
 */
#include "backup_staging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "backup_scripts.h"
#include "file_helpers.h"
#include "program_variables.h"
#include "register_lock.h"
#include "register_transfer.h"
#include "restore_record.h"
#include "table.h"

namespace velmora {

namespace {

bool isTableFile(const QString& name)
{
    return name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive);
}

TableKind kindOfFile(const QString& name)
{
    return name.endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive) ? TableKind::Container : TableKind::Table;
}

bool isJournal(const QString& name) { return name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive); }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Files of the register folder's top that are no part of the register.
bool leftOut(const QString& name, const QString& archive)
{
    // The names compare without regard to case, but a restore's working files are matched by their
    // exact prefix.
    return sameName(name, archive) || sameName(name, partName(archive)) ||
           sameName(name, QStringLiteral("LOCKED.DCT")) || sameName(name, QStringLiteral("Velmora.LCK")) ||
           isRestoreWorkFile(name);
}

// Copies the table file source (in the folder from) into the folder to
// under its own name.
bool copyTable(const QFileInfo& source, const QString& to)
{
    std::unique_ptr<Table> table;
    try {
        // completeBaseName drops only the last suffix, so a file "A.B.DBF" is opened as the table
        // "A.B".
        table = Table::open(TableLocation::folder(source.path()), source.completeBaseName(), OpenMode::ReadOnly,
                            kindOfFile(source.fileName()));
    } catch (const TableError& error) {
        // A file of another program is copied as any other file; a table
        // that cannot be read now (held for a table make) fails the copy.
        if (error.reason().startsWith(QLatin1String("not a table")))
            return COPY_FILE(source.filePath(), to + source.fileName());
        return false;
    }
    try {
        table->copyTo(TableLocation::folder(to));
        return true;
    } catch (const TableError&) {
        return false;
    }
}

// Both folder paths must end with '/', since names are simply appended to them. A non-empty
// archive marks the top level: the recursion passes an empty one, so leftOut applies only there,
// while journals and symbolic links are skipped at every depth.
bool copyFolder(const QString& from, const QString& to, const QString& archive)
{
    if (!QDir().mkpath(to))
        return false;
    // The copy stands before "&& ok" in each case below, so one failure does not stop the rest
    // from being copied, yet the result stays false.
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString destination = to + name;
        // Following a link could copy files from outside the register or loop back into a parent
        // folder.
        if (entry.isSymLink() || (!archive.isEmpty() && leftOut(name, archive)))
            continue;
        if (entry.isDir())
            ok = copyFolder(entry.filePath() + u'/', destination + u'/', QString()) && ok;
        else if (!entry.isFile() || isJournal(name))
            continue;
        else if (isTableFile(name))
            ok = copyTable(entry, to) && ok;
        else
            ok = COPY_FILE(entry.filePath(), destination) && ok;
    }
    return ok;
}

}  // namespace

QString backupStagingFolder() { return pv().tempdir + QStringLiteral("BACKUP/"); }

QStringList namesNotBackedUp(const QString& registerFolder)
{
    QStringList names;
    const QDir top(registerFolder);
    QDirIterator it(registerFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = top.relativeFilePath(it.filePath());
        // Only the first part of the relative path is tested, so everything inside a restore's
        // safety folder is passed over too.
        if (!it.fileInfo().isSymLink() && !isRestoreWorkFile(relative.section(u'/', 0, 0)) &&
            (it.fileName().contains(u'\\') || it.fileName().contains(u':')))
            names.append(relative);
    }
    // The iterator promises no order; sorting gives the same list for the same files.
    names.sort();
    return names;
}

bool copyRegisterFolder(const QString& registerFolder, const QString& staging, const QString& archive)
{
    // Without this, files since deleted from the register would stay in staging and come back with
    // the next archive.
    QDir(staging).removeRecursively();
    // Writers on every workstation wait while the gate is closed; the
    // copies are not forced to disk, so this takes moments.
    const auto gate = ClosedGate::close(registerFolder);
    // A gate that could not be closed stops the copy before it begins. The gate is a local, so it
    // stays closed until copyFolder has returned.
    return gate && copyFolder(registerFolder, staging, archive);
}

bool copyServerRegister(const RegisterLocation& location, const QString& staging, QString* why)
{
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        *why = QStringLiteral("The folder ") + staging + QStringLiteral(" could not be made.");
        return false;
    }
    // Both kinds of exception end as text in why; why is left untouched on success.
    try {
        register_transfer::copyServerToFolder(location, staging);
        return true;
    } catch (const register_transfer::TransferError& error) {
        *why = transferFailure(error);
    } catch (const TableError& error) {
        *why = QString::fromUtf8(error.what());
    }
    return false;
}

QString transferFailure(const register_transfer::TransferError& error)
{
    return error.text.isEmpty() ? QString::fromUtf8(error.what()) : error.text;
}

}  // namespace velmora
