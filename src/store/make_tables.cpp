#include "make_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

#include "error_report.h"
#include "file_helpers.h"
#include "leftover_files.h"
#include "lock_file.h"
#include "register_container.h"
#include "register_location.h"
#include "register_tables.h"
#include "schema.h"
#include "server_register_lock.h"
#include "table.h"
#include "table_files.h"

namespace velmora {

namespace {

const QString lockFileName = QStringLiteral("LOCKED.DCT");

// What each table's box shows while the run handles it.
struct BoxTexts {
    QString creating;
    QString packing;
    QStringList indexing;
};

BoxTexts boxTexts(const QString& table)
{
    static const QString creating = QStringLiteral("Creating...");
    static const QString packing = QStringLiteral("Packing...");
    static const QString indexing = QStringLiteral("Indexing...");
    if (table == schema::table::VELPJ || table == schema::table::VELHOL)
        return {creating, packing, {indexing}};
    if (table == schema::table::VELPM)
        return {creating, packing, {QStringLiteral("Indexing VELPM...")}};
    if (table == schema::table::VELASSET)
        return {QStringLiteral("VELASSET..."), packing, {}};
    if (table == schema::table::VELATT)
        return {QStringLiteral("VELATT..."),
                QStringLiteral("Packing VELATT..."),
                {QStringLiteral("Indexing VELATT..."), QStringLiteral("Indexing VELATT1...")}};
    return {table + QStringLiteral("..."), {}, {}};
}

// A table named by where it is kept, for messages.
struct Placed {
    TableLocation location;
    QString name;
};

QString shownPath(const Placed& table)
{
    return QDir::toNativeSeparators(Table::whereKept(table.location, table.name));
}

// Opens a table the run needs; any failure becomes an error naming where
// it is kept (shown).
template <class Open>
auto openNamingTheFile(const QString& shown, Open&& open)
{
    try {
        return open();
    } catch (const TableError& error) {
        throw ProgramError(shown + QStringLiteral(": ") + error.reason(), error.table(), TableEngineError);
    }
}

// A register table or a default for one must have the fields the run and
// the tags rely on: those of the first structure, of the same types.
void requireRegisterFields(const Table& table, const Placed& place, const schema::RegisterTable& schemaTable)
{
    const QVector<FieldDef>& fields = table.fields();
    for (const FieldDef& needed : schemaTable.def(schema::kStructure100).fields) {
        const auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldDef& field) {
            return field.name.compare(needed.name, Qt::CaseInsensitive) == 0;
        });
        if (found == fields.end())
            throw ProgramError(shownPath(place) + QStringLiteral(": field ") + needed.name +
                                   QStringLiteral(" is missing"),
                               table.name() + u'.' + needed.name, TableEngineError);
        if (found->type != needed.type)
            throw ProgramError(shownPath(place) + QStringLiteral(": field ") + needed.name +
                                   QStringLiteral(" is of another type"),
                               table.name() + u'.' + needed.name, TableEngineError);
    }
}

// Opens a register table or a default for one and checks it: its fields,
// and its rows, which counting them walks through.
std::unique_ptr<Table> openChecked(const Placed& place, OpenMode mode, const schema::RegisterTable& schemaTable)
{
    return openNamingTheFile(shownPath(place), [&] {
        auto table = Table::open(place.location, place.name, mode);
        requireRegisterFields(*table, place, schemaTable);
        table->recordCount();
        return table;
    });
}

// Everything the run reads, opened before anything is written.
struct OpenedRegister {
    std::unique_ptr<Database> database;  // null: to be created
    std::vector<std::unique_ptr<Table>> tables;  // per register table; null: to be created
    std::vector<std::unique_ptr<Table>> defaults;  // per register table; null: none to copy
};

// Register tables that a new register fills from the DEFAULTS folder.
bool takesDefaults(const QString& table) { return table == schema::table::VELPM || table == schema::table::VELHOL; }

