#pragma once

#include <QString>

#include <memory>

#include "table.h"

namespace velmora {

// The catalogue of registers: the database VELFiles.DBC in the document
// location (`doclocation`), holding the one table DTAFILES (file
// VELFiles.DBF) with a description and a folder for each register.
// Storage only: these functions never talk to the user.

inline const QString kCatalogueTable = QStringLiteral("DTAFILES");
inline const QString kCatalogueTag = QStringLiteral("DTAFILES");
inline const QString kCatalogueDesc = QStringLiteral("DESC");
inline const QString kCataloguePath = QStringLiteral("PATH");
inline constexpr int kCatalogueDescWidth = 60;
inline constexpr int kCataloguePathWidth = 250;

// The description of the row a user completes by hand.
inline const QString kPlaceholderDescription = QStringLiteral("<NEW DATABASE>");

// DESC C60, PATH C250; tag DTAFILES on DESC.
const TableDef& catalogueTableDef();

// Where the catalogue is kept: the document location, a folder on this
// machine, holding the container and the table both named dtafile.
TableLocation catalogueLocation();
// Where those two are kept: <doclocation><dtafile>.DBC and .DBF.
QString catalogueDatabasePath();
QString catalogueTablePath();

// Creates the document location when it is missing, errors ignored;
// true when the folder exists afterwards.
bool makeDocLocation();

// Creates the catalogue when the document location has none: the table
// first, then the container listing it, so that an existing container
// always means a complete catalogue. An existing table file is kept.
// Throws TableError when the files cannot be written.
void createCatalogueWhenMissing();

// The container opened shared; nullptr when it cannot be opened (another
// process holds it exclusively, or it is damaged). Errors are not reported.
std::unique_ptr<Database> openCatalogueDatabase();

// The table ordered by its tag, at its first row. Throws TableError.
std::unique_ptr<Table> openCatalogueTable(OpenMode mode = OpenMode::Shared);

// The table opened exclusively, ordered by its tag; nullptr when another
// process has it open (or it cannot be opened at all).
std::unique_ptr<Table> openCatalogueTableExclusively();

// Removes the deleted rows and rebuilds the tag, when the table can be
// opened exclusively; returns false, having done nothing, when it cannot.
bool upkeepCatalogue();

// A description as stored: upper-case entry is the screens' business; here
// the text is padded with blanks or cut to the field's width.
QString catalogueDescriptionKey(const QString& description);

// True when some row's PATH begins with folder (the same folder, or one
// below it, is already listed). Compared as stored.
bool catalogueListsFolder(const Table& table, const QString& folder);

// Appends a row and makes it current.
void appendCatalogueRow(Table& table, const QString& description, const QString& path);

}  // namespace velmora
