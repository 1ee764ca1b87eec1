/*
 * Keeps the list of a database's tables as records of a container table. One record stands for the
 * database itself and every added table gets another, told apart by the object type. Creating
 * writes the database's own record and opening checks the needed fields before either hands the
 * container to a Database, which owns it from then on. Reading turns the records into plain
 * entries, and adding and removing both find a table through the same name comparison.
 */
#include "table.h"
#include "table_engine.h"

namespace velmora {

namespace {

const QString objectId = QStringLiteral("OBJECTID");
const QString parentId = QStringLiteral("PARENTID");
const QString objectType = QStringLiteral("OBJECTTYPE");
const QString objectName = QStringLiteral("OBJECTNAME");
const QString typeDatabase = QStringLiteral("Database");
const QString typeTable = QStringLiteral("Table");

// Text read from a fixed-width field may be padded with blanks, and "Table     " would not equal
// the type name. Leading blanks are kept.
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

DatabaseEntry entryOf(const Record& record)
{
    return DatabaseEntry{static_cast<int>(record.number(objectId)), static_cast<int>(record.number(parentId)),
                         withoutTrailingBlanks(record.text(objectType)),
                         withoutTrailingBlanks(record.text(objectName))};
}

// The type must match exactly, while the name ignores letter case and blanks around the name asked
// for, so " Orders" finds "ORDERS". The database's own record is not matched, whatever name is
// given.
bool isTableNamed(const DatabaseEntry& entry, const QString& name)
{
    return entry.objectType == typeTable && entry.objectName.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

Database::Database(std::unique_ptr<Table> table) : table_(std::move(table)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::create(const TableLocation& location, const QString& name)
{
    const TableDef def{name,
                       {{objectId, FieldType::Numeric, 10, 0},
                        {parentId, FieldType::Numeric, 10, 0},
                        {objectType, FieldType::Character, 10, 0},
                        {objectName, FieldType::Character, 128, 0}},
                       {}};
    std::unique_ptr<Table> table(new Table(TableEngine::create(location, name, def, TableKind::Container)));
    // The database's own record has number 1 and is its own parent. addTable relies on this: it
    // gives tables 1 as parent, and in a new container the first table gets number 2.
    Record entry = table->blankRecord();
    entry.set(objectId, 1);
    entry.set(parentId, 1);
    entry.set(objectType, typeDatabase);
    entry.set(objectName, typeDatabase);
    table->append(entry);
    return std::unique_ptr<Database>(new Database(std::move(table)));
}

std::unique_ptr<Database> Database::open(const TableLocation& location, const QString& name, OpenMode mode)
{
    auto table = Table::open(location, name, mode, TableKind::Container);
    // The other methods read these fields by name, so a table lacking one is refused here with a
    // TableError, before a Database is built on it.
    for (const QString& field : {objectId, parentId, objectType, objectName}) {
        if (!table->hasField(field))
            throw TableError(table->name(), field, QStringLiteral("not a database container"));
    }
    return std::unique_ptr<Database>(new Database(std::move(table)));
}

bool Database::exists(const TableLocation& location, const QString& name)
{
    return TableEngine::exists(location, name, TableKind::Container);
}

QString Database::whereKept(const TableLocation& location, const QString& name)
{
    return TableEngine::whereKept(location, name, TableKind::Container);
}

const TableLocation& Database::location() const { return table_->location(); }
QString Database::name() const { return table_->name(); }
QString Database::path() const { return table_->path(); }

QVector<DatabaseEntry> Database::entries() const
{
    QVector<DatabaseEntry> result;
    for (const Record& record : table_->rows())
        result.append(entryOf(record));
    return result;
}

QStringList Database::tableNames() const
{
    QStringList names;
    for (const DatabaseEntry& entry : entries()) {
        if (entry.objectType == typeTable)
            names.append(entry.objectName);
    }
    return names;
}

// Adding a name already listed, even in other letter case, returns without writing, so a repeated
// call leaves one record.
void Database::addTable(const QString& name)
{
    int highest = 0;
    for (const DatabaseEntry& entry : entries()) {
        if (isTableNamed(entry, name))
            return;
        // The next number comes from the highest one, not from a count. With 1, 2 and 5 stored the
        // new record gets 6; a count would give 4, and later additions would run into 5.
        highest = std::max(highest, entry.objectId);
    }
    Record entry = table_->blankRecord();
    entry.set(objectId, highest + 1);
    entry.set(parentId, 1);
    entry.set(objectType, typeTable);
    entry.set(objectName, name.trimmed());
    table_->append(entry);
}

// Deletes every record that matches, not just the first, within one transaction; a name that is
// not listed changes nothing. What goes is the entry in this container: the table's own data is
// not touched here.
void Database::removeTable(const QString& name)
{
    table_->inTransaction([&] {
        for (const Record& record : table_->rows()) {
            // deleteRecord works on the current record, so the cursor has to be moved there first;
            // a record that can no longer be reached is passed over.
            if (isTableNamed(entryOf(record), name) && table_->goRecord(record.recno()))
                table_->deleteRecord();
        }
    });
}

void Database::pack() { table_->pack(); }

Table& Database::entriesTable() { return *table_; }

}  // namespace velmora
