#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace velmora {

// ---------------------------------------------------------------------------
// Structure

enum class FieldType { Character, Numeric, Date, Logical, Memo, Picture };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;     // character and numeric
    int decimals = 0;  // numeric
};

// A tag orders a table by a key expression: an SQL expression over the
// table's fields, where dtos(DATEFIELD) gives a date as yyyymmdd (eight
// blanks for the empty date). Keys compare by byte value; equal keys keep
// record order.
struct TagDef {
    QString name;
    QString expression;
    bool descending = false;
};

struct TableDef {
    QString name;
    QVector<FieldDef> fields;
    QVector<TagDef> tags;
};

// Raised for every failure of the engine; writes nothing.
class TableError : public std::runtime_error {
public:
    TableError(QString table, QString field, QString reason);
    const QString& table() const { return table_; }
    const QString& field() const { return field_; }
    const QString& reason() const { return reason_; }

private:
    QString table_;
    QString field_;
    QString reason_;
};

// ---------------------------------------------------------------------------
// Values
//
// Character and memo: QString; numeric: double (qint64 accepted); date: QDate,
// a null QDate being the empty date; logical: bool; picture: QByteArray.

class Record {
public:
    Record() = default;
    Record(std::shared_ptr<const QVector<FieldDef>> fields, QVector<QVariant> values, qint64 recno);

    qint64 recno() const { return recno_; }
    int fieldIndex(const QString& name) const;  // -1 when unknown
    const QVector<FieldDef>& fields() const { return *fields_; }
    const QVector<QVariant>& values() const { return values_; }

    // Throws TableError for an unknown field.
    QVariant value(const QString& name) const;
    QString text(const QString& name) const;  // character and memo, as stored (padded)
    double number(const QString& name) const;
    QDate date(const QString& name) const;
    bool logical(const QString& name) const;
    QByteArray bytes(const QString& name) const;

    void set(const QString& name, const QVariant& value);

private:
    std::shared_ptr<const QVector<FieldDef>> fields_;
    QVector<QVariant> values_;
    qint64 recno_ = 0;
};

// ---------------------------------------------------------------------------
// Tables

enum class OpenMode { Shared, Exclusive, ReadOnly };

class TableEngine;

// A table file with a record cursor. The cursor is positioned by (key,
// record number), so it stays valid while another process writes. Every
// read hides deleted records. Each write is one transaction.
class Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // <folder><name>.DBF; folder ends in '/'.
    static QString pathFor(const QString& folder, const QString& name);

    // Creates the table file (replacing any existing one) with def's fields
    // and tags and opens it exclusively.
    static std::unique_ptr<Table> create(const QString& path, const TableDef& def);
    static std::unique_ptr<Table> open(const QString& path, OpenMode mode = OpenMode::Shared);
    static bool exists(const QString& path);

    QString name() const;
    QString path() const;
    OpenMode mode() const;
    const QVector<FieldDef>& fields() const;
    bool hasField(const QString& name) const;
    QVector<TagDef> tags() const;

    // Order: a tag name, or empty for record order. Keeps the current record.
    void setOrder(const QString& tag);
    QString order() const;

    // Positions on the first record, in the current order, whose key begins
    // with key; returns false and goes to end of file when there is none.
    bool seek(const QString& key);
    // The key of the current record in the current order.
    QString currentKey() const;

    void goTop();
    void goBottom();
    void skip(int count = 1);
    bool goRecord(qint64 recno);
    bool eof() const;
    bool bof() const;
    qint64 recno() const;        // 0 at end of file
    qint64 recordCount() const;  // includes deleted records until packed
    qint64 liveCount() const;    // what the user sees

    // The current record (re-read from the file on each call).
    Record record() const;
    QVariant value(const QString& field) const;
    Record blankRecord() const;

    void replace(const QString& field, const QVariant& value);
    void replace(const Record& values);  // every field of values
    // Appends a blank record, or the given one, and makes it current.
    void append();
    void append(const Record& values);
    void deleteRecord();

    // Bulk reads in tag order (empty tag: record order), optionally only the
    // keys that begin with keyPrefix.
    QVector<Record> rows(const QString& tag = {}, const QString& keyPrefix = {}, int limit = -1) const;

    // Whole-table operations; exclusive use only.
    void pack();
    void rebuildTags();
    void removeAllTags();
    void addTag(const TagDef& tag);
    void addField(const FieldDef& field, const QVariant& valueForExistingRows);
    void zap();  // removes every record

private:
    explicit Table(std::unique_ptr<TableEngine> engine);
    std::unique_ptr<TableEngine> engine_;
};

// ---------------------------------------------------------------------------
// Databases (containers) listing their member tables.

struct DatabaseEntry {
    int objectId = 0;
    int parentId = 0;
    QString objectType;  // "Database" or "Table"
    QString objectName;
};

class Database {
public:
    ~Database();
    static std::unique_ptr<Database> create(const QString& path);  // e.g. <folder>Velmora.DBC
    static std::unique_ptr<Database> open(const QString& path, OpenMode mode = OpenMode::Shared);

    QString path() const;
    QVector<DatabaseEntry> entries() const;
    QStringList tableNames() const;
    void addTable(const QString& name);
    void removeTable(const QString& name);
    void pack();
    Table& entriesTable();

private:
    explicit Database(std::unique_ptr<Table> table);
    std::unique_ptr<Table> table_;
};

}  // namespace velmora
