#pragma once

// The table engine on a PostgreSQL server: one schema per register, one SQL
// table per register table, the same cursor and value rules as the engine
// on SQLite files.
//
// Storage: each table has _recno (bigint identity: the record number) and
// _deleted (boolean), and a column per field, named in lower case so that
// key expressions name fields as they are written: character and memo
// fields as text COLLATE "C" (character values padded to their width),
// numeric as bigint (no decimals) or double precision, dates as text
// yyyy-mm-dd or '' for the empty date (so dtos() in a key is a plain,
// immutable text expression, the same eight characters as on SQLite),
// logical as smallint 0 or 1, pictures as bytea. A tag is a partial index
// on (key COLLATE "C", _recno), and every ordered query says COLLATE "C",
// so keys compare by byte value whatever the database's collation.
//
// The structure is kept in three tables of the schema: _tables (the name of
// each table as created), _fields and _tags (each table's fields and tags in
// order, as the SQLite engine keeps them in each file).
//
// Locks: shared, read-only and exclusive use are session advisory locks on
// a key made of the schema and table names, taken without waiting, held by
// the table's own connection and given back when it closes (or when the
// server sees the connection die). A transaction takes the table's write
// lock (LOCK TABLE ... SHARE ROW EXCLUSIVE) as it begins, so no two writers
// interleave and no reader is held up.
//
// Reads kept: the record a seek, skip or goRecord found, the records a
// walk fetched ahead of the cursor (in growing batches, one query each),
// and the last few rows read in bulk by rows or rowsWithFields (up to 512,
// for the same query) are taken as they were read while no write was made
// to the table by this process and control has not returned to the event
// loop since; on a table held exclusively, or inside a transaction, until
// this process writes. Otherwise they are read again.

#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cursor_table_engine.h"

namespace velmora {

namespace pg_sql {
class Connection;
class Result;
}  // namespace pg_sql
namespace pg_table_schema {
struct Structure;
}  // namespace pg_table_schema

// A register on a server is a TableLocation of kind Server: libpq
// connection parameters (a URI or key=value words; a password only through
// libpq's own files) and the schema. A database container of a name is kept
// apart from the table of that name, as <NAME>.DBC.
class PgTableEngine : public CursorTableEngine {
public:
    // Creates the table (replacing one of that name, which nobody may have
    // open) and opens it exclusively; a definition is refused before
    // anything is written.
    static std::unique_ptr<PgTableEngine> create(const TableLocation& where, const QString& name, const TableDef& def,
                                                 TableKind kind = TableKind::Table);
    // Letter case of the name is ignored.
    static std::unique_ptr<PgTableEngine> open(const TableLocation& where, const QString& name,
                                               OpenMode mode = OpenMode::Shared, TableKind kind = TableKind::Table);
    // Opens several tables at once, as open() does each: their connections
    // are made and their locks and structures read side by side, so that
    // their round trips overlap. When one cannot be opened, none stays open
    // and the first failure in the order given is raised.
    static std::vector<std::unique_ptr<PgTableEngine>> openAll(const TableLocation& where, const QStringList& names,
                                                               OpenMode mode = OpenMode::Shared);
    static bool exists(const TableLocation& where, const QString& name, TableKind kind = TableKind::Table);
    ~PgTableEngine() override;

    const QString& name() const override { return shownName_; }
    const TableLocation& location() const override { return where_; }
    QString path() const override;

    QString order() const override;
    bool seek(const QString& key) override;
    QString currentKey() override;
    bool goRecord(qint64 recno) override;
    qint64 recordCount() override;
    qint64 liveCount() override;

    Record record() override;
    QVariant value(const QString& field) override;

    using CursorTableEngine::replace;
    void replace(const Record& values) override;
    void append(const Record& values) override;
    void appendMany(const QVector<Record>& records) override;
    // Copies from a table of the same server database run inside the
    // server, one statement; from any other table record by record.
    qint64 appendFrom(TableEngine& source, const RecordSelection& selection) override;
    qint64 refillFrom(TableEngine& source, const RecordSelection& selection) override;
    qint64 appendSelected(TableEngine& source, const QString& tag, const RecordFilter& filter,
                          const KeepGoing& keepGoing) override;
    void deleteRecord() override;
    void inTransaction(const std::function<void()>& work) override;
    bool inTransactionNow() const override;

    QVector<Record> rows(const QString& tag, const QString& keyPrefix, int limit) override;
    QVector<Record> rowsWithFields(const QStringList& fields, const QString& tag, const QString& keyPrefix,
                                   int limit) override;
    // How the server runs the queries of an order (EXPLAIN), one line per
    // query: for checking that tags are used.
    QStringList queryPlan(const QString& tag) override;
    // As the SQLite engine's: the same Summary (SQL both read alike, fields
    // by name, ?N parameters) gives the same rows, groups in byte order.
    QVector<QVariantList> summarise(const Summary& summary) override;

