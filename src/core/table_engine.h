#pragma once

// The table engine behind Table: one interface, one implementation per kind
// of location (SqliteTableEngine for a folder, PgTableEngine for a server,
// both built on the cursor of CursorTableEngine). Table forwards each of its
// methods to the engine of the same name; the meaning of each is that of
// Table's (see table.h), which every engine keeps.

#include <functional>
#include <memory>
#include <vector>

#include "table.h"
#include "table_location.h"

namespace velmora {

// How writes are kept: forced to disk with a journal, or, for a throwaway
// table, not (see Table::makeDisposable). An engine without the difference
// keeps every table safely.
enum class Durability { Safe, Disposable };

class TableEngine {
public:
    virtual ~TableEngine() = default;
    TableEngine(const TableEngine&) = delete;
    TableEngine& operator=(const TableEngine&) = delete;

    // The factory: the engine that keeps tables in location's kind of place.
    // The table kept as name in location, of def (see Table::create).
    static std::unique_ptr<TableEngine> create(const TableLocation& location, const QString& name, const TableDef& def,
                                               TableKind kind = TableKind::Table,
                                               Durability durability = Durability::Safe);
    static std::unique_ptr<TableEngine> open(const TableLocation& location, const QString& name, OpenMode mode,
                                             TableKind kind = TableKind::Table);
    // Several tables of one location, as open() each, at once where that
    // saves time (see Table::openAll).
    static std::vector<std::unique_ptr<TableEngine>> openAll(const TableLocation& location, const QStringList& names,
                                                             OpenMode mode);
    static bool exists(const TableLocation& location, const QString& name, TableKind kind = TableKind::Table);
    // Where a table of that name is or would be kept, for messages: in a
    // folder its file, letter case as found.
    static QString whereKept(const TableLocation& location, const QString& name, TableKind kind = TableKind::Table);

    virtual const QString& name() const = 0;
    virtual const TableLocation& location() const = 0;
    // Where the table is kept, for messages and SQLite-file checks: its file
    // for a folder location.
    virtual QString path() const = 0;
    virtual OpenMode mode() const = 0;
    virtual const QVector<FieldDef>& fields() const = 0;
    int fieldIndex(const QString& name) const;  // -1 when unknown; letter case ignored
    virtual QVector<TagDef> tags() const = 0;

    virtual void setOrder(const QString& tag) = 0;
    virtual QString order() const = 0;
    virtual bool seek(const QString& key) = 0;
    virtual QString currentKey() = 0;
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    virtual void skip(int count) = 0;
    virtual bool goRecord(qint64 recno) = 0;
    // Back to a record the cursor stood on, in the current order: the record
    // itself, or when it was deleted meanwhile the one after its place
    // (false at end of file then).
    virtual bool returnTo(qint64 recno) = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual qint64 recno() const = 0;
    virtual qint64 recordCount() = 0;
    virtual qint64 liveCount() = 0;

    virtual Record record() = 0;
    virtual QVariant value(const QString& field) = 0;
    virtual Record blankRecord() const = 0;

    virtual void replace(const QString& field, const QVariant& value) = 0;
    virtual void replace(const Record& values) = 0;
    virtual void append(const Record& values) = 0;
    virtual void appendMany(const QVector<Record>& records) = 0;
    // Copies from a table of any engine; an engine copies inside itself when
    // both tables are its own, else row by row (see table_row_copy.h).
    virtual qint64 appendFrom(TableEngine& source, const RecordSelection& selection) = 0;
    virtual qint64 refillFrom(TableEngine& source, const RecordSelection& selection) = 0;
    virtual qint64 appendSelected(TableEngine& source, const QString& tag, const RecordFilter& filter,
                                  const KeepGoing& keepGoing) = 0;
    virtual void deleteRecord() = 0;
    virtual void inTransaction(const std::function<void()>& work) = 0;
    // Whether a transaction of this table is open (inTransaction running).
    virtual bool inTransactionNow() const = 0;

    virtual QVector<Record> rows(const QString& tag, const QString& keyPrefix, int limit) = 0;
    virtual QVector<Record> rowsWithFields(const QStringList& fields, const QString& tag, const QString& keyPrefix,
                                           int limit) = 0;
    // Unless the engine has a way of its own: every record read and tested
    // in the program (see table_row_copy.h).
    virtual QVector<Record> rowsSelected(const QStringList& fields, const RecordFilter& filter);
    virtual QStringList queryPlan(const QString& tag) = 0;
    virtual QVector<QVariantList> summarise(const Summary& summary) = 0;

    virtual void pack() = 0;
    virtual void rebuildTags() = 0;
    virtual void removeAllTags() = 0;
    virtual void addTag(const TagDef& tag) = 0;
    virtual void addField(const FieldDef& field, const QVariant& valueForExistingRows) = 0;
    virtual void zap() = 0;
    // A copy of the whole table as one committed state of it, named like
    // it, in destination (replacing a table of that name there).
    virtual void copyTo(const TableLocation& destination) = 0;
    virtual void makeDisposable() = 0;

protected:
    TableEngine() = default;
};

// The engine behind a table, for work between engines (copies row by row).
TableEngine& engineOf(const Table& table);

}  // namespace velmora
