#pragma once

// What every table engine keeps alike: the table's fields and tags, the
// cursor over the current order (the current record by its record number,
// end and beginning of file) and how the cursor moves, written in terms of
// each engine's own reads of an end of the order and of one step; and the
// checks before a write. An engine reads and writes its own way beneath.

#include <memory>

#include "table_engine.h"

namespace velmora {

class CursorTableEngine : public TableEngine {
public:
    OpenMode mode() const override { return mode_; }
    const QVector<FieldDef>& fields() const override { return *fields_; }
    QVector<TagDef> tags() const override;

    void setOrder(const QString& tag) override;
    void goTop() override;
    void goBottom() override;
    void skip(int count) override;
    bool returnTo(qint64 recno) override;
    bool eof() const override
    {
        settle();
        return eof_;
    }
    bool bof() const override
    {
        settle();
        return bof_;
    }
    qint64 recno() const override
    {
        settle();
        return eof_ ? 0 : recno_;
    }
    Record blankRecord() const override;
    // One field, as a record of that field alone.
    void replace(const QString& field, const QVariant& value) override;
    using TableEngine::replace;

protected:
    struct Tag {
        TagDef def;
        QString sql;  // the expression as plain SQL
    };

    explicit CursorTableEngine(OpenMode mode) : mode_(mode) {}

    // The engine's reads. Each takes the record it comes to as current
    // (false when there is none): the first or last of the order; the next
    // one in the order or the one before, from the current record's key.
    virtual bool fetchEnd(bool first) = 0;
    virtual bool step(bool forward) = 0;
    // The current record's key read when not known (false when the record
    // is no longer in the file).
    virtual bool ensureKey() = 0;
    // Forgets what the engine read or keeps for the current position.
    virtual void forgetPosition() = 0;
    // The walk of the order that is left when the order changes.
    virtual void leaveOrder() = 0;

    // The cursor may be left on the first record of the current order
    // without reading it (an engine whose every read is a round trip does
    // so at open): the record is read when anything asks where the cursor
    // is. An order set meanwhile keeps the cursor on that record, as it does
    // on one that was read. Any move that sets the position drops the read.
    void leaveFirstUnread();
    // Reads the position left unread, if it is.
    void settle() const
    {
        if (unreadOrder_ >= 0)
            const_cast<CursorTableEngine*>(this)->readUnread();
    }
    void dropUnread() { unreadOrder_ = -1; }

    // Index into the engine's orders (0: record order, then one per tag in
    // the order of tags_); unknown tags are refused.
    int orderIndex(const QString& tag) const;
    // At end of file; and with it at beginning of file (an empty order).
    void setEnd();
    void setEmpty();

    void requireWritable() const;
    void requireExclusive() const;
    void requireCurrent() const;
    // For each field of this table, the index of the field of values with
    // its name, or -1.
    QVector<int> fieldMap(const Record& values) const;

    // The records filter takes as an SQL condition on this table's columns,
    // its values appended to parameters.
    QString filterSql(const RecordFilter& filter, QVariantList* parameters) const;
    // For filterSql: how the engine names a field's column, and a value of the field
    // given as a parameter (appended, in the engine's stored form).
    virtual QString filterColumn(const FieldDef& field) const = 0;
    virtual QString filterParameter(QVariantList* parameters, const FieldDef& field, const QVariant& value) const = 0;

    OpenMode mode_;
    QString name_;  // the name errors give: as the table is kept
    std::shared_ptr<const QVector<FieldDef>> fields_;
    QVector<Tag> tags_;
    int order_ = 0;

    // Cursor: the current record's number (its key once read), or end of file.
    qint64 recno_ = 0;
    bool keyKnown_ = false;
    bool eof_ = true;
    bool bof_ = true;

private:
    void readUnread();
    int unreadOrder_ = -1;  // the order whose first record is unread, or -1
};

}  // namespace velmora
