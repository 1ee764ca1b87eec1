#include "restore_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "backup_scripts.h"
#include "backup_staging.h"
#include "error_report.h"
#include "program_variables.h"
#include "register_location.h"
#include "register_transfer.h"
#include "restore_archive.h"
#include "server_register_lock.h"
#include "table.h"
#include "ui.h"

namespace velmora {

namespace {

// A table file at the top of the archive: a table (.DBF) or a database
// container (.DBC).
bool isTopTableFile(const QString& name)
{
    return !name.contains(u'/') && (name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) ||
                                    name.endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive));
}

// The name a transfer gives the table of a table file: a table by its
// name, a container by its file name.
QString tableOfFile(const QString& name)
{
    return name.endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive) ? name : QFileInfo(name).completeBaseName();
}

QStringList scriptLines(const QString& sourceArchive, const QString& copied, const QString& folder)
{
    return {
        scriptFirstLine(),
        echoCommand(QStringLiteral("** Copying Data **")),
        copyCommand(sourceArchive, copied),
        extractCommand(copied, folder),
        echoCommand(QStringLiteral("*** Done ***")),
        pauseCommand(),
    };
}

// Takes every file but the table files out of the unpacked folder, so that
// only tables reach the server; returns their names.
QStringList takeOutOtherFiles(const QString& folder, const QVector<ArchiveFile>& files)
{
    QStringList other;
    for (const ArchiveFile& file : files) {
        if (!isTopTableFile(file.name))
            other.append(file.name);
    }
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else if (!isTopTableFile(entry.fileName()))
            QFile::remove(entry.filePath());
    }
    return other;
}

// The table files the transfer did not take as register tables.
QStringList notTransferred(const QVector<ArchiveFile>& files, const QVector<register_transfer::TableCounts>& counts)
{
    QStringList names;
    for (const ArchiveFile& file : files) {
        if (!isTopTableFile(file.name))
            continue;
        const QString table = tableOfFile(file.name);
        const bool taken = std::any_of(counts.begin(), counts.end(), [&](const register_transfer::TableCounts& c) {
            return c.table.compare(table, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            names.append(file.name);
    }
    return names;
}

}  // namespace

QString restoreUnpackFolder() { return pv().tempdir + QStringLiteral("RESTORE/"); }

RestoreOutcome restoreServerRegister(const QString& sourceArchive, const QString& archive, ServerRestoreReport* report)
{
    const RegisterLocation location = parseRegisterLocation(pv().datalocation);
    std::unique_ptr<ServerRegisterInUse> alone;
    try {
        alone = ServerRegisterInUse::take(location.tables(), true);
    } catch (const TableError& error) {
        report->failure = QString::fromUtf8(error.what());
        return RestoreOutcome::NotWritten;
    }
    if (!alone)
        return RestoreOutcome::InUse;

    std::optional<QVector<ArchiveFile>> files;
    FILEERR([&] { files = registerArchiveFiles(sourceArchive); });
    if (!files)
        return RestoreOutcome::Unusable;

    // The register is not touched until the archive is unpacked whole, in
    // the temporary folder; what a killed run left there goes first.
    const QString folder = restoreUnpackFolder();
    const QString copied = pv().tempdir + archive;
    const auto clearUp = [&] {
        FILEERR([&] {
            QDir(folder).removeRecursively();
            QFile::remove(copied);
        });
    };
    clearUp();
    bool unpacked = false;
    FILEERR([&] {
        if (QDir().mkpath(folder) && writeScript(restitScriptPath(), scriptLines(sourceArchive, copied, folder))) {
            ui().runScript(restitScriptPath());
            unpacked = holdsArchiveFiles(folder, *files);
        }
    });
    if (!unpacked) {
        clearUp();
        return RestoreOutcome::NotUnpacked;
    }
    FILEERR([&] { report->leftOut = takeOutOtherFiles(folder, *files); });
    restoreStepReached(QStringLiteral("unpacked"));

    QVector<register_transfer::TableCounts> counts;
    try {
        counts = register_transfer::copyFolderToServer(folder, location);
    } catch (const register_transfer::TransferError& error) {
        report->failure = transferFailure(error);
    } catch (const std::exception& error) {
        report->failure = QString::fromUtf8(error.what());
    }
    clearUp();
    if (!report->failure.isEmpty())
        return RestoreOutcome::NotWritten;
    report->leftOut += notTransferred(*files, counts);
    report->leftOut.sort(Qt::CaseInsensitive);
    return RestoreOutcome::Restored;
}

}  // namespace velmora
