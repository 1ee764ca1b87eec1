#include "structure_upgrade.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "file_helpers.h"
#include "leftover_files.h"
#include "lock_file.h"
#include "program_variables.h"
#include "register_container.h"
#include "register_location.h"
#include "register_tables.h"
#include "schema.h"
#include "server_register_lock.h"
#include "system_codes.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// Opens a table or container for exclusive use; null when another process
// has it open. Refused exclusive use of a file that still opens for reading
// means somebody else holds it; a file that opens in neither way is damaged
// or missing, and that error is passed on.
template <class Opened>
std::unique_ptr<Opened> openUnlessInUse(const TableLocation& location, const QString& name)
{
    try {
        return Opened::open(location, name, OpenMode::Exclusive);
    } catch (const TableError&) {
        const std::exception_ptr refused = std::current_exception();
        try {
            Opened::open(location, name, OpenMode::ReadOnly);
        } catch (const TableError&) {
            std::rethrow_exception(refused);
        }
        return nullptr;
    }
}

bool hasNumericField(const Table& table, const QString& name)
{
    for (const FieldDef& field : table.fields()) {
        if (field.type == FieldType::Numeric && field.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Adds the fields the table lacks, 0 in every row, as one change: a crash
// leaves the table either as it was or with all of them.
void addMissingFields(Table& table, const QVector<FieldDef>& fields, StructureUpgradeProgress& progress)
{
    table.inTransaction([&] {
        for (const FieldDef& field : fields) {
            if (hasNumericField(table, field.name))
                continue;
            table.addField(field, 0);
            progress.fieldAdded(table.name(), field.name);
        }
    });
}

// The register's files the upgrade needs to itself, opened for exclusive use.
struct RegisterForUpgrade {
    std::unique_ptr<Database> database;
    std::unique_ptr<Table> velpm;
    // Each table that gains fields in 1.01, in schema order.
    std::vector<std::pair<QVector<FieldDef>, std::unique_ptr<Table>>> growing;

    // False when another process has one of the files open. A damaged
    // container is left alone: the upgrade changes only the tables, and
    // Pack and Reindex makes the container again.
    bool open(const QString& folder)
    {
        const TableLocation location = registerLocation(folder);
        if (location.kind() == TableLocation::Kind::Server || damagedContainer(folder).isEmpty()) {
            database = openUnlessInUse<Database>(location, schema::kDatabaseName);
            if (!database)
                return false;
        }
        velpm = openUnlessInUse<Table>(location, schema::table::VELPM);
        if (!velpm)
            return false;
        for (const schema::RegisterTable& def : schema::registerTables()) {
            QVector<FieldDef> added = def.fieldsAddedIn(schema::kStructure101);
            if (added.isEmpty())
                continue;
            auto table = openUnlessInUse<Table>(location, def.name);
            if (!table)
                return false;
            growing.emplace_back(std::move(added), std::move(table));
        }
        return true;
    }
};

}  // namespace

QString storedStructureVersion(Table& velpm)
{
    return trimRight(GETDESCBYREF(velpm, schema::setting::designator, schema::setting::structureVersion));
}

QString storedStructureVersion(const QString& folder)
{
    auto velpm = Table::open(registerLocation(folder), schema::table::VELPM, OpenMode::Shared);
    return storedStructureVersion(*velpm);
}

void UPDATE_STPM(Table& velpm, const QString& version)
{
    SETDESCBYREF(velpm, schema::setting::designator, schema::setting::structureVersion, version);
}

void UPDATE_STPM(const QString& version)
{
    auto velpm = openRegisterTable(schema::table::VELPM);
    UPDATE_STPM(*velpm, version);
}

QString programStructureVersion() { return trimRight(pv().version); }

bool structureDiffers(const QString& stored) { return trimRight(stored) != programStructureVersion(); }

bool registerIsNewer(const QString& stored) { return codeNumber(stored) > codeNumber(pv().version); }

StructureUpgradeResult upgradeStructure(const QString& folder, StructureUpgradeProgress& progress)
{
    QString stored = storedStructureVersion(folder);

    // Held while the run works: the lock file in a folder; on a server the
    // register alone, which no other copy may have open meanwhile (this
    // copy's own hold does not count). Not had there, another copy is using
    // the register, as when a folder's tables cannot be opened alone.
    const RegisterLocation location = parseRegisterLocation(folder);
    std::unique_ptr<HeldLockFile> lock;
    std::unique_ptr<ServerRegisterInUse> alone;
    if (location.isServer()) {
        alone = ServerRegisterInUse::take(location.tables(), true);
        if (!alone)
            return StructureUpgradeResult::InUse;
    } else {
        const QString lockPath = folder + QStringLiteral("LOCKED.DCT");
        if (!matchingFile(lockPath).isEmpty())
            return StructureUpgradeResult::Locked;
        lock = HeldLockFile::acquire(lockPath);
        if (!lock)
            return StructureUpgradeResult::Locked;
    }

    {
        RegisterForUpgrade reg;
        if (!reg.open(folder))
            return StructureUpgradeResult::InUse;

        progress.message(QStringLiteral("Updating Database Structure from ") + stored + QStringLiteral(" to ") +
                         pv().version);
        if (stored.isEmpty()) {
            stored = schema::kStructure100;
            UPDATE_STPM(*reg.velpm, stored);
        }
        if (stored.startsWith(schema::kStructure100)) {
            progress.addText(QStringLiteral("Updating structure ") + schema::kStructure101 + u'\r');
            for (auto& [fields, table] : reg.growing)
                addMissingFields(*table, fields, progress);
            UPDATE_STPM(*reg.velpm, QString::number(codeNumber(stored) + 0.01, 'f', 2));
        }
        progress.addText(QStringLiteral("Update Completed"));
    }
    // Everything is closed; from here on tables are opened shared again.
    if (!location.isServer())
        deleteLeftoverFiles(folder);
    return StructureUpgradeResult::Completed;
}

}  // namespace velmora
