#pragma once

#include <functional>
#include <optional>

#include "edit_conflict.h"
#include "widgets_screen.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace velmora {

class CloseButton;
class Record;
class EditBox;

// The save protocol shared by the screens that add a record to the current
// vehicle or edit the record they loaded (events, driver assignments, the
// drivers register): nothing is written before Save; Save checks the entry,
// refuses a key already taken (on an edit only when the key was changed),
// writes, and closes. An edit writes only while the fields it writes are
// stored as the screen read them (looked at and written in one
// transaction); otherwise the user is asked whether to keep theirs, take
// the other user's or go back to editing. When appendRecord or
// overwriteLoaded reports that there was nothing to write to, the screen
// stays open without a word. Quit or Esc leaves without writing.
class RecordEntryScreen : public Screen {
    Q_OBJECT
public:
    RecordEntryScreen(const QString& name, const QString& caption, bool adding, QWidget* parent);

    bool adding() const { return adding_; }
    // True once Save has written.
    bool saved() const { return saved_; }

    QPushButton* saveButton() const { return save_; }
    CloseButton* quitButton() const { return quit_; }

protected:
    // Runs the protocol; errors get the standard report.
    void save();

    // Checks the entered values; when one is missing or does not fit, says
    // so, puts the focus on its field and returns false.
    virtual bool entryComplete() = 0;
    // Edit screens: whether the entered key differs from the loaded one.
    virtual bool keyChanged() const = 0;
    virtual bool enteredKeyTaken() const = 0;
    // Says that the key is taken and puts the focus on its field.
    virtual void refuseDuplicate() = 0;
    // Writes the new record; false when there is nothing to add it to.
    virtual bool appendRecord() = 0;
    // Writes over the loaded record; false when it is no longer there.
    // Edit screens: an entry whose record another user deleted is written
    // anew through appendRecord when the user keeps it.
    virtual bool overwriteLoaded() = 0;

    // Edit screens: runs work as one transaction over the tables Save writes.
    virtual void inWriteTransaction(const std::function<void()>& work) = 0;
    // Edit screens: the loaded record's fields that Save writes, as stored
    // now; nothing when the record is gone.
    virtual std::optional<StoredFields> storedNow() const = 0;
    // Edit screens: shows the loaded record as stored now and remembers it
    // as read; false when it is gone (the screen then closes).
    virtual bool reloadLoaded() = 0;
    // Edit screens: what the screen showed of the fields Save writes, when
    // it loaded the record. Without it there is nothing to write over.
    void rememberRead(const StoredFields& shown) { read_ = shown; }

    // The read-only line above the fields: "Enter Details and click on
    // 'Save...'" in red bold italic.
    QLabel* makePromptLine();
    // The heading naming the vehicle the entry is for: its registration
    // (objectName "vehicle"); empty when no vehicle is current.
    QLabel* makeVehicleHeading(const Record& vehicle);
    // The foot of the screen: Save and Quit at the right.
    QHBoxLayout* makeSaveQuitRow();
    // A comments box named title with its spelling button beside it, on a
    // row of its own for one cell of the screen's grid.
    struct CommentsRow {
        QWidget* row;
        EditBox* box;
        QToolButton* spell;
    };
    CommentsRow makeCommentsRow(const QString& title);
    // Says what is wrong (a "Problem" box with OK) and puts the focus on the
    // field concerned.
    static void refuse(const QString& text, QWidget* field);

private:
    void saveOverLoaded();

    bool adding_;
    bool saved_ = false;
    std::optional<StoredFields> read_;
    QPushButton* save_;
    CloseButton* quit_;
};

}  // namespace velmora
