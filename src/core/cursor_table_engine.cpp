#include "cursor_table_engine.h"

#include "table_schema.h"
#include "table_values.h"

namespace velmora {

QVector<TagDef> CursorTableEngine::tags() const
{
    QVector<TagDef> defs;
    for (const Tag& tag : tags_)
        defs.append(tag.def);
    return defs;
}

int CursorTableEngine::orderIndex(const QString& tag) const
{
    if (tag.isEmpty())
        return 0;
    for (int i = 0; i < tags_.size(); ++i) {
        if (table_schema::sameName(tags_[i].def.name, tag))
            return i + 1;
    }
    throw TableError(name_, tag, QStringLiteral("unknown tag"));
}

void CursorTableEngine::setOrder(const QString& tag)
{
    const int index = orderIndex(tag);
    if (index != order_) {
        leaveOrder();
        order_ = index;
        keyKnown_ = false;
    }
}

void CursorTableEngine::leaveFirstUnread()
{
    forgetPosition();
    unreadOrder_ = order_;
}

void CursorTableEngine::readUnread()
{
    // The first record of the order the cursor was left in, read in that
    // order; a failed read leaves it unread.
    const int current = order_;
    const int unread = unreadOrder_;
    order_ = unread;
    bool found = false;
    try {
        found = fetchEnd(true);
    } catch (...) {
        order_ = current;
        throw;
    }
    order_ = current;
    unreadOrder_ = -1;
    bof_ = false;
    if (!found)
        setEmpty();
    else if (unread != current)
        keyKnown_ = false;  // the key read is the other order's
}

void CursorTableEngine::setEnd()
{
    dropUnread();
    forgetPosition();
    eof_ = true;
    recno_ = 0;
    keyKnown_ = false;
}

void CursorTableEngine::setEmpty()
{
    setEnd();
    bof_ = true;
}

void CursorTableEngine::goTop()
{
    dropUnread();
    bof_ = false;
    if (!fetchEnd(true))
        setEmpty();
}

void CursorTableEngine::goBottom()
{
    dropUnread();
    bof_ = false;
    if (!fetchEnd(false))
        setEmpty();
}

void CursorTableEngine::skip(int count)
{
    settle();
    for (; count > 0 && !eof_; --count) {
        bof_ = false;
        if (!step(true))
            setEnd();
    }
    for (; count < 0; ++count) {
        if (eof_) {
            // Back from end of file is the last record.
            if (!fetchEnd(false)) {
                setEmpty();
                return;
            }
            bof_ = false;
            continue;
        }
        if (!step(false)) {
            bof_ = true;  // stays on the first record
            return;
        }
        bof_ = false;
    }
}

// Back on record recno in the current order. When it was deleted since
// (but is still kept), on to the record after its place, as the cursor
// itself moves on from a record deleted under it; end of file when there is
// none or when the table holds no such record.
bool CursorTableEngine::returnTo(qint64 recno)
{
    dropUnread();
    if (goRecord(recno))
        return true;
    recno_ = recno;
    keyKnown_ = false;
    eof_ = false;
    if (ensureKey() && step(true))
        return true;
    setEnd();
    return false;
}

Record CursorTableEngine::blankRecord() const
{
    QVector<QVariant> values;
    for (const FieldDef& field : *fields_)
        values.append(table_values::blank(field));
    return Record(fields_, std::move(values), 0, name_);
}

void CursorTableEngine::replace(const QString& field, const QVariant& value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw TableError(name_, field, QStringLiteral("unknown field"));
    auto only = std::make_shared<const QVector<FieldDef>>(QVector<FieldDef>{fields_->at(index)});
    replace(Record(std::move(only), {value}, 0, name_));
}

void CursorTableEngine::requireWritable() const
{
    if (mode_ == OpenMode::ReadOnly)
        throw TableError(name_, QString(), QStringLiteral("opened read-only"));
}

void CursorTableEngine::requireExclusive() const
{
    if (mode_ != OpenMode::Exclusive)
        throw TableError(name_, QString(), QStringLiteral("needs exclusive use"));
}

void CursorTableEngine::requireCurrent() const
{
    settle();
    if (eof_)
        throw TableError(name_, QString(), QStringLiteral("no current record (end of file)"));
}

QVector<int> CursorTableEngine::fieldMap(const Record& values) const
{
    QVector<int> map;
    map.reserve(fields_->size());
    const bool sameLayout = &values.fields() == fields_.get();
    for (int i = 0; i < fields_->size(); ++i)
        map.append(sameLayout ? i : values.fieldIndex(fields_->at(i).name));
    return map;
}

QString CursorTableEngine::filterSql(const RecordFilter& filter, QVariantList* parameters) const
{
    QStringList groups;
    for (const QVector<FieldTest>& group : filter) {
        QStringList tests;
        for (const FieldTest& test : group) {
            const int index = fieldIndex(test.field);
            if (index < 0)
                throw TableError(name_, test.field, QStringLiteral("unknown field"));
            const FieldDef& field = fields_->at(index);
            const QString column = filterColumn(field);
            const QVariant blankValue = table_values::toStored(name_, field, table_values::blank(field));
            const QString blank = filterParameter(parameters, field, table_values::blank(field));
            if (test.kind == FieldTest::Kind::Blank) {
                tests.append(QStringLiteral("%1 = %2").arg(column, blank));
                continue;
            }
            tests.append(QStringLiteral("%1 <> %2").arg(column, blank));
            // An end given as nothing or as the blank value is open.
            auto isEnd = [&](const QVariant& end) {
                return end.isValid() && table_values::toStored(name_, field, end) != blankValue;
            };
            if (isEnd(test.from))
                tests.append(QStringLiteral("%1 >= %2").arg(column, filterParameter(parameters, field, test.from)));
            if (isEnd(test.to))
                tests.append(QStringLiteral("%1 <= %2").arg(column, filterParameter(parameters, field, test.to)));
        }
        // Written so that both engines' SQL reads them as true and false.
        groups.append(u'(' + (tests.isEmpty() ? QStringLiteral("1 = 1") : tests.join(QStringLiteral(" AND "))) + u')');
    }
    return groups.isEmpty() ? QStringLiteral("1 = 0") : groups.join(QStringLiteral(" OR "));
}

}  // namespace velmora
