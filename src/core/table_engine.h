#pragma once

// The table engine behind Table: SQL over one SQLite file per table.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presence_lock.h"
#include "table.h"
#include "table_sql.h"

namespace velmora {

// How writes are kept: forced to disk with a journal file, or, for a
// throwaway table, neither (see Table::makeDisposable).
enum class Durability { Safe, Disposable };

class TableEngine {
public:
    static std::unique_ptr<TableEngine> create(const QString& path, const TableDef& def,
                                               Durability durability = Durability::Safe);
    static std::unique_ptr<TableEngine> open(const QString& path, OpenMode mode);
    ~TableEngine();

    const QString& name() const { return name_; }
    const QString& path() const { return path_; }
    OpenMode mode() const { return mode_; }
    const QVector<FieldDef>& fields() const { return *fields_; }
    int fieldIndex(const QString& name) const;  // -1 when unknown
    QVector<TagDef> tags() const;

    void setOrder(const QString& tag);
    QString order() const;
    bool seek(const QString& key);
    QString currentKey();
    void goTop();
    void goBottom();
    void skip(int count);
    bool goRecord(qint64 recno);
    bool returnTo(qint64 recno);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    qint64 recno() const { return eof_ ? 0 : recno_; }
    qint64 recordCount();
    qint64 liveCount();

    Record record();
    QVariant value(const QString& field);
    Record blankRecord() const;

    void replace(const QString& field, const QVariant& value);
    void replace(const Record& values);
    void append(const Record& values);
    void appendMany(const QVector<Record>& records);
    qint64 appendFrom(TableEngine& source, const RecordSelection& selection);
    qint64 refillFrom(TableEngine& source, const RecordSelection& selection);
    qint64 appendSelected(TableEngine& source, const QString& tag, const RecordFilter& filter,
                          const KeepGoing& keepGoing);
    void deleteRecord();
    void inTransaction(const std::function<void()>& work);

    QVector<Record> rows(const QString& tag, const QString& keyPrefix, int limit);
    QVector<Record> rowsWithFields(const QStringList& fields, const QString& tag, const QString& keyPrefix, int limit);
    QStringList queryPlan(const QString& tag);
    QVector<QVariantList> summarise(const Summary& summary);

    void pack();
    void rebuildTags();
    void removeAllTags();
    void addTag(const TagDef& tag);
    void addField(const FieldDef& field, const QVariant& valueForExistingRows);
    void zap();
    void copyTo(const QString& destination);
    void makeDisposable();

private:
    struct Tag {
        TagDef def;
        QString sql;  // the expression as plain SQL
    };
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

    TableEngine(std::unique_ptr<PresenceLock> lock, std::unique_ptr<table_sql::Connection> db, QString path,
                OpenMode mode);
    void configure();
    void keepWritesLoosely();
    void loadStructure();
    void buildStatements();
    OrderSql orderSql(const Tag* tag) const;
    int orderIndex(const QString& tag) const;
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
    bool ensureKey();
    bool step(bool forward);
    bool fetchEnd(bool first);
    void setEnd();
    void setEmpty();
    Record readRecord(const table_sql::Query& query) const;
    // For each field of this table, the index of the field of values with
    // its name, or -1.
    QVector<int> fieldMap(const Record& values) const;
    QVector<QVariant> storedValues(const Record& values, const QVector<int>& map) const;
    void insertRow(const QVector<QVariant>& stored);
    std::string copySql(const TableEngine& source, const RecordSelection& selection, QVariantList* parameters) const;
    void checkCopy(const TableEngine& source) const;
    void dropKeptSource();
    // How this table's writes begin: immediate, except while a source file
    // is kept attached, which an immediate begin would lock for writing too
    // (and another connection may be writing it in an enclosing transaction).
    table_sql::Transaction::Begin writeBegin() const;
    // Runs a copy statement reading the attached source (copy_source) in
    // one transaction, with keep_going() answering from keepGoing (always
    // yes when it is empty) when given; the last copy becomes current.
    qint64 copyIn(TableEngine& source, const std::string& sql, const QVariantList& parameters,
                  const KeepGoing* keepGoing);
    // The copied fields: this table's columns and the source's columns
    // that fill them, each list ending in ", ".
    std::pair<QString, QString> copyColumns(const TableEngine& source) const;
    QString filterSql(const RecordFilter& filter, QVariantList* parameters) const;
    QString orderBySql(const QString& tag) const;
    void keepAttached(const TableEngine& source);

    void requireWritable() const;
    void requireExclusive() const;
    void requireCurrent() const;
    template <typename Work>
    void writeOne(Work&& work);
    template <typename Work>
    void structureChange(Work&& work);

    // Members in this order: the connection closes before the lock goes.
    std::unique_ptr<PresenceLock> lock_;
    std::unique_ptr<table_sql::Connection> db_;
    QString path_;
    OpenMode mode_;
    QString name_;
    std::shared_ptr<const QVector<FieldDef>> fields_;
    QVector<Tag> tags_;

    std::string columns_;  // _recno, "F1", ...
    QString fieldColumns_;  // "F1", ...
    std::string insert_;
    std::string countAllSql_, countLiveSql_, deleteSql_;
    std::vector<OrderSql> orders_;  // [0] is record order
    int order_ = 0;
    QString keptSource_;  // the file refillFrom keeps attached, if any

    // Cursor: (key, recno) of the current record, or end of file.
    qint64 recno_ = 0;
    QVariant key_;
    bool keyKnown_ = false;
    bool eof_ = true;
    bool bof_ = true;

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
