#pragma once

// The table engine of a folder location: SQL over one SQLite file per
// table.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cursor_table_engine.h"
#include "presence_lock.h"
#include "table.h"
#include "table_sql.h"

namespace velmora {

class SqliteTableEngine final : public CursorTableEngine {
public:
    // The table kept in the file at path (letter case of its name ignored).
    static std::unique_ptr<SqliteTableEngine> create(const QString& path, const TableDef& def,
                                                     Durability durability = Durability::Safe);
    static std::unique_ptr<SqliteTableEngine> open(const QString& path, OpenMode mode);
    ~SqliteTableEngine() override;

    const QString& name() const override { return name_; }
    const TableLocation& location() const override { return location_; }
    QString path() const override { return path_; }

    QString order() const override;
    bool seek(const QString& key) override;
    QString currentKey() override;
    // Steps of one call see one state of the file.
    void skip(int count) override;
    bool goRecord(qint64 recno) override;
    qint64 recordCount() override;
    qint64 liveCount() override;

    Record record() override;
    QVariant value(const QString& field) override;

    using CursorTableEngine::replace;
    void replace(const Record& values) override;
    void append(const Record& values) override;
    void appendMany(const QVector<Record>& records) override;
    // From another SQLite table file to file inside SQLite, from any
    // other engine's table row by row.
    qint64 appendFrom(TableEngine& source, const RecordSelection& selection) override;
    qint64 refillFrom(TableEngine& source, const RecordSelection& selection) override;
    qint64 appendSelected(TableEngine& source, const QString& tag, const RecordFilter& filter,
                          const KeepGoing& keepGoing) override;
    void deleteRecord() override;
    void inTransaction(const std::function<void()>& work) override;

    QVector<Record> rows(const QString& tag, const QString& keyPrefix, int limit) override;
    QVector<Record> rowsWithFields(const QStringList& fields, const QString& tag, const QString& keyPrefix,
                                   int limit) override;
    QVector<Record> rowsSelected(const QStringList& fields, const RecordFilter& filter) override;
    QStringList queryPlan(const QString& tag) override;
    QVector<QVariantList> summarise(const Summary& summary) override;

    void pack() override;
    void rebuildTags() override;
    void removeAllTags() override;
    void addTag(const TagDef& tag) override;
    void addField(const FieldDef& field, const QVariant& valueForExistingRows) override;
    void zap() override;
    bool inTransactionNow() const override { return db_->transactionDepth() > 0; }
    void copyTo(const TableLocation& destination) override;
    void makeDisposable() override;

private:
    // The statements of one order: record order (keyed false) or a tag.
    struct OrderSql {
        QString tag;
        bool keyed = false;
        // The reads of one record give the whole record; the walks go on
        // from a position, record after record, while they are kept.
        std::string first, last;  // -> _recno, fields..., key
        std::string nextSame, prevSame;  // walks: (key, recno) -> _recno, key
        std::string nextKey, prevKey;  // walks: key (record order: recno) -> _recno, key
        std::string seek;  // prefix -> _recno, fields..., key
        std::string atRecno;  // recno -> _recno, fields..., key
        std::string keyOf;  // recno -> key, deleted or not
        std::string current;  // recno -> _recno, fields..., key
        std::string rows, rowsPrefix;  // [prefix,] limit -> _recno, fields...
    };

    SqliteTableEngine(std::unique_ptr<PresenceLock> lock, std::unique_ptr<table_sql::Connection> db, QString path,
                      OpenMode mode);
    void configure();
    void keepWritesLoosely();
    void loadStructure();
    void buildStatements();
    OrderSql orderSql(const Tag* tag) const;
    const OrderSql& currentOrder() const { return orders_[order_]; }

