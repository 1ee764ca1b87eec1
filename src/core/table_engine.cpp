// The engine factory: which engine keeps the tables of a location.

#include "table_engine.h"

#include <QFileInfo>

#include "pg_table_engine.h"
#include "sqlite_table_engine.h"
#include "table_files.h"
#include "table_row_copy.h"
#include "table_schema.h"

namespace velmora {

namespace {

// The file of a table in a folder location, letter case ignored.
QString fileOf(const TableLocation& location, const QString& name, TableKind kind)
{
    // open(), exists() and whereKept() share this lookup for folders, so they agree on which file
    // a name means.
    return findFileIgnoringCase(tableFilePath(location.folderPath(), name, kind));
}

// Being noreturn lets the callers that return a value end with this call and no return statement.
[[noreturn]] void noEngineFor(const TableLocation& location, const QString& name)
{
    throw TableError(name, QString(), QStringLiteral("no table engine for the location %1").arg(location.toString()));
}

}  // namespace

std::unique_ptr<TableEngine> TableEngine::create(const TableLocation& location, const QString& name,
                                                 const TableDef& def, TableKind kind, Durability durability)
{
    // Only the folder engine is told the durability; for a server location the argument has no
    // effect. The name decides where the table is kept, while def travels along with its own name.
    if (location.kind() == TableLocation::Kind::Folder)
        return SqliteTableEngine::create(tableFilePath(location.folderPath(), name, kind), def, durability);
    if (location.kind() == TableLocation::Kind::Server)
        return PgTableEngine::create(location, name, def, kind);
    noEngineFor(location, name);
}

std::unique_ptr<TableEngine> TableEngine::open(const TableLocation& location, const QString& name, OpenMode mode,
                                               TableKind kind)
{
    // For a folder the kind is used up in choosing the file, so only the server engine is passed
    // it.
    if (location.kind() == TableLocation::Kind::Folder)
        return SqliteTableEngine::open(fileOf(location, name, kind), mode);
    if (location.kind() == TableLocation::Kind::Server)
        return PgTableEngine::open(location, name, mode, kind);
    noEngineFor(location, name);
}

std::vector<std::unique_ptr<TableEngine>> TableEngine::openAll(const TableLocation& location, const QStringList& names,
                                                               OpenMode mode)
{
    // Owns the engines opened so far: when a later open() throws, the vector is destroyed and
    // closes them, so none stays open.
    std::vector<std::unique_ptr<TableEngine>> engines;
    if (location.kind() == TableLocation::Kind::Server) {
        for (auto& engine : PgTableEngine::openAll(location, names, mode))
            engines.push_back(std::move(engine));
        return engines;
    }
    // A file opens in no time: one after another.
    for (const QString& name : names)
        engines.push_back(open(location, name, mode));
    return engines;
}

bool TableEngine::exists(const TableLocation& location, const QString& name, TableKind kind)
{
    // A missing file, or a directory of that name, counts as no table.
    if (location.kind() == TableLocation::Kind::Folder)
        return QFileInfo(fileOf(location, name, kind)).isFile();
    if (location.kind() == TableLocation::Kind::Server)
        return PgTableEngine::exists(location, name, kind);
    noEngineFor(location, name);
}

QString TableEngine::whereKept(const TableLocation& location, const QString& name, TableKind kind)
{
    if (location.kind() == TableLocation::Kind::Folder)
        return fileOf(location, name, kind);
    // Any location other than a folder is described as text, without an error, since the result
    // serves messages. A location reading "abc" with the name "stock" gives "abc.stock"; the kind
    // does not show.
    return location.toString() + u'.' + name;
}

int TableEngine::fieldIndex(const QString& name) const
{
    const QVector<FieldDef>& all = fields();
    // The first match wins, and the result is a position in fields(). With fields CODE and NAME,
    // "name" gives 1 and "PRICE" gives -1.
    for (int i = 0; i < all.size(); ++i) {
        if (table_schema::sameName(all.at(i).name, name))
            return i;
    }
    return -1;
}

QVector<Record> TableEngine::rowsSelected(const QStringList& fields, const RecordFilter& filter)
{
    // Used by an engine that does not override it; passing *this lets the shared code read through
    // that engine's own virtual methods.
    return table_row_copy::rowsSelected(*this, fields, filter);
}

}  // namespace velmora
