#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace velmora {

class Record;

// One field a screen writes, with its caption and a value as the table
// stores it.
struct StoredField {
    QString field;
    QString caption;
    QVariant value;
};
using StoredFields = QVector<StoredField>;

// The fields of record named in captions (field name, caption pairs), in
// that order.
StoredFields storedFields(const Record& record, const QVector<std::pair<QString, QString>>& captions);

// How a screen that writes over a stored record saves it without silently
// overwriting what another workstation stored meanwhile.
struct GuardedWrite {
    // Runs work as one transaction over every table the write touches.
    std::function<void(const std::function<void()>&)> inTransaction;
    // The stored values now of the fields the screen writes; nothing when
    // the record is no longer there.
    std::function<std::optional<StoredFields>()> storedNow;
    // Writes the screen's values: over the record, or as a new record when
    // it is gone (anew). False when there was nothing to write to.
    std::function<bool(bool anew)> write;
    // False for a screen that holds too little of the record to store it
    // anew: a record gone is then only reported, and taken as gone.
    bool canWriteAnew = true;
};

enum class GuardedSaveResult {
    Written,  // the screen's values are stored
    TakenTheirs,  // nothing written; the user takes what is stored (stored tells what)
    BackToEditing,  // nothing written; the screen stays as it is
    NotWritten,  // write found nothing to write to
};

struct GuardedSaveOutcome {
    GuardedSaveResult result;
    std::optional<StoredFields> stored;  // with TakenTheirs: nothing when the record is gone
};

// Writes when the stored fields are still as the screen read them, all in
// one transaction, so that no other workstation writes between the look and
// the write. Otherwise says that another user changed (or deleted) the
// record, shows what is stored now, and does what the user chooses: keep
// theirs (written over what is stored now, if that still holds when it is
// written), take the other user's, or go back to editing. Nothing is
// written before they choose. title is the screen's caption.
GuardedSaveOutcome saveGuarded(const GuardedWrite& guarded, const StoredFields& read, const QString& title);

// The question's text: what happened and the values stored now of the
// fields that differ from what was read.
QString editConflictText(const StoredFields& read, const std::optional<StoredFields>& now);

// What is said when the record is gone and cannot be stored anew.
QString recordDeletedText();

}  // namespace velmora
