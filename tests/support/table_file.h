#pragma once

// Tables named by their files, for tests that work with the files of a
// folder (a register folder, tempdir, the document location): the path
// <folder><NAME>.DBF (.DBC for a container) stands for the folder location
// and the name.

#include <QFileInfo>
#include <QString>

#include <memory>

#include "table.h"
#include "table_files.h"

namespace velmora {

inline QString tablePath(const QString& folder, const QString& name) { return tableFilePath(folder, name); }

inline TableLocation folderOfFile(const QString& path) { return TableLocation::folder(QFileInfo(path).path()); }

inline QString nameOfFile(const QString& path) { return QFileInfo(path).completeBaseName(); }

inline TableKind kindOfFile(const QString& path)
{
    return path.endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive) ? TableKind::Container : TableKind::Table;
}

inline std::unique_ptr<Table> openTableFile(const QString& path, OpenMode mode = OpenMode::Shared)
{
    return Table::open(folderOfFile(path), nameOfFile(path), mode, kindOfFile(path));
}

inline std::unique_ptr<Table> createTableFile(const QString& path, const TableDef& def)
{
    return Table::create(folderOfFile(path), nameOfFile(path), def);
}

inline std::unique_ptr<Table> createDisposableTableFile(const QString& path, const TableDef& def)
{
    return Table::createDisposable(folderOfFile(path), nameOfFile(path), def);
}

inline bool tableFileExists(const QString& path) { return Table::exists(folderOfFile(path), nameOfFile(path)); }

inline std::unique_ptr<Database> openDatabaseFile(const QString& path, OpenMode mode = OpenMode::Shared)
{
    return Database::open(folderOfFile(path), nameOfFile(path), mode);
}

inline std::unique_ptr<Database> createDatabaseFile(const QString& path)
{
    return Database::create(folderOfFile(path), nameOfFile(path));
}

}  // namespace velmora
