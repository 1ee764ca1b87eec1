#pragma once

#include <QDate>
#include <QString>

#include "event_entry_protocol.h"
#include "table.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace velmora {

class DateField;
class EditBox;
class TextBox;

// The tables a driver assignment screen works on; the vehicle screen holds
// them open. velasset is on the current vehicle, whose CODE becomes the
// assignment's ASSETNO; veluser is VELUSER of the register; tmpuser lists
// the vehicle's assignments, and the edit screen edits its current row;
// veldrive is VELDRIVE, which the driver picker lists.
struct UserEntryTables {
    Table& velasset;
    Table& veluser;
    Table& tmpuser;
    const Table& veldrive;
};

// ADDUSER and EDITUSER: who drove the current vehicle from when to when.
// The driver's name is copied into the assignment as typed or picked, in
// capitals; it need not be in the drivers register. A vehicle has at most
// one assignment starting on a given date. Save writes the VELUSER row and
// its copy in TMPUSER together.
class UserEntryScreen : public RecordEntryScreen {
    Q_OBJECT
public:
    UserEntryScreen(const UserEntryTables& tables, bool adding, QWidget* parent = nullptr);

    QLabel* messageLine() const { return messageLine_; }
    TextBox* nameBox() const { return name_; }
    QPushButton* pickButton() const { return pick_; }
    DateField* startField() const { return start_; }
    DateField* endField() const { return end_; }
    EditBox* commentsBox() const { return comments_; }
    QToolButton* spellButton() const { return spell_; }

    // Opens the driver picker on the name typed; the name box takes the
    // name it returns (empty when it was quitted) and the focus.
    void pickDriver();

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
    void loadEditedRow();
    void showRow(const Record& row);
    QString enteredName() const;
    QDate enteredStart() const;
    Record filled(Record row) const;

    UserEntryTables tables_;
    QString vehicleCode_;
    QDate loadedStart_;
    qint64 loadedRecno_ = 0;  // TMPUSER's row being edited
    qint64 storedRecno_ = 0;  // its record in VELUSER

    QLabel* messageLine_ = nullptr;
    TextBox* name_ = nullptr;
    QPushButton* pick_ = nullptr;
    DateField* start_ = nullptr;
    DateField* end_ = nullptr;
    EditBox* comments_ = nullptr;
    QToolButton* spell_ = nullptr;
};

// Opens ADDUSER or EDITUSER modal over parent; true when Save closed it.
bool showUserEntry(bool adding, const UserEntryTables& tables, QWidget* parent);

}  // namespace velmora
