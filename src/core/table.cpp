/*
 * Forwards a table's operations to the engine held in engine_, which does the storage work and
 * keeps the cursor. The static makers let the TableEngine factory choose an engine by location,
 * then wrap it in a Table that owns it. Calls involving two tables hand the source's engine to the
 * destination's engine, so the copying is settled between engines. Little is decided here, so a
 * change of behaviour usually belongs in an engine.
 */
#include "table.h"

#include "table_engine.h"

namespace velmora {

// Takes sole ownership of the engine. The other members dereference engine_ without a check, so it
// must not be null.
Table::Table(std::unique_ptr<TableEngine> engine) : engine_(std::move(engine)) {}
// Defaulted here rather than in the header, because unique_ptr needs the complete TableEngine to
// delete it and table.h only declares the class.
Table::~Table() = default;

// Gives a changeable engine even from a const Table, since the constness of a unique_ptr does not
// reach what it points to. The reference is valid only while the table lives.
TableEngine& engineOf(const Table& table) { return *table.engine_; }

std::unique_ptr<Table> Table::create(const TableLocation& location, const QString& name, const TableDef& def)
{
    // The constructor is private, so std::make_unique could not call it. The engine is made first:
    // when that throws, no Table comes into being.
    return std::unique_ptr<Table>(new Table(TableEngine::create(location, name, def)));
}

std::unique_ptr<Table> Table::createDisposable(const TableLocation& location, const QString& name, const TableDef& def)
{
    // The kind is spelled out only because the durability comes after it in the parameter list.
    return std::unique_ptr<Table>(
        new Table(TableEngine::create(location, name, def, TableKind::Table, Durability::Disposable)));
}

std::unique_ptr<Table> Table::open(const TableLocation& location, const QString& name, OpenMode mode, TableKind kind)
{
    return std::unique_ptr<Table>(new Table(TableEngine::open(location, name, mode, kind)));
}

std::vector<std::unique_ptr<Table>> Table::openAll(const TableLocation& location, const QStringList& names,
                                                   OpenMode mode)
{
    std::vector<std::unique_ptr<Table>> tables;
    // The engines are all open before the first Table is made, so a failure to open leaves no
    // partly filled list. Each one is moved out, as a unique_ptr cannot be copied.
    for (auto& engine : TableEngine::openAll(location, names, mode))
        tables.push_back(std::unique_ptr<Table>(new Table(std::move(engine))));
    return tables;
}

bool Table::exists(const TableLocation& location, const QString& name) { return TableEngine::exists(location, name); }

QString Table::whereKept(const TableLocation& location, const QString& name)
{
    return TableEngine::whereKept(location, name);
}

QString Table::name() const { return engine_->name(); }
const TableLocation& Table::location() const { return engine_->location(); }
QString Table::path() const { return engine_->path(); }
OpenMode Table::mode() const { return engine_->mode(); }
const QVector<FieldDef>& Table::fields() const { return engine_->fields(); }
// The first field has index 0, so the test must include 0; an unknown name gives -1.
bool Table::hasField(const QString& name) const { return engine_->fieldIndex(name) >= 0; }
QVector<TagDef> Table::tags() const { return engine_->tags(); }

void Table::setOrder(const QString& tag) { engine_->setOrder(tag); }
QString Table::order() const { return engine_->order(); }
bool Table::seek(const QString& key) { return engine_->seek(key); }
QString Table::currentKey() const { return engine_->currentKey(); }

void Table::goTop() { engine_->goTop(); }
void Table::goBottom() { engine_->goBottom(); }
void Table::skip(int count) { engine_->skip(count); }
bool Table::goRecord(qint64 recno) { return engine_->goRecord(recno); }
bool Table::eof() const { return engine_->eof(); }
bool Table::bof() const { return engine_->bof(); }
qint64 Table::recno() const { return engine_->recno(); }
qint64 Table::recordCount() const { return engine_->recordCount(); }
qint64 Table::liveCount() const { return engine_->liveCount(); }

// Const for the caller, yet the engine's cursor may move on when the current record was deleted
// elsewhere. A recno() taken before this call can therefore differ from that of the returned
// Record.
Record Table::record() const { return engine_->record(); }
QVariant Table::value(const QString& field) const { return engine_->value(field); }
Record Table::blankRecord() const { return engine_->blankRecord(); }

void Table::replace(const QString& field, const QVariant& value) { engine_->replace(field, value); }
void Table::replace(const Record& values) { engine_->replace(values); }
// The engine appends only given values, so the blank record is built first and then takes the same
// path as any other.
void Table::append() { engine_->append(engine_->blankRecord()); }
void Table::append(const Record& values) { engine_->append(values); }
void Table::appendMany(const QVector<Record>& records) { engine_->appendMany(records); }
qint64 Table::appendFrom(const Table& source, const RecordSelection& selection)
{
    // The source's engine is passed as changeable although source is const, because the engine
    // interface has reading methods that are not const.
    return engine_->appendFrom(*source.engine_, selection);
}
qint64 Table::appendSelected(const Table& source, const QString& tag, const RecordFilter& filter,
                             const KeepGoing& keepGoing)
{
    return engine_->appendSelected(*source.engine_, tag, filter, keepGoing);
}
qint64 Table::refillFrom(const Table& source, const RecordSelection& selection)
{
    return engine_->refillFrom(*source.engine_, selection);
}
void Table::deleteRecord() { engine_->deleteRecord(); }
void Table::inTransaction(const std::function<void()>& work) { engine_->inTransaction(work); }

QVector<Record> Table::rows(const QString& tag, const QString& keyPrefix, int limit) const
{
    return engine_->rows(tag, keyPrefix, limit);
}
QVector<Record> Table::rowsWithFields(const QStringList& fields, const QString& tag, const QString& keyPrefix,
                                      int limit) const
{
    return engine_->rowsWithFields(fields, tag, keyPrefix, limit);
}
QVector<Record> Table::rowsSelected(const QStringList& fields, const RecordFilter& filter) const
{
    return engine_->rowsSelected(fields, filter);
}

QStringList Table::queryPlan(const QString& tag) const { return engine_->queryPlan(tag); }

void Table::pack() { engine_->pack(); }
void Table::rebuildTags() { engine_->rebuildTags(); }
void Table::removeAllTags() { engine_->removeAllTags(); }
void Table::addTag(const TagDef& tag) { engine_->addTag(tag); }
void Table::addField(const FieldDef& field, const QVariant& valueForExistingRows)
{
    engine_->addField(field, valueForExistingRows);
}
void Table::zap() { engine_->zap(); }
void Table::copyTo(const TableLocation& destination) const { engine_->copyTo(destination); }
void Table::makeDisposable() { engine_->makeDisposable(); }

}  // namespace velmora
