#pragma once

#include <QDate>
#include <QVector>

#include <functional>

#include "event_entry.h"
#include "event_entry_kinds.h"
#include "event_entry_protocol.h"
#include "event_entry_store.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace velmora {

class DateField;
class EditBox;
class NumberBox;

// One screen of the event entry family (ADDMOT, EDITMOT, ADDTAX, ...),
// configured by its kind. It works on the vehicle at velasset's current
// record and, when editing, on the current row of the type's working table.
class EventEntryScreen : public RecordEntryScreen {
    Q_OBJECT
public:
    EventEntryScreen(const EventEntryKind& kind, const EventEntryTables& tables, QWidget* parent = nullptr);

    const EventEntryKind& kind() const { return kind_; }

    DateField* dateField() const { return date_; }
    DateField* renewalField() const { return renewal_; }  // nullptr without a renewal
    NumberBox* mileageBox() const { return mileage_; }
    NumberBox* nextMileageBox() const { return nextMileage_; }  // service screens only
    NumberBox* costBox() const { return cost_; }
    EditBox* commentsBox() const { return comments_; }
    QToolButton* spellButton() const { return spell_; }
    QLabel* messageLine() const { return messageLine_; }
    // The renewal aids in their order on the screen: tax "+6mth", "+12mth";
    // service minor months, major months, minor distance, major distance.
    const QVector<QPushButton*>& aidButtons() const { return aids_; }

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
    void addAids(QWidget* row);
    QPushButton* addAid(QWidget* row, const QString& caption, const std::function<void()>& action);
    // An add screen's mileages and cost start at 0.
    void startAtZero();
    void loadEditedRow();
    void showRow(const Record& row);
    void proposeYearAfterDate();
    void onSave();
    EventEntryValues values() const;
    Table& workingTable() const;

    const EventEntryKind& kind_;
    EventEntryTables tables_;
    QString vehicleCode_;
    qint64 minorMonths_ = 0;
    qint64 majorMonths_ = 0;
    qint64 minorDistance_ = 0;
    qint64 majorDistance_ = 0;
    QDate loadedDate_;
    qint64 loadedRecno_ = 0;  // the working table's row being edited
    qint64 storedRecno_ = 0;  // its record in VELEVENT

    QLabel* messageLine_ = nullptr;
    DateField* date_ = nullptr;
    DateField* renewal_ = nullptr;
    NumberBox* mileage_ = nullptr;
    NumberBox* nextMileage_ = nullptr;
    NumberBox* cost_ = nullptr;
    EditBox* comments_ = nullptr;
    QToolButton* spell_ = nullptr;
    QVector<QPushButton*> aids_;
};

}  // namespace velmora
