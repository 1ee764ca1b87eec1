/*
 * Copies a register's tables between a folder and a server schema, in either direction, and counts
 * the records at either end. The work runs over one name list with the container first, and a
 * TableError met while tables are copied or counted is passed on as a TransferError. Towards a
 * folder, the files are written one by one from a server snapshot, so a failure has to remove them
 * again by hand. Towards a server, the changes are gathered in one replacement that takes effect
 * at its commit.
 */
#include "register_transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "schema.h"
#include "table.h"
#include "table_files.h"
#include "table_transfer.h"
#include "unfinished_move.h"

namespace velmora::register_transfer {

namespace {

// A register table: the name the register knows it by (a container with
// .DBC, as a server keeps it too), and how a location opens it.
struct RegisterTableName {
    QString shown;
    QString name;
    TableKind kind;
};

// The container first, then the register's tables in their usual order.
QVector<RegisterTableName> registerTableNames()
{
    // The container is the one entry whose two names differ: it is shown as Velmora.DBC but opened
    // as Velmora. copyFolderToServer relies on it being first.
    QVector<RegisterTableName> names{{schema::kDatabaseFile, schema::kDatabaseName, TableKind::Container}};
    for (const schema::RegisterTable& table : schema::registerTables())
        names.append({table.name, table.name, TableKind::Table});
    return names;
}

QString fileOf(const QString& folder, const RegisterTableName& table)
{
    // A folder may hold the file in other letter case than the schema spells it. Callers still
    // test the result with QFileInfo::exists.
    return findFileIgnoringCase(tableFilePath(folder, table.name, table.kind));
}

[[noreturn]] void refuse(const QString& text)
{
    // The message is carried twice, as what() for plain C++ handlers and as a QString in text.
    TransferError error(text.toStdString());
    error.text = text;
    throw error;
}

TableCounts counted(const RegisterTableName& table, const table_transfer::Counts& counts)
{
    return {table.shown, counts.live, counts.deleted};
}

}  // namespace

QVector<TableCounts> copyServerToFolder(const RegisterLocation& from, const QString& folder, const TableCopied& copied,
                                        const MoveOf* move)
{
    if (!from.isServer())
        refuse(QStringLiteral("%1 is not a register on a server.").arg(from.typed));
    if (!QFileInfo(folder).isDir())
        refuse(QStringLiteral("The folder %1 does not exist.").arg(folder));
    // This has to come before the check for existing tables, which would otherwise refuse the
    // folder because of what the same move left there.
    if (move && move->replacing)
        removeUnfinishedFolderCopy(folder);
    const QVector<RegisterTableName> tables = registerTableNames();
    // The whole list is checked before anything is written, so a refusal changes no table. It also
    // means that each file removed after a failure is one this call made.
    for (const RegisterTableName& table : tables) {
        if (QFileInfo::exists(fileOf(folder, table)))
            refuse(QStringLiteral("The folder %1 already holds the register table %2.").arg(folder, table.shown));
    }
    QStringList names;
    for (const RegisterTableName& table : tables)
        names.append(table.shown);

    QVector<TableCounts> written;
    QStringList files;
    bool marked = false;
    try {
        table_transfer::ServerSnapshot snapshot(from.tables(), names);
        // The TransferError raised here is not a TableError, so it passes the handler below, which
        // has nothing to undo yet.
        if (!snapshot.found().contains(schema::kDatabaseFile))
            refuse(QStringLiteral("%1 holds no register: %2 is not there.").arg(from.typed, schema::kDatabaseFile));
        if (move) {
            // Set before the mark is begun, so a mark that fails partway is cleared as well.
            marked = true;
            beginFolderCopyMark(folder, move->source);
        }
        for (const RegisterTableName& table : tables) {
            // Only the container is required; another table missing on the server is left out of
            // the files and the counts.
            if (!snapshot.found().contains(table.shown))
                continue;
            const QString path = tableFilePath(folder, table.name, table.kind);
            // The path enters the mark before its file is created, so a run that dies in between
            // leaves no file the mark does not name.
            if (move)
                addToFolderCopyMark(folder, path);
            // Listed before writing, so that a half-written file is removed too.
            files.append(path);
            written.append(counted(table, snapshot.writeFile(table.shown, path)));
            if (copied)
                copied(written.last());
        }
    } catch (const TableError& error) {
        // What was written is taken away again: the folder is as it was.
        for (const QString& path : files) {
            QFile::remove(path);
            // SQLite could apply a leftover journal to a later database file of the same name.
            QFile::remove(path + QStringLiteral("-journal"));
        }
        if (marked)
            clearUnfinishedCopy(parseRegisterLocation(folder));
        refuse(QString::fromStdString(error.what()));
    }
    return written;
}

QVector<TableCounts> copyFolderToServer(const QString& folder, const RegisterLocation& to, const TableCopied& copied,
                                        const MoveOf* move)
{
    if (!to.isServer())
        refuse(QStringLiteral("%1 is not a register on a server.").arg(to.typed));
    const QVector<RegisterTableName> tables = registerTableNames();
    if (!QFileInfo::exists(fileOf(folder, tables.first())))
        refuse(QStringLiteral("The folder %1 holds no register: %2 is not there.").arg(folder, schema::kDatabaseFile));
    QVector<TableCounts> written;
    try {
        table_transfer::ServerReplacement replacement(to.tables());
        for (const RegisterTableName& table : tables) {
            const QString path = fileOf(folder, table);
            if (!QFileInfo::exists(path)) {
                // In a plain copy, a table the folder lacks stays as it is on the server. Only a
                // move that replaces its own unfinished copy drops it.
                if (move && move->replacing)
                    replacement.drop(table.shown);
                continue;
            }
            written.append(counted(table, replacement.replaceWith(path, table.shown)));
            if (copied)
                copied(written.last());
        }
        // Noted before the commit, so the mark and the tables appear together.
        if (move)
            replacement.noteMoveSource(move->source);
        replacement.commit();
    } catch (const TableError& error) {
        refuse(QString::fromStdString(error.what()));
    }
    return written;
}

QVector<TableCounts> countRecords(const RegisterLocation& where)
{
    const TableLocation location = where.tables();
    QVector<TableCounts> counts;
    try {
        for (const RegisterTableName& table : registerTableNames()) {
            const bool there = table.kind == TableKind::Container ? Database::exists(location, table.name)
                                                                  : Table::exists(location, table.name);
            if (!there)
                continue;
            const auto opened = Table::open(location, table.name, OpenMode::ReadOnly, table.kind);
            const qint64 live = opened->liveCount();
            // recordCount includes deleted records: 10 records with 7 live give 3 deleted.
            counts.append({table.shown, live, opened->recordCount() - live});
        }
    } catch (const TableError& error) {
        refuse(QString::fromStdString(error.what()));
    }
    return counts;
}

}  // namespace velmora::register_transfer
