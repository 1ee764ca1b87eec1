// Copies between tables of one server database, each one statement inside
// the server, and whole-table copies into another schema.

#include "pg_sql.h"
#include "pg_table_engine.h"
#include "pg_table_schema.h"
#include "table_keys.h"
#include "table_row_copy.h"
#include "table_schema.h"
#include "table_values.h"

namespace velmora {

using namespace pg_table_schema;
using pg_sql::Result;
using pg_sql::Transaction;

namespace {

// Binds value as the next parameter and gives its placeholder: the third value appended yields
// "$3". The text built from it is valid only together with this same vector, in this order.
QString mark(QVector<QVariant>* parameters, const QVariant& value)
{
    parameters->append(value);
    return QStringLiteral("$%1").arg(parameters->size());
}

// The copies read the source in one snapshot, after this table's write lock
// is had; a transaction that locked nothing yet takes its snapshot at its
// first query, which the lock is not.
QString copyBegin(const QString& table)
{
    // SHARE ROW EXCLUSIVE keeps other writers and other copies out of the table until the
    // transaction ends, while plain reads go on. SET TRANSACTION comes first because PostgreSQL
    // refuses to change the isolation level after a query.
    return QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ; LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE")
        .arg(table);
}

}  // namespace

QString PgTableEngine::path() const { return whereKept(where_, name_); }

bool PgTableEngine::inTransactionNow() const { return db_->transactionDepth() > 0; }

void PgTableEngine::makeDisposable() { requireExclusive(); }

// Null sends the caller to the row-by-row copy. One statement can name both tables only when
// source is of this engine and has the same connection text.
PgTableEngine* PgTableEngine::sameDatabase(TableEngine& source) const
{
    auto* theirs = dynamic_cast<PgTableEngine*>(&source);
    return theirs && theirs->where_.connection() == where_.connection() ? theirs : nullptr;
}

// Builds two column lists that stay in step, this table's names and the source's, matched by field
// name in this table's order. With A, B, C here and C, A, D there, both list A and C. Both are
// empty when no name is shared.
std::pair<QString, QString> PgTableEngine::copyColumns(const PgTableEngine& source) const
{
    QString into;
    QString from;
    for (const FieldDef& field : *fields_) {
        const int index = source.fieldIndex(field.name);
        if (index < 0)
            continue;  // the column's default is the blank value
        const FieldDef& theirs = source.fields_->at(index);  // defined alike (checkCopy)
        into += (into.isEmpty() ? QString() : QStringLiteral(", ")) + column(field.name);
        from += (from.isEmpty() ? QString() : QStringLiteral(", ")) + column(theirs.name);
    }
    return {into, from};
}

// The leading space lets the clause be appended straight to a condition. Records with equal keys
// follow in ascending _recno, even under a descending tag, so the order is always definite.
QString PgTableEngine::orderBySql(const QString& tag) const
{
    const int order = orderIndex(tag);
    if (order == 0)
        return QStringLiteral(" ORDER BY _recno ASC");
    // Order numbers start at 1, with 0 meaning record order, so order 2 is tags_.at(1).
    const Tag& t = tags_.at(order - 1);
    return QStringLiteral(" ORDER BY %1 %2, _recno ASC")
        .arg(keySql(t.sql), t.def.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

// Call it on the table being read, since columns, tags and value conversion come from this engine.
// Each part of the selection that is set narrows the result by AND; an empty selection takes every
// live record.
QString PgTableEngine::selectionSql(const RecordSelection& selection, QVector<QVariant>* parameters) const
{
    QString where = QStringLiteral("NOT _deleted");
    if (!selection.keyPrefix.isEmpty()) {
        if (selection.tag.isEmpty())
            throw TableError(name_, QString(), QStringLiteral("a key prefix needs a tag"));
        const QString key = keySql(tags_.at(orderIndex(selection.tag) - 1).sql);
        // One parameter serves both bounds. Prefix "AB" takes keys from "AB" up to, but not
        // including, "AB" followed by the highest Unicode code point, 1114111.
        const QString prefix = mark(parameters, selection.keyPrefix);
        where += QStringLiteral(" AND %1 >= %2 AND %1 < %2 || chr(1114111)").arg(key, prefix);
    }
    if (!selection.field.isEmpty()) {
        const int index = fieldIndex(selection.field);
        if (index < 0)
            throw TableError(name_, selection.field, QStringLiteral("unknown field"));
        const FieldDef& field = fields_->at(index);
        QStringList marks;
        for (const QVariant& value : selection.values)
            marks.append(mark(parameters, toServer(name_, field, value, 0)));
        // An empty list takes nothing (with except, everything).
        const QString listed = marks.isEmpty()
                                   ? QStringLiteral("false")
                                   : QStringLiteral("%1 IN (%2)").arg(column(field.name), marks.join(u", "));
        where += selection.except ? QStringLiteral(" AND NOT (%1)").arg(listed) : QStringLiteral(" AND ") + listed;
    }
    // An empty list here sets no limit, unlike an empty values list above. The numbers travel as
    // array text such as {3,7}; neither their order nor a repeated number affects what is copied,
    // since this is only a condition on each row.
    if (!selection.recnos.isEmpty()) {
        // One parameter however many records: an array of the numbers.
        QString numbers;
        numbers.reserve(selection.recnos.size() * 8);
        for (qint64 recno : selection.recnos)
            numbers += (numbers.isEmpty() ? u'{' : u',') + QString::number(recno);
        where += QStringLiteral(" AND _recno = ANY(%1::bigint[])").arg(mark(parameters, numbers + u'}'));
    }
    return where;
}

QString PgTableEngine::filterColumn(const FieldDef& field) const { return column(field.name); }

QString PgTableEngine::filterParameter(QVector<QVariant>* parameters, const FieldDef& field,
                                       const QVariant& value) const
{
    return mark(parameters, toServer(name_, field, value, 0));
}

// Inserts the source's live records that where takes, in order, in the
// current transaction; the last copy becomes current.
qint64 PgTableEngine::copyIn(const PgTableEngine& source, const QString& where, const QString& order,
                             const QVector<QVariant>& parameters)
{
    // The caller must have a transaction open, and parameters must be those that where was built
    // with. The source's _recno is not carried over: the new rows are numbered by this table, in
    // the order given.
    const auto [into, from] = copyColumns(source);
    // With no shared column, each record taken still adds one blank record, so the count is the
    // same as for any other copy.
    const QString insert = into.isEmpty() ? QStringLiteral("INSERT INTO %1 (_deleted) SELECT false FROM %2")
                                          : QStringLiteral("INSERT INTO %1 (%3) SELECT %4 FROM %2");
    // The aggregate over the returned rows gives exactly one row, even when nothing was inserted:
    // the count is then 0 and the maximum NULL, which is why the position is moved only for a
    // count above 0.
    const std::string sql =
        (QStringLiteral("WITH copied AS (") + insert.arg(table(), source.table(), into, from) +
         QStringLiteral(" WHERE %1%2 RETURNING _recno) SELECT count(*), max(_recno) FROM copied").arg(where, order))
            .toStdString();
    wrote();
    const Result result = db_->run(sql, parameters);
    const qint64 copied = result.integer(0, 0);
    if (copied > 0) {
        dropUnread();
        recno_ = result.integer(0, 1);
        keyKnown_ = false;
        eof_ = false;
        bof_ = false;
    }
    return copied;
}

qint64 PgTableEngine::appendFrom(TableEngine& other, const RecordSelection& selection)
{
    PgTableEngine* found = sameDatabase(other);
    if (!found)
        return table_row_copy::appendFrom(*this, other, selection);
    table_row_copy::checkCopy(*this, other);
    PgTableEngine& source = *found;
    QVector<QVariant> parameters;
    const QString where = source.selectionSql(selection, &parameters);
    const QString order = source.orderBySql(selection.tag);
    // If the copy raises, the transaction's destructor rolls it back, so either all the records
    // are added or none.
    Transaction transaction(*db_, copyBegin(table()));
    const qint64 copied = copyIn(source, where, order, parameters);
    transaction.commit();
    return copied;
}

qint64 PgTableEngine::refillFrom(TableEngine& other, const RecordSelection& selection)
{
    PgTableEngine* found = sameDatabase(other);
    if (!found)
        return table_row_copy::refillFrom(*this, other, selection);
    requireExclusive();
    table_row_copy::checkCopy(*this, other);
    PgTableEngine& source = *found;
    // The condition and order are built before anything is deleted, so an unknown field or a
    // prefix without a tag raises with the old records untouched.
    QVector<QVariant> parameters;
    const QString where = source.selectionSql(selection, &parameters);
    const QString order = source.orderBySql(selection.tag);
    qint64 copied = 0;
    {
        Transaction transaction(*db_, copyBegin(table()));
        wrote();
        // Deleting and copying share one transaction: a failed copy brings the old records back.
        db_->exec(QStringLiteral("DELETE FROM %1").arg(table()));
        // Numbered from 1 again, as an emptied SQLite table is.
        followHighestRecno(*db_, where_.schema(), name_);
        copied = copyIn(source, where, order, parameters);
        transaction.commit();
    }
    // Replaces the position copyIn left on the last copy; it runs after the commit, once the inner
    // scope has closed the transaction.
    goTop();
    return copied;
}

qint64 PgTableEngine::appendSelected(TableEngine& other, const QString& tag, const RecordFilter& filter,
                                     const KeepGoing& keepGoing)
{
    PgTableEngine* found = sameDatabase(other);
    if (!found)
        return table_row_copy::appendSelected(*this, other, tag, filter, keepGoing);
    table_row_copy::checkCopy(*this, other);
    PgTableEngine& source = *found;
    QVector<QVariant> parameters;
    // The filter's placeholders are numbered from $1 in parameters, so this vector goes with
    // either statement below that contains taken.
    const QString taken = source.filterSql(filter, &parameters);
    const QString order = source.orderBySql(tag);
    Transaction transaction(*db_, copyBegin(table()));
    qint64 copied = 0;
    if (!keepGoing) {
        // The parentheses keep an OR inside the filter from escaping the test for deleted records.
        copied = copyIn(source, QStringLiteral("NOT _deleted AND (%1)").arg(taken), order, parameters);
    } else {
        // The question is asked here, once per live record in order before
        // the filter's answer for it is looked at; then the records taken
        // up to the first no are copied, by number, in the same snapshot.
        const Result answers = db_->run(QStringLiteral("SELECT _recno, (%1) FROM %2 WHERE NOT _deleted%3")
                                            .arg(taken, source.table(), order)
                                            .toStdString(),
                                        parameters);
        QString numbers;
        // The row test comes first, so keepGoing is not asked again after the last record. With
        // records 1 to 4, a filter that takes 1, 3 and 4, and a no at the fourth question, numbers
        // ends as {1,3 before its closing brace.
        for (int row = 0; row < answers.rows() && keepGoing(); ++row) {
            if (answers.logical(row, 1))
                numbers += (numbers.isEmpty() ? u'{' : u',') + QString::number(answers.integer(row, 0));
        }
        // This statement no longer contains the filter, so its numbering restarts at $1 with the
        // array as sole parameter. With no record taken, nothing runs and the current position
        // stays.
        if (!numbers.isEmpty())
            copied =
                copyIn(source, QStringLiteral("NOT _deleted AND _recno = ANY($1::bigint[])"), order, {numbers + u'}'});
    }
    transaction.commit();
    return copied;
}

void PgTableEngine::copyTo(const TableLocation& destination)
{
    if (destination == where_)
        throw TableError(name_, QString(), QStringLiteral("cannot copy a table into itself"));
    if (destination.kind() != TableLocation::Kind::Server || destination.connection() != where_.connection()) {
        table_row_copy::copyTo(*this, destination);
        return;
    }
    // A container is kept as <NAME>.DBC: made again as a container.
    const bool container = name_.endsWith(QStringLiteral(".DBC"));
    // Drops the four characters of the suffix: "SALES.DBC" is created from the plain name "SALES"
    // with the container kind.
    const QString plain = container ? name_.chopped(4) : name_;
    const TableDef def{plain, *fields_, tags()};
    auto copy = create(destination, plain, def, container ? TableKind::Container : TableKind::Table);
    // Unlike copyIn, this carries over record numbers and deletion marks, so deleted records are
    // copied too and each record keeps its number.
    QString columns = QStringLiteral("_recno, _deleted");
    for (const FieldDef& field : *fields_)
        columns += QStringLiteral(", ") + column(field.name);
    // The copy's connection reads this table's committed state in one
    // statement; what this connection has not committed yet is not in it.
    Transaction transaction(*copy->db_);
    copy->db_->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(copy->table(), columns, table()));
    // Rows inserted with explicit numbers do not advance the table's own numbering, so it is set
    // after the highest one before the commit; otherwise a later append could be given a number
    // already in use.
    followHighestRecno(*copy->db_, destination.schema(), name_);
    transaction.commit();
}

}  // namespace velmora