    void pack() override;
    void rebuildTags() override;
    void removeAllTags() override;
    void addTag(const TagDef& tag) override;
    void addField(const FieldDef& field, const QVariant& valueForExistingRows) override;
    void zap() override;
    // Into another schema of the same database: the whole table (deleted
    // records and record numbers too) as one committed state of it; into
    // any other location, its live records.
    void copyTo(const TableLocation& destination) override;
    // Every table on a server is kept safely: nothing to change.
    void makeDisposable() override;

private:
    // The statements of one order: record order (keyed false) or a tag.
    // Rows: _recno, fields..., key.
    struct OrderSql {
        QString tag;
        bool keyed = false;
        std::string first, last;  // (first, last, next, prev, nextOf, prevOf: see limited)
        std::string seek;  // prefix
        std::string atRecno;  // recno
        std::string keyOf;  // recno -> key
        std::string next, prev;  // key, recno (record order: recno)
        std::string nextOf, prevOf;  // recno: from that record's key
        std::string rows, rowsPrefix;  // [prefix,] limit
    };
    // When a read was made, to tell whether it still holds.
    struct Stamp {
        quint64 writes = 0;
        quint64 turn = 0;
        bool holdable = false;
    };
    struct Row {
        qint64 recno;
        QString key;
        Record record;
    };
    struct KeptRows {
        std::string sql;
        QVector<QVariant> parameters;
        QVector<Record> records;
        Stamp stamp;
    };

    // A table reached and its lock and structure read, not yet taken up.
    struct Reached;

    PgTableEngine(std::unique_ptr<pg_sql::Connection> connection, TableLocation where, OpenMode mode);
    // The part of opening that touches nothing but its own connection (so
    // that tables can be reached on threads of their own), and the rest.
    static Reached reach(const TableLocation& where, const QString& name, OpenMode mode);
    static std::unique_ptr<PgTableEngine> takeUp(Reached reached, const TableLocation& where, OpenMode mode);
    static std::unique_ptr<pg_sql::Connection> connect(const TableLocation& where, const QString& table,
                                                       bool readOnly = false);
    // The source as a table of this server database, else null.
    PgTableEngine* sameDatabase(TableEngine& source) const;
    // Counts the table's lock as held when taken, else raises that the
    // table is in use.
    void takeLock(const QString& label, bool taken);
    void loadStructure(pg_table_schema::Structure structure);
    void buildStatements();
    OrderSql orderSql(const Tag* tag) const;
    const OrderSql& currentOrder() const { return orders_[order_]; }
    QString table() const;  // schema-qualified, quoted

    Stamp stamp() const;
    bool fresh(const Stamp& stamp) const;
    void wrote();
    Row readRow(const pg_sql::Result& result, int row) const;
    Record readRecord(const pg_sql::Result& result, int row, int firstColumn) const;
    QVector<Record> readRecords(const pg_sql::Result& result, const QVector<FieldDef>& fields) const;
    // The rows of a bulk read, as kept when the same read was made and holds.
    QVector<Record> keptRows(const std::string& sql, const QVector<QVariant>& parameters,
                             const QVector<FieldDef>& fields);
    void take(Row row, const Stamp& when);
    bool takeFirst(const pg_sql::Result& result);
    bool fetchEnd(bool first) override;
    bool step(bool forward) override;
    bool ensureKey() override;
    void forgetPosition() override;
    void leaveOrder() override;

    QVector<QVariant> storedValues(const Record& values, const QVector<int>& map, qint64 recno) const;
    void insertRows(const QVector<QVector<QVariant>>& rows);
    template <typename Work>
    void structureChange(Work&& work);
    // Copies: the columns of this table that the source fills (and
    // the source's columns filling them), the source's records in the
    // order of tag, and the one statement that inserts them.
    std::pair<QString, QString> copyColumns(const PgTableEngine& source) const;
    QString orderBySql(const QString& tag) const;
    QString summarySql(const QString& expression, const QVariantList& parameters) const;
    QString selectionSql(const RecordSelection& selection, QVector<QVariant>* parameters) const;
    QString filterColumn(const FieldDef& field) const override;
    QString filterParameter(QVector<QVariant>* parameters, const FieldDef& field, const QVariant& value) const override;
    qint64 copyIn(const PgTableEngine& source, const QString& where, const QString& order,
                  const QVector<QVariant>& parameters);

    std::unique_ptr<pg_sql::Connection> db_;
    TableLocation where_;
    // name_ is the name as kept on the server (a container's with .DBC).
    QString shownName_;  // as the table is named to its callers
    qint64 lockKey_ = 0;
    bool locked_ = false;
    std::string columns_;  // _recno, "f1", ...
    std::string insertHead_;  // INSERT INTO t ("f1", ...) VALUES
    std::string countAllSql_, countLiveSql_, deleteSql_;
    std::vector<OrderSql> orders_;  // [0] is record order
    // The column types of each summary's statement, as the server told them.
    std::unordered_map<std::string, std::vector<unsigned>> summaryTypes_;

    QString key_;  // the current record's, once known

    // The current record as read, and the records after it (walkForward_)
    // or before it that the last walk fetched, nearest first.
    std::optional<Record> held_;
    Stamp heldStamp_;
    std::optional<KeptRows> kept_;
    std::deque<Row> walk_;
    bool walkForward_ = true;
    Stamp walkStamp_;
    int nextBatch_ = 0;
};

}  // namespace velmora
