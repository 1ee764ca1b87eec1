#pragma once

#include "event_entry_protocol.h"
#include "table.h"

class QLabel;
class QToolButton;

namespace velmora {

class EditBox;
class Table;
class TextBox;

// ADDDRIVER and EDITDRIVER: one driver's name, licence number, convictions
// and comments. The edit screen loads the driver at veldrive's current
// record; Save writes the record and leaves veldrive on it.
class DriverEntryScreen : public RecordEntryScreen {
    Q_OBJECT
public:
    DriverEntryScreen(Table& veldrive, bool adding, QWidget* parent = nullptr);

    QLabel* titleLine() const { return title_; }
    TextBox* nameBox() const { return name_; }
    TextBox* licenceBox() const { return licence_; }
    EditBox* convictionsBox() const { return convictions_; }
    EditBox* commentsBox() const { return comments_; }
    QToolButton* convictionsSpellButton() const { return convictionsSpell_; }
    QToolButton* commentsSpellButton() const { return commentsSpell_; }

protected:
    bool entryComplete() override;
    bool keyChanged() const override;
    bool enteredKeyTaken() const override;
    void refuseDuplicate() override;
    bool appendRecord() override;
    bool overwriteLoaded() override;
    void inWriteTransaction(const std::function<void()>& work) override;
    std::optional<StoredFields> storedNow() const override;
    bool reloadLoaded() override;

private:
    void build();
    void showDriver(const Record& driver);
    QString enteredName() const;
    Record filled(Record record) const;

    Table& veldrive_;
    QString loadedName_;
    qint64 loadedRecno_ = 0;

    QLabel* title_ = nullptr;
    TextBox* name_ = nullptr;
    TextBox* licence_ = nullptr;
    EditBox* convictions_ = nullptr;
    EditBox* comments_ = nullptr;
    QToolButton* convictionsSpell_ = nullptr;
    QToolButton* commentsSpell_ = nullptr;
};

// The record number of the driver with exactly this name (trailing blanks
// aside), 0 when there is none.
qint64 driverRecno(const Table& veldrive, const QString& name);

// Opens ADDDRIVER or EDITDRIVER modal over parent; true when Save wrote.
bool showDriverEntry(Table& veldrive, bool adding, QWidget* parent);

}  // namespace velmora