OpenedRegister openRegister(const QString& folder, const QString& defaultsFolder)
{
    OpenedRegister opened;
    const TableLocation location = registerLocation(folder);
    // A damaged container is made anew like a missing one: the tables do
    // not depend on it.
    const bool damaged = location.kind() == TableLocation::Kind::Folder && !damagedContainer(folder).isEmpty();
    if (Database::exists(location, schema::kDatabaseName) && !damaged)
        opened.database =
            openNamingTheFile(QDir::toNativeSeparators(Database::whereKept(location, schema::kDatabaseName)), [&] {
                auto database = Database::open(location, schema::kDatabaseName, OpenMode::Exclusive);
                database->entriesTable().recordCount();
                return database;
            });
    for (const schema::RegisterTable& schemaTable : schema::registerTables()) {
        const Placed table{location, schemaTable.name};
        const Placed defaults{TableLocation::folder(defaultsFolder), schemaTable.name};
        std::unique_ptr<Table> found, source;
        if (Table::exists(table.location, table.name))
            found = openChecked(table, OpenMode::Exclusive, schemaTable);
        else if (takesDefaults(schemaTable.name) && !defaultsFolder.isEmpty() &&
                 Table::exists(defaults.location, defaults.name))
            source = openChecked(defaults, OpenMode::ReadOnly, schemaTable);
        opened.tables.push_back(std::move(found));
        opened.defaults.push_back(std::move(source));
    }
    return opened;
}

// A new VELPM holds the version row "0"/"-1" = "1.00"; with default codes
// it holds those instead (the starting row stays, deleted), the first
// version row among them set to "1.00".
void fillSystemCodes(Table& velpm, Table* defaults)
{
    velpm.inTransaction([&] {
        Record version = velpm.blankRecord();
        version.set(schema::field::DESIGNATOR, schema::setting::designator);
        version.set(schema::field::CODE, schema::setting::structureVersion);
        version.set(schema::field::DESCRIP, schema::kStructure100);
        velpm.append(version);
        if (!defaults)
            return;
        velpm.deleteRecord();
        velpm.appendMany(defaults->rows());
        for (const Record& row : velpm.rows()) {
            if (row.text(schema::field::DESIGNATOR) == schema::setting::designator &&
                row.text(schema::field::CODE) == schema::setting::structureVersion) {
                velpm.goRecord(row.recno());
                velpm.replace(schema::field::DESCRIP, schema::kStructure100);
                break;
            }
        }
    });
}

void fillNewTable(Table& table, Table* defaults)
{
    if (table.name() == schema::table::VELPM)
        fillSystemCodes(table, defaults);
    else if (defaults)
        table.appendMany(defaults->rows());
}

std::unique_ptr<Table> createTable(const QString& folder, const schema::RegisterTable& schemaTable)
{
    TableDef def = schemaTable.def(schema::kStructure100);
    def.tags.clear();  // built afterwards, as for an existing table
    return Table::create(registerLocation(folder), schemaTable.name, def);
}

// Makes or packs one register table and builds its tags from the schema;
// packing and re-indexing are one transaction.
void handleTable(const QString& folder, const schema::RegisterTable& schemaTable, std::unique_ptr<Table>& table,
                 Table* defaults, Database& database, MakeTablesProgress& progress)
{
    const BoxTexts texts = boxTexts(schemaTable.name);
    const auto show = [&](const QString& text) {
        if (!text.isEmpty())
            progress.tableText(schemaTable.name, text);
    };
    const bool existed = table != nullptr;
    if (!existed) {
        show(texts.creating);
        table = createTable(folder, schemaTable);
        fillNewTable(*table, defaults);
    }
    // Every register table belongs to the database, also one found in a
    // folder whose container had to be made anew.
    database.addTable(schemaTable.name);
    table->inTransaction([&] {
        if (existed) {
            show(texts.packing);
            // Dropped first, so that packing does not build the old tags.
            table->removeAllTags();
            table->pack();
        }
        for (const QString& text : texts.indexing)
            show(text);
        for (const TagDef& tag : schemaTable.tags)
            table->addTag(tag);
    });
    show(doneText(table->recordCount()));
}

