#pragma once

#include <QString>

namespace velmora {

// What a name in a location names: a table, or a database container's list
// of tables, which is kept apart from a table of the same name (in a folder
// <NAME>.DBF and <NAME>.DBC).
enum class TableKind { Table, Container };

// Where tables are kept: a folder of table files (SQLite, one file per
// table), or a register on a database server (a connection and the schema
// that holds the register's tables). A table is named by its location and
// its name; only the engines know how a location keeps its tables.
class TableLocation {
public:
    enum class Kind { Folder, Server };

    TableLocation() = default;  // no location: opens nothing
    // A folder, kept ending in '/'.
    static TableLocation folder(const QString& path);
    static TableLocation server(const QString& connection, const QString& schema);
    // The location written by toString(): a server location is a
    // postgresql:// (or postgres://) connection URI followed by '#' and the
    // schema; anything else is a folder.
    static TableLocation fromString(const QString& text);
    QString toString() const;

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Folder && folder_.isEmpty(); }
    // The folder (ending in '/'); empty for a server location.
    const QString& folderPath() const { return folder_; }
    const QString& connection() const { return connection_; }
    const QString& schema() const { return schema_; }

    friend bool operator==(const TableLocation&, const TableLocation&) = default;

private:
    Kind kind_ = Kind::Folder;
    QString folder_;
    QString connection_;
    QString schema_;
};

}  // namespace velmora
