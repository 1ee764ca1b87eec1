/*
 * Copies records between two tables through the engine interface alone. Each copy runs its checks,
 * collects the chosen records in memory and then hands them to write(), so nothing is written
 * while records are still being chosen. A choice is made either by selected(), from a tag, key
 * prefix, record numbers and a list of values, or by takes(), from a filter that readyFilter() has
 * converted once. Both compare values in stored form with compareStored().
 */
#include "table_row_copy.h"

#include <QSet>

#include <algorithm>
#include <optional>

#include "table_schema.h"
#include "table_values.h"

namespace velmora::table_row_copy {

using table_values::toStored;

namespace {

// Stored values compare as SQLite compares them: numbers by value, texts
// (dates included) and bytes by byte value, texts as UTF-8. Negative, zero
// or positive.
int compareStored(const QVariant& a, const QVariant& b)
{
    // The type of a decides for both, so callers pass two values of one field. UTF-8 bytes sort by
    // code point, which QString's own UTF-16 comparison does not do for characters above U+FFFF.
    const auto id = a.typeId();
    if (id == QMetaType::QString)
        return a.toString().toUtf8().compare(b.toString().toUtf8());
    if (id == QMetaType::QByteArray)
        return a.toByteArray().compare(b.toByteArray());
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// One field test made ready: the field's place and its stored bounds.
struct ReadyTest {
    int index = 0;
    FieldTest::Kind kind = FieldTest::Kind::Blank;
    QVariant blank;
    // Unset means open at that end; both stay unset in a Blank test.
    std::optional<QVariant> from;
    std::optional<QVariant> to;
};

using ReadyFilter = QVector<QVector<ReadyTest>>;

// Converts the filter once, before any record is read, so that an unknown field fails early and
// the bounds are not converted again for each record.
ReadyFilter readyFilter(const TableEngine& source, const RecordFilter& filter)
{
    ReadyFilter ready;
    for (const QVector<FieldTest>& group : filter) {
        QVector<ReadyTest> tests;
        for (const FieldTest& test : group) {
            const int index = source.fieldIndex(test.field);
            if (index < 0)
                throw TableError(source.name(), test.field, QStringLiteral("unknown field"));
            const FieldDef& field = source.fields().at(index);
            ReadyTest made{index, test.kind, toStored(source.name(), field, table_values::blank(field)), {}, {}};
            // An end given as nothing or as the blank value is open.
            auto end = [&](const QVariant& value) -> std::optional<QVariant> {
                if (!value.isValid())
                    return std::nullopt;
                QVariant stored = toStored(source.name(), field, value);
                if (stored == made.blank)
                    return std::nullopt;
                return stored;
            };
            if (test.kind == FieldTest::Kind::Within) {
                made.from = end(test.from);
                made.to = end(test.to);
            }
            tests.append(made);
        }
        ready.append(tests);
    }
    return ready;
}

// Both ends are included: with from 10 and to 20, 20 holds and 21 does not. A blank value fails a
// Within test even when both ends are open.
bool holds(const ReadyTest& test, const QVariant& stored)
{
    if (test.kind == FieldTest::Kind::Blank)
        return compareStored(stored, test.blank) == 0;
    return compareStored(stored, test.blank) != 0 && (!test.from || compareStored(stored, *test.from) >= 0) &&
           (!test.to || compareStored(stored, *test.to) <= 0);
}

// Groups are alternatives, and the tests inside one must all hold. An empty filter therefore takes
// no record, while a group without tests takes every one.
bool takes(const ReadyFilter& filter, const TableEngine& source, const Record& record)
{
    for (const QVector<ReadyTest>& group : filter) {
        bool all = true;
        for (const ReadyTest& test : group) {
            const FieldDef& field = source.fields().at(test.index);
            if (!holds(test, toStored(source.name(), field, record.values().at(test.index)))) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

// The live records of source that selection takes, in its tag's order.
QVector<Record> selected(TableEngine& source, const RecordSelection& selection)
{
    int index = -1;
    QVector<QVariant> values;
    // Without a field, index stays -1 and the value list is not looked at.
    if (!selection.field.isEmpty()) {
        index = source.fieldIndex(selection.field);
        if (index < 0)
            throw TableError(source.name(), selection.field, QStringLiteral("unknown field"));
        for (const QVariant& value : selection.values)
            values.append(toStored(source.name(), source.fields().at(index), value));
    }
    // An empty set means no restriction by record number, not that no record is wanted.
    const QSet<qint64> recnos(selection.recnos.cbegin(), selection.recnos.cend());
    QVector<Record> taken;
    for (const Record& record : source.rows(selection.tag, selection.keyPrefix, -1)) {
        if (!recnos.isEmpty() && !recnos.contains(record.recno()))
            continue;
        if (index >= 0) {
            const QVariant stored = toStored(source.name(), source.fields().at(index), record.values().at(index));
            const bool listed = std::any_of(values.cbegin(), values.cend(),
                                            [&](const QVariant& value) { return compareStored(stored, value) == 0; });
            // The two are equal in just the cases to drop: not listed when the list includes,
            // listed when it excludes. An empty list thus takes nothing, or with except everything
            // the other conditions leave.
            if (listed == selection.except)
                continue;
        }
        taken.append(record);
    }
    return taken;
}

// Written in one transaction; Records are matched to target's fields by
// name, a field source lacks taking its blank value.
qint64 write(TableEngine& target, const QVector<Record>& records)
{
    if (!records.isEmpty())
        target.appendMany(records);
    return records.size();
}

}  // namespace

bool definedAlike(const FieldDef& a, const FieldDef& b)
{
    if (a.type != b.type)
        return false;
    if (a.type == FieldType::Character)
        return a.width == b.width;
    if (a.type == FieldType::Numeric)
        return a.width == b.width && a.decimals == b.decimals;
    return true;
}

void checkCopy(const TableEngine& target, const TableEngine& source)
{
    if (target.mode() == OpenMode::ReadOnly)
        throw TableError(target.name(), QString(), QStringLiteral("opened read-only"));
    if (target.inTransactionNow() || source.inTransactionNow())
        throw TableError(target.name(), QString(),
                         QStringLiteral("a copy from another table cannot run inside a transaction"));
    // Two engine objects may have the same table open, so location and name are compared as well
    // as the address.
    if (&target == &source ||
        (target.location() == source.location() && table_schema::sameName(target.name(), source.name())))
        throw TableError(target.name(), QString(), QStringLiteral("cannot copy a table into itself"));
    for (const FieldDef& field : target.fields()) {
        // A field the source lacks passes, and extra fields of the source are not looked at.
        const int index = source.fieldIndex(field.name);
        if (index >= 0 && !definedAlike(field, source.fields().at(index)))
            throw TableError(target.name(), field.name,
                             QStringLiteral("defined unlike the field of %1").arg(source.name()));
    }
}

qint64 appendFrom(TableEngine& target, TableEngine& source, const RecordSelection& selection)
{
    checkCopy(target, source);
    return write(target, selected(source, selection));
}

qint64 refillFrom(TableEngine& target, TableEngine& source, const RecordSelection& selection)
{
    // Comes before checkCopy(), so a read-only target is reported here as lacking exclusive use.
    if (target.mode() != OpenMode::Exclusive)
        throw TableError(target.name(), QString(), QStringLiteral("needs exclusive use"));
    checkCopy(target, source);
    // Read in full before zap(), so a failure in choosing records, such as an unknown field,
    // leaves the target as it was.
    const QVector<Record> records = selected(source, selection);
    target.inTransaction([&] {
        target.zap();
        write(target, records);
    });
    target.goTop();
    return records.size();
}

qint64 appendSelected(TableEngine& target, TableEngine& source, const QString& tag, const RecordFilter& filter,
                      const KeepGoing& keepGoing)
{
    checkCopy(target, source);
    const ReadyFilter ready = readyFilter(source, filter);
    QVector<Record> taken;
    for (const Record& record : source.rows(tag, QString(), -1)) {
        // Stopping ends the choice, not the copy: the records taken so far are still written and
        // counted. An empty keepGoing is not called.
        if (keepGoing && !keepGoing())
            break;
        if (takes(ready, source, record))
            taken.append(record);
    }
    return write(target, taken);
}

QVector<Record> rowsSelected(TableEngine& source, const QStringList& fields, const RecordFilter& filter)
{
    auto chosen = std::make_shared<QVector<FieldDef>>();
    QVector<int> places;
    for (const QString& name : fields) {
        const int index = source.fieldIndex(name);
        if (index < 0)
            throw TableError(source.name(), name, QStringLiteral("unknown field"));
        chosen->append(source.fields().at(index));
        places.append(index);
    }
    const ReadyFilter ready = readyFilter(source, filter);
    std::shared_ptr<const QVector<FieldDef>> shared = chosen;
    QVector<Record> taken;
    for (const Record& record : source.rows(QString(), QString(), -1)) {
        // Tested on the whole record, so the filter may use fields that are not among those
        // returned.
        if (!takes(ready, source, record))
            continue;
        QVector<QVariant> values;
        values.reserve(places.size());
        for (int index : places)
            values.append(record.values().at(index));
        // The results share one field list and keep the source's record numbers.
        taken.append(Record(shared, std::move(values), record.recno(), source.name()));
    }
    return taken;
}

void copyTo(TableEngine& source, const TableLocation& destination)
{
    // The copy keeps the source's name, so the same location would mean the same table.
    if (destination == source.location())
        throw TableError(source.name(), QString(), QStringLiteral("cannot copy a table into itself"));
    // Read before the new table is created, so a failed read leaves nothing at the destination.
    const QVector<Record> records = source.rows(QString(), QString(), -1);
    auto copy = TableEngine::create(destination, source.name(), TableDef{source.name(), source.fields(), source.tags()},
                                    TableKind::Table, Durability::Disposable);
    write(*copy, records);
}

}  // namespace velmora::table_row_copy
