#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <QStringList>

#include <functional>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <vector>

#include "table_location.h"

namespace velmora {

// ---------------------------------------------------------------------------
// Structure

enum class FieldType { Character, Numeric, Date, Logical, Memo, Picture };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;  // character and numeric
    int decimals = 0;  // numeric
};

// A tag orders a table by a key expression: an SQL expression over the
// table's fields, where dtos(DATEFIELD) gives a date as yyyymmdd (eight
// blanks for the empty date); || joins texts, and CASE, iif() and soundex()
// are at hand. Keys are texts; they compare by byte value, and equal keys
// keep record order (also in a descending tag).
struct TagDef {
    QString name;
    QString expression;
    bool descending = false;
};

// A date as it takes part in a key: yyyymmdd, eight blanks for the empty
// date (the same as dtos() in a key expression), for building sought keys.
QString dtos(const QDate& date);

struct TableDef {
    QString name;
    QVector<FieldDef> fields;
    QVector<TagDef> tags;
};

// Raised for every failure of the engine; a failed write writes nothing.
// field is the field or tag concerned, empty when none. The error keeps the
// source line where it was raised, for the standard report.
class TableError : public std::runtime_error {
public:
    TableError(QString table, QString field, QString reason,
               std::source_location where = std::source_location::current());
    const QString& table() const { return table_; }
    const QString& field() const { return field_; }
    const QString& reason() const { return reason_; }
    int line() const { return line_; }

private:
    QString table_;
    QString field_;
    QString reason_;
    int line_;
};

// ---------------------------------------------------------------------------
// Values
//
// Character and memo: QString; numeric: double (qint64 accepted); date: QDate,
// a null QDate being the empty date; logical: bool; picture: QByteArray.

class Record {
public:
    Record() = default;
    Record(std::shared_ptr<const QVector<FieldDef>> fields, QVector<QVariant> values, qint64 recno, QString table = {});

    qint64 recno() const { return recno_; }
    const QString& table() const { return table_; }
    int fieldIndex(const QString& name) const;  // -1 when unknown; letter case ignored
    const QVector<FieldDef>& fields() const;  // empty for a default Record
    const QVector<QVariant>& values() const { return values_; }

    // Throws TableError for an unknown field.
    QVariant value(const QString& name) const;
    QString text(const QString& name) const;  // character and memo, as stored (padded)
    double number(const QString& name) const;
    QDate date(const QString& name) const;
    bool logical(const QString& name) const;
    QByteArray bytes(const QString& name) const;

    // Stored as given; the table applies its storage rules when it writes.
    void set(const QString& name, const QVariant& value);

private:
    int requireField(const QString& name, FieldType type) const;

    std::shared_ptr<const QVector<FieldDef>> fields_;
    QVector<QVariant> values_;
    qint64 recno_ = 0;
    QString table_;
};

// ---------------------------------------------------------------------------
// Tables

enum class OpenMode { Shared, Exclusive, ReadOnly };

// The records of a table that a copy takes (see Table::appendFrom): those
// whose key in tag begins with keyPrefix (empty tag: every record, in record
// order; a prefix needs a tag), and, when field is named, those whose value
// of it is one of values (with except, none of them). Values are compared as
// the field stores them: a character value once padded to the width.
// With recnos given, only the records of those record numbers.
struct RecordSelection {
    QString tag = {};
    QString keyPrefix = {};
    QString field = {};
    QVariantList values = {};
    bool except = false;
    QVector<qint64> recnos = {};
};

// One test of a field, for choosing records inside the engine: the field
// holds its blank value (Blank), or holds another value that lies from
// `from` to `to`, both included, an end given as nothing or as the blank
// value (the empty date) being open (Within). Values
// compare as the field stores them: dates as yyyy-mm-dd texts, characters
// padded to the width; they are bound to the query, never written into it.
struct FieldTest {
    enum class Kind { Blank, Within };
    QString field;
    Kind kind = Kind::Blank;
    QVariant from = {};
    QVariant to = {};
};

// The records a filter takes: those for which every test of at least one
// of its groups holds. A filter without groups takes none.
using RecordFilter = QVector<QVector<FieldTest>>;

// Sums and counts the database works out over the live records of one
// table, without moving the records into the program: one row per distinct
// value of the group expressions (in ascending order of them), holding the
// group values and then the aggregates. Without groups, one row for the
// whole table. Expressions are SQL over the table's fields written in the
// program, as key expressions are (dtos() included), never outside input:
// values come in through parameters, ?1 for the first, bound to the query.
// condition, when given, chooses the records (an SQL condition, same rules).
struct Summary {
    QStringList groups = {};
    QStringList aggregates = {};  // e.g. "COUNT(*)", "SUM(COST)"
    QString condition = {};
    QVariantList parameters = {};
};

// Asked once per record a copy examines: false stops it there.
using KeepGoing = std::function<bool()>;

class TableEngine;

