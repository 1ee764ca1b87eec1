/*
 * Saves a record without silently overwriting what another user stored since the screen read it.
 * The stored state is read again and compared with the expected one, and the write happens only
 * when they agree. Otherwise the user sees what changed and chooses, and keeping their own entries
 * starts another round. The snapshots compared come as lists of fields, whose captions and values
 * also make up the question.
 */
#include "edit_conflict.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>

#include "date_text.h"
#include "table.h"
#include "ui.h"

namespace velmora {

namespace {

// A value as the question shows it: one line, dates in the register's order.
QString shownValue(const QVariant& value)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::QDate:
        text = dateText(value.toDate());
        break;
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        break;
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty() ? QStringLiteral("(none)") : QStringLiteral("(picture)");
    case QMetaType::Double:
        // Two decimals, then closing zeros and a bare point are cut: 12.5 shows as "12.5" and 100
        // as "100". The point stops the cutting before the zeros of 100 itself.
        text = QString::number(value.toDouble(), 'f', 2);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        break;
    default:
        text = value.toString();
    }
    text = text.trimmed();
    // Trimming came first, so a line break at either end neither empties the text nor adds the
    // dots.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0)
        text = text.left(lineEnd) + QStringLiteral(" ...");
    return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

// No value means that the record is not stored: two such states are equal, one against a stored
// record is not. Fields are compared position by position, so both lists must have been built in
// the same order; captions play no part.
bool sameState(const std::optional<StoredFields>& a, const std::optional<StoredFields>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->size() != b->size())
        return false;
    for (qsizetype i = 0; i < a->size(); ++i) {
        if ((*a)[i].field != (*b)[i].field || (*a)[i].value != (*b)[i].value)
            return false;
    }
    return true;
}

}  // namespace

// The result follows the order of the captions given, and the comparisons here pair fields by
// index. Snapshots meant for one save therefore need the same caption list.
StoredFields storedFields(const Record& record, const QVector<std::pair<QString, QString>>& captions)
{
    StoredFields fields;
    fields.reserve(captions.size());
    for (const auto& [field, caption] : captions)
        fields.push_back({field, caption, record.value(field)});
    return fields;
}

QString recordDeletedText() { return QStringLiteral("Another user has deleted this record since you opened it."); }

QString editConflictText(const StoredFields& read, const std::optional<StoredFields>& now)
{
    if (!now) {
        return recordDeletedText() + QStringLiteral("\n\n"
                                                    "Keep Mine: store your entries as a new record.\n"
                                                    "Take Theirs: leave it deleted.\n"
                                                    "Back to Editing: store nothing yet.");
    }
    QString text = QStringLiteral("Another user has changed this record since you opened it.\n\nStored now:\n");
    for (qsizetype i = 0; i < now->size(); ++i) {
        const StoredField& field = (*now)[i];
        // Unchanged fields are left out. The comparison is with what the screen first read, even
        // in a later round, so the user sees the full difference and not just the latest change.
        if (i < read.size() && read[i].value == field.value)
            continue;
        text += QStringLiteral("    %1: %2\n").arg(field.caption, shownValue(field.value));
    }
    text += QStringLiteral("\nKeep Mine: store your entries over theirs.\n"
                           "Take Theirs: show the stored values instead of yours.\n"
                           "Back to Editing: store nothing yet.");
    return text;
}

GuardedSaveOutcome saveGuarded(const GuardedWrite& guarded, const StoredFields& read, const QString& title)
{
    // What the write may go over: first what the screen read, then, once
    // the user keeps theirs, what they were shown.
    std::optional<StoredFields> expected = read;
    for (;;) {
        std::optional<StoredFields> now;
        bool matched = false;
        bool written = false;
        // Reading, comparing and writing share one transaction, so the decision to write rests on
        // the state read within it. The question comes after it has ended, so none stays open
        // while the user thinks.
        guarded.inTransaction([&] {
            now = guarded.storedNow();
            matched = sameState(now, expected);
            // The flag is true when no record is stored, which can match only after the user chose
            // to keep entries whose record was deleted; the write then has to add a new one.
            if (matched)
                written = guarded.write(!now.has_value());
        });
        // A write that returned false is reported as not written and is not tried again.
        if (matched)
            return {written ? GuardedSaveResult::Written : GuardedSaveResult::NotWritten, now};
        // With no record left and no way to add one there is nothing to choose, so the user is
        // just told and the deletion stands.
        if (!now && !guarded.canWriteAnew) {
            ui().message(recordDeletedText(), title, Buttons::Ok, Icon::Exclamation);
            return {GuardedSaveResult::TakenTheirs, now};
        }
        switch (ui().editConflict(editConflictText(read, now), title)) {
        case ConflictChoice::KeepMine:
            // Nothing is written yet: the state just shown becomes the expected one and the loop
            // checks again. If the user agreed to overwrite B but C is stored by then, they are
            // asked once more.
            expected = now;
            continue;
        case ConflictChoice::TakeTheirs:
            return {GuardedSaveResult::TakenTheirs, now};
        case ConflictChoice::BackToEditing:
            return {GuardedSaveResult::BackToEditing, now};
        }
    }
}

}  // namespace velmora