// A container entry names a table in the register folder; a name that
// would reach outside it is not followed.
bool isPlainTableName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// Packs the database's member tables that the run has not handled; one that
// cannot be opened is skipped. Their tags stay as they are.
void packOtherTables(const QString& folder, const QVector<DatabaseEntry>& entries, QStringList& done,
                     MakeTablesProgress& progress)
{
    for (const DatabaseEntry& entry : entries) {
        const QString name = entry.objectName.trimmed().toUpper();
        if (entry.objectType != QLatin1String("Table") || done.contains(name))
            continue;
        progress.othersText(entry.objectName + QStringLiteral("..."));
        std::unique_ptr<Table> table;
        if (isPlainTableName(entry.objectName))
            FILEERR([&] { table = Table::open(registerLocation(folder), entry.objectName, OpenMode::Exclusive); });
        if (table)
            table->pack();
        done.append(name);
    }
}

// Why a register on a server is not to be had alone. Another copy holding
// it alone is running a make or an upgrade of its own, as a folder's lock
// file says; another copy merely having it open is in use, as a folder's
// tables that cannot be opened alone are: the same error naming the
// container.
MakeTablesResult refusalOnServer(const RegisterLocation& location)
{
    if (!ServerRegisterInUse::take(location.tables(), false))
        return MakeTablesResult::Locked;
    const QString container = Database::whereKept(location.tables(), schema::kDatabaseName);
    throw ProgramError(container + QStringLiteral(": in use by another user"), schema::kDatabaseFile, TableEngineError);
}

}  // namespace

QString makeTablesFolder(const QString& datalocation)
{
    QString folder = datalocation;
    while (folder.endsWith(u' '))
        folder.chop(1);
    if (parseRegisterLocation(folder).server)
        return folder;
    if (!folder.endsWith(u':') && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

QString doneText(qint64 records)
{
    return QStringLiteral("Done:") + QString::number(records).rightJustified(8) + QStringLiteral(" Records");
}

MakeTablesResult makeTables(const QString& folder, const QString& defaultsFolder, MakeTablesProgress& progress)
{
    // Held while the run works: the lock file in a folder; on a server the
    // register alone, which no other copy may have open meanwhile (this
    // copy's own hold does not count).
    const RegisterLocation location = parseRegisterLocation(folder);
    std::unique_ptr<HeldLockFile> lock;
    std::unique_ptr<ServerRegisterInUse> alone;
    if (location.isServer()) {
        alone = ServerRegisterInUse::take(location.tables(), true);
        if (!alone)
            return refusalOnServer(location);
    } else {
        const QString existingLock = matchingFile(folder + lockFileName);
        const QString lockPath = existingLock.isEmpty() ? folder + lockFileName : existingLock;
        lock = HeldLockFile::acquire(lockPath);
        if (!lock)
            return QFileInfo::exists(lockPath) ? MakeTablesResult::Locked : MakeTablesResult::LockNotCreated;
    }

    OpenedRegister opened = openRegister(folder, defaultsFolder);
    if (!opened.database) {
        progress.message(QStringLiteral("Creating Database"));
        opened.database = Database::create(registerLocation(folder), schema::kDatabaseName);
        progress.message(QStringLiteral("Creating Tables"));
    }
    const TableLocation containerLocation = opened.database->location();
    const QString containerName = opened.database->name();

    QStringList done;
    const auto& schemaTables = schema::registerTables();
    for (qsizetype i = 0; i < schemaTables.size(); ++i) {
        handleTable(folder, schemaTables[i], opened.tables[i], opened.defaults[i].get(), *opened.database, progress);
        done.append(schemaTables[i].name);
    }
    opened = OpenedRegister();

    QVector<DatabaseEntry> entries;
    {
        auto container = Database::open(containerLocation, containerName, OpenMode::Exclusive);
        container->pack();
        entries = container->entries();
    }
    packOtherTables(folder, entries, done, progress);
    if (!location.isServer())
        deleteLeftoverFiles(folder);
    return MakeTablesResult::Done;
}

}  // namespace velmora