// A table with a record cursor. The cursor is positioned by (key,
// record number), so it stays valid while another process writes. Every
// read hides deleted records. Each write is one transaction.
//
// Cursor rules: skipping past the last record gives end of file (recno() 0);
// skipping before the first gives beginning of file and stays on the first
// record; skipping back from end of file goes to the last record. When the
// current record was deleted by another process, record() and value() move
// on to the next record in the order (end of file when there is none), and
// replace() refuses with TableError.
//
// Records passed to append() and replace() are matched to this table's
// fields by name; their other fields are ignored.
class Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Tables are named by their location and the name they are kept under
    // there; the engine that keeps tables in that kind of location does the
    // work. In a folder a table is the file <name>.DBF.
    //
    // Creates the table kept as name (replacing any existing one) with def's
    // fields and tags and opens it exclusively; def.name is the table's own
    // name, which name() gives and errors show (mostly the same). A
    // definition the engine refuses (a key on an unknown field) is refused
    // before anything is touched.
    static std::unique_ptr<Table> create(const TableLocation& location, const QString& name, const TableDef& def);
    // The same for a throwaway table (see makeDisposable), which it is from
    // the start: not even its making is forced to disk.
    static std::unique_ptr<Table> createDisposable(const TableLocation& location, const QString& name,
                                                   const TableDef& def);
    // Opens the table kept as name; a container's list of tables too, as a
    // table, with kind Container (for code that handles every table alike).
    static std::unique_ptr<Table> open(const TableLocation& location, const QString& name,
                                       OpenMode mode = OpenMode::Shared, TableKind kind = TableKind::Table);
    // Opens several tables of one location, each as open() does, in the
    // order given. On a server their opening round trips overlap: a screen
    // holding several tables opens them in about the time of one. When one
    // cannot be opened none stays open, and the first failure is raised.
    static std::vector<std::unique_ptr<Table>> openAll(const TableLocation& location, const QStringList& names,
                                                       OpenMode mode = OpenMode::Shared);
    // Letter case of the name is ignored, as for open().
    static bool exists(const TableLocation& location, const QString& name);
    // Where a table of that name is or would be kept, for messages: in a
    // folder its file, letter case as found.
    static QString whereKept(const TableLocation& location, const QString& name);

    QString name() const;
    const TableLocation& location() const;
    // Where the table is kept, for messages: its file in a folder location.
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
    // Needs a tag as the order.
    bool seek(const QString& key);
    // The key of the current record in the current order.
    QString currentKey() const;

    void goTop();
    void goBottom();
    void skip(int count = 1);
    bool goRecord(qint64 recno);
    bool eof() const;
    bool bof() const;
    qint64 recno() const;  // 0 at end of file
    qint64 recordCount() const;  // includes deleted records until packed
    qint64 liveCount() const;  // what the user sees

    // The current record (re-read from the file on each call); at end of
    // file a blank record with record number 0.
    Record record() const;
    QVariant value(const QString& field) const;
    Record blankRecord() const;

    void replace(const QString& field, const QVariant& value);
    void replace(const Record& values);  // every field of values
    // Appends a blank record, or the given one, and makes it current.
    void append();
    void append(const Record& values);
    void deleteRecord();

    // Appends the records in one transaction; the last one becomes current.
    void appendMany(const QVector<Record>& records);
    // Appends copies of the live records of source (another table, of this
    // engine or another) that selection takes, in the order of its tag, in
    // one transaction: inside the engine without making Records when both
    // tables are its own (between SQLite files, file to file), else row by
    // row. Each field of this table takes the
    // source's field of the same name, which must be defined alike (type,
    // width, decimals; TableError names the field otherwise), so every value
    // already keeps this table's rules; a field the source lacks is blank.
    // The source is only read, never locked for writing. The last copy
    // becomes current; returns how many were copied. Not while either table
    // has a transaction open.
    qint64 appendFrom(const Table& source, const RecordSelection& selection = {});
    // Appends copies of the live records of source that filter takes, in
    // the order of its tag (empty: record order), copied as appendFrom
    // copies them. Between SQLite files one statement goes through the
    // records and writes those taken; keepGoing, when given, is asked once for each live
    // record in that order before the filter looks at it, and false stops
    // the copy there, the records taken before it being kept. The copies
    // are written in one transaction, into an empty table with its tags
    // built once after them. Returns how many were copied. Not while either
    // table has a transaction open.
    qint64 appendSelected(const Table& source, const QString& tag, const RecordFilter& filter,
                          const KeepGoing& keepGoing = {});
    // Replaces every record of this table (exclusive use only) by copies of
    // the live records of source that selection takes, copied as appendFrom
    // copies them, in one transaction, and goes to the first record in the
    // current order. Made for a table refilled again and again from one
    // source: between SQLite files the source stays attached to this
    // table's connection, the tags are kept up to date row by row and no
    // structure changes, so a refill of the same shape prepares nothing.
    // The source is only read.
    // Returns how many were copied. Not while either table has a
    // transaction open.
    qint64 refillFrom(const Table& source, const RecordSelection& selection = {});
    // Runs work as one transaction: every write inside it is kept together,
    // or none is when work throws (the exception is passed on). Nests.
    void inTransaction(const std::function<void()>& work);

    // Bulk reads in tag order (empty tag: record order), optionally only the
    // keys that begin with keyPrefix (which needs a tag). One query.
    QVector<Record> rows(const QString& tag = {}, const QString& keyPrefix = {}, int limit = -1) const;
    // The same reads of only the named fields: each Record holds those
    // fields, in the order named, and the record number. For passes over
    // many records that need few of their fields.
    QVector<Record> rowsWithFields(const QStringList& fields, const QString& tag = {}, const QString& keyPrefix = {},
                                   int limit = -1) const;
    // The named fields, as rowsWithFields reads them, of the live records
    // that filter takes (see appendSelected), in record order: one pass
    // through the table, without a copy, for reads of a few fields of the
    // records of a range.
    QVector<Record> rowsSelected(const QStringList& fields, const RecordFilter& filter) const;

    // The rows of a summary (see Summary), each group values then aggregate
    // values as the engine gives them (integers as qint64, sums of decimals
    // as double, texts as QString; NULL as an invalid QVariant). One query,
    // seeing one state of the table.
    QVector<QVariantList> summarise(const Summary& summary) const;

    // How the engine reads the given order: one line per query it uses for
    // it (SQLite: "seek: SEARCH ..."). For checking that tags are used.
    QStringList queryPlan(const QString& tag) const;

    // Whole-table operations; exclusive use only, each one transaction.
    void pack();  // drops deleted records, renumbers 1..n in record order
    void rebuildTags();
    void removeAllTags();
    void addTag(const TagDef& tag);  // replaces a tag of the same name
    void addField(const FieldDef& field, const QVariant& valueForExistingRows);
    void zap();  // removes every record

    // Writes a copy of the whole table, as one committed state of it, to
    // destination under its own name (replacing a table of that name there;
    // its own location is refused); other processes may go on writing
    // meanwhile. Between two folders it is
    // a copy of the file through SQLite's backup API, deleted records and
    // record numbers included; otherwise a copy of the live records in
    // record order. The copy is not forced to disk: it is for reading at
    // once (a back-up's staging copy), not for keeping.
    void copyTo(const TableLocation& destination) const;

    // For a table that is a throwaway copy, made again whenever it is needed:
    // writes are no longer forced to disk and the undo journal is kept in
    // memory. A transaction still commits whole or is undone whole while the
    // program runs, but a crash of the program or the machine may leave the
    // file damaged. Exclusive use only; lasts while the table is open.
    void makeDisposable();