    // Takes the record a query of one record gives (left standing on it,
    // or held), or the position a walk comes to.
    bool take(table_sql::Query& query);
    bool takeStep(table_sql::Query& query);
    void forgetHeld() { held_.reset(); }
    // Resets the read kept standing for this cursor, if any.
    void letGo();
    bool openWalk(bool forward, bool sameKey);
    qint64 pagerVersion() const;
    qint64 dataVersion();
    // The held record while it is still good, else null.
    const Record* heldRecord();
    bool ensureKey() override;
    bool step(bool forward) override;
    bool fetchEnd(bool first) override;
    void forgetPosition() override;
    void leaveOrder() override { letGo(); }
    Record readRecord(const table_sql::Query& query) const;
    QVector<QVariant> storedValues(const Record& values, const QVector<int>& map) const;
    void insertRow(const QVector<QVariant>& stored);
    std::string copySql(const SqliteTableEngine& source, const RecordSelection& selection,
                        QVariantList* parameters) const;
    void checkCopy(const SqliteTableEngine& source) const;
    void dropKeptSource();
    // How this table's writes begin: immediate, except while a source file
    // is kept attached, which an immediate begin would lock for writing too
    // (and another connection may be writing it in an enclosing transaction).
    table_sql::Transaction::Begin writeBegin() const;
    // Runs a copy statement reading the attached source (copy_source) in
    // one transaction, with keep_going() answering from keepGoing (always
    // yes when it is empty) when given; the last copy becomes current.
    qint64 copyIn(SqliteTableEngine& source, const std::string& sql, const QVariantList& parameters,
                  const KeepGoing* keepGoing);
    // The copied fields: this table's columns and the source's columns
    // that fill them, each list ending in ", ".
    std::pair<QString, QString> copyColumns(const SqliteTableEngine& source) const;
    QString filterColumn(const FieldDef& field) const override;
    QString filterParameter(QVariantList* parameters, const FieldDef& field, const QVariant& value) const override;
    // The rows of sql (_recno, then the chosen fields' columns) as Records
    // of those fields.
    QVector<Record> readFields(const std::shared_ptr<const QVector<FieldDef>>& chosen, const std::string& sql,
                               const QVariantList& parameters);
    QString orderBySql(const QString& tag) const;
    void keepAttached(const SqliteTableEngine& source);
    qint64 appendFromFile(SqliteTableEngine& source, const RecordSelection& selection);
    qint64 refillFromFile(SqliteTableEngine& source, const RecordSelection& selection);
    qint64 appendSelectedFromFile(SqliteTableEngine& source, const QString& tag, const RecordFilter& filter,
                                  const KeepGoing& keepGoing);
    // The copy of the whole file through SQLite's backup API.
    void backUpTo(const QString& destination);

    template <typename Work>
    void writeOne(Work&& work);
    template <typename Work>
    void structureChange(Work&& work);

    // Members in this order: the connection closes before the lock goes.
    std::unique_ptr<PresenceLock> lock_;
    std::unique_ptr<table_sql::Connection> db_;
    QString path_;
    TableLocation location_;  // the file's folder

    std::string columns_;  // _recno, "F1", ...
    QString fieldColumns_;  // "F1", ...
    std::string insert_;
    std::string countAllSql_, countLiveSql_, deleteSql_;
    std::vector<OrderSql> orders_;  // [0] is record order
    QString keptSource_;  // the file refillFrom keeps attached, if any
    // The last refill's statement and parameters, made again only when the
    // selection (but for its key prefix, the first parameter) or either
    // table's structure differs: a screen refills the same way per move.
    struct RefillPlan {
        QString sourcePath;
        std::shared_ptr<const QVector<FieldDef>> sourceFields;  // kept: compared by identity
        std::shared_ptr<const QVector<FieldDef>> fields;
        RecordSelection selection;
        std::string sql;
        QVariantList parameters;
    };
    std::optional<RefillPlan> refillPlan_;

    QVariant key_;  // the current record's, once known

    // The current record as last read, with the file's data version then
    // (pagerVersion): good while the cursor stays, this table writes
    // nothing, and no other connection has committed (the version read
    // again is the same).
    std::optional<Record> held_;
    qint64 heldVersion_ = 0;
    // The read kept on the connection (Connection::kept) stands on the
    // current record: a read of that one record (standing_), or a walk
    // going forward or back among records of the same key or of the keys
    // after it (walking_).
    bool standing_ = false;
    bool walking_ = false;
    bool walkForward_ = true;
    bool walkSameKey_ = false;
};

}  // namespace velmora
