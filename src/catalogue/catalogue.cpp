/*
 * Creates, opens, maintains and searches the catalogue table and its container, both named by
 * pv().dtafile in the folder pv().doclocation. These two values are read again at each call, so
 * they must stay the same while the catalogue is in use. Openings wrapped in FILEERR turn a
 * failure into nullptr, while openCatalogueTable and createCatalogueWhenMissing pass the error on
 * to their caller.
 */
#include "catalogue.h"

#include <QFileInfo>

#include "error_report.h"
#include "file_helpers.h"
#include "program_variables.h"
#include "table_files.h"
#include "text_helpers.h"

namespace velmora {

const TableDef& catalogueTableDef()
{
    static const TableDef def{kCatalogueTable,
                              {{kCatalogueDesc, FieldType::Character, kCatalogueDescWidth, 0},
                               {kCataloguePath, FieldType::Character, kCataloguePathWidth, 0}},
                              {{kCatalogueTag, kCatalogueDesc, false}}};
    return def;
}

TableLocation catalogueLocation() { return TableLocation::folder(pv().doclocation); }

QString catalogueDatabasePath() { return Database::whereKept(catalogueLocation(), pv().dtafile); }

QString catalogueTablePath() { return Table::whereKept(catalogueLocation(), pv().dtafile); }

bool makeDocLocation()
{
    createFolderWhenMissing(pv().doclocation);
    // The folder's presence decides the answer, not the outcome of the creation, so a folder that
    // was already there counts as success.
    return QFileInfo(pv().doclocation).isDir();
}

void createCatalogueWhenMissing()
{
    if (Database::exists(catalogueLocation(), pv().dtafile))
        return;
    // A table without a container can be left by a creation that stopped halfway; its rows are
    // kept and only the container is added.
    if (!Table::exists(catalogueLocation(), pv().dtafile))
        Table::create(catalogueLocation(), pv().dtafile, catalogueTableDef());
    auto database = Database::create(catalogueLocation(), pv().dtafile);
    database->addTable(kCatalogueTable);
}

std::unique_ptr<Database> openCatalogueDatabase()
{
    std::unique_ptr<Database> database;
    FILEERR([&] { database = Database::open(catalogueLocation(), pv().dtafile, OpenMode::Shared); });
    return database;
}

std::unique_ptr<Table> openCatalogueTable(OpenMode mode)
{
    auto table = Table::open(catalogueLocation(), pv().dtafile, mode);
    // The order has to be set before goTop, so that the first row is the first by the tag and not
    // by record number.
    table->setOrder(kCatalogueTag);
    table->goTop();
    return table;
}

std::unique_ptr<Table> openCatalogueTableExclusively()
{
    std::unique_ptr<Table> table;
    FILEERR([&] { table = openCatalogueTable(OpenMode::Exclusive); });
    return table;
}

bool upkeepCatalogue()
{
    // The pointer is local, so the exclusive hold ends on return, before openCatalogueForPicking
    // opens the table shared.
    auto table = openCatalogueTableExclusively();
    if (!table)
        return false;
    table->pack();
    table->rebuildTags();
    return true;
}

QString catalogueDescriptionKey(const QString& description)
{
    // Cutting and then padding gives 60 characters for any input: "ABC" gets 57 blanks, and 70
    // characters lose the last 10.
    return description.left(kCatalogueDescWidth).leftJustified(kCatalogueDescWidth, u' ');
}

bool catalogueListsFolder(const Table& table, const QString& folder)
{
    // Trailing blanks are dropped because they would stop a match with a longer path. An empty
    // folder matches any row, and a table without rows gives false.
    const QString wanted = trimRight(folder);
    for (const Record& row : table.rows()) {
        if (row.text(kCataloguePath).startsWith(wanted))
            return true;
    }
    return false;
}

void appendCatalogueRow(Table& table, const QString& description, const QString& path)
{
    // The texts are passed on as given; catalogueDescriptionKey is not applied here.
    Record row = table.blankRecord();
    row.set(kCatalogueDesc, description);
    row.set(kCataloguePath, path);
    table.append(row);
}

}  // namespace velmora