private:
    friend class TableBookmark;
    friend class Database;
    friend TableEngine& engineOf(const Table& table);
    explicit Table(std::unique_ptr<TableEngine> engine);
    std::unique_ptr<TableEngine> engine_;
};

// ---------------------------------------------------------------------------
// Databases (containers) listing their member tables: an engine table of
// the container's name (in a folder the file <NAME>.DBC: Velmora.DBC holds
// table Velmora), kept apart from a table of the same name, with the fields
// OBJECTID N(10), PARENTID N(10), OBJECTTYPE C(10) and OBJECTNAME C(128).

struct DatabaseEntry {
    int objectId = 0;
    int parentId = 0;
    QString objectType;  // "Database" or "Table"
    QString objectName;
};

class Database {
public:
    ~Database();
    static std::unique_ptr<Database> create(const TableLocation& location, const QString& name);  // e.g. Velmora
    static std::unique_ptr<Database> open(const TableLocation& location, const QString& name,
                                          OpenMode mode = OpenMode::Shared);
    // Opens several tables of one location, each as open() does, in the
    // order given. On a server their opening round trips overlap: a screen
    // holding several tables opens them in about the time of one. When one
    // cannot be opened none stays open, and the first failure is raised.
    static std::vector<std::unique_ptr<Table>> openAll(const TableLocation& location, const QStringList& names,
                                                       OpenMode mode = OpenMode::Shared);
    // Letter case of the name is ignored, as for open().
    static bool exists(const TableLocation& location, const QString& name);
    static QString whereKept(const TableLocation& location, const QString& name);  // as Table::whereKept
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const TableLocation& location() const;
    QString name() const;
    QString path() const;  // as Table::path()
    // Live entries in record order, texts without trailing blanks.
    QVector<DatabaseEntry> entries() const;
    QStringList tableNames() const;
    void addTable(const QString& name);  // no second entry for a listed name
    void removeTable(const QString& name);  // letter case ignored
    void pack();
    Table& entriesTable();

private:
    explicit Database(std::unique_ptr<Table> table);
    std::unique_ptr<Table> table_;
};

}  // namespace velmora
