/*
 * Builds an event entry screen from its kind and moves values between the boxes, the stored events
 * and the working table. The constructor reads the vehicle's code and service intervals before
 * build(), which needs them for the button captions, and then either starts at zero or loads the
 * row to edit. On Save, onSave() settles the date and passes control to the base class, which
 * calls back the methods here to check, compare and write. loadedRecno_ belongs to the working
 * table and storedRecno_ to the stored events, so the two must not be exchanged.
 */
#include "event_entry_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

#include "current_vehicle.h"
#include "event_entry_rules.h"
#include "event_types.h"
#include "program_variables.h"
#include "renewal.h"
#include "schema.h"
#include "table.h"
#include "widgets_buttons.h"
#include "widgets_date_box.h"
#include "widgets_edit_box.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"
#include "widgets_number_box.h"
#include "working_tables.h"

namespace velmora {

namespace {

const QString commentsTitle = QStringLiteral("Comments");

// Rounds to the nearest whole number instead of cutting off, so 5.9999 becomes 6.
qint64 whole(double value) { return static_cast<qint64>(std::llround(value)); }

// "+6mth" while the vehicle's interval is 0, else "+<months>Mth".
QString monthsCaption(qint64 months, qint64 defaultMonths)
{
    return months == 0 ? QStringLiteral("+%1mth").arg(defaultMonths) : QStringLiteral("+%1Mth").arg(months);
}

// "+6000" while the vehicle's interval is 0, else "+<thousands × 1000>".
QString distanceCaption(qint64 thousands, qint64 defaultDistance)
{
    return QStringLiteral("+%1").arg(thousands == 0 ? defaultDistance : thousands * 1000);
}

}  // namespace

EventEntryScreen::EventEntryScreen(const EventEntryKind& kind, const EventEntryTables& tables, QWidget* parent)
    : RecordEntryScreen(kind.name, kind.caption, kind.adding, parent), kind_(kind), tables_(tables)
{
    const Record vehicle = tables_.velasset.record();
    // Without a current vehicle the code stays empty; vehicleStillThere() is then false, and
    // neither appendRecord() nor overwriteLoaded() writes anything.
    if (vehicle.recno() != 0) {
        vehicleCode_ = vehicle.text(schema::field::CODE);
        minorMonths_ = whole(vehicle.number(schema::field::MNRSRVMNTH));
        majorMonths_ = whole(vehicle.number(schema::field::MJRSRVMNTH));
        minorDistance_ = whole(vehicle.number(schema::field::MNRSRVDIST));
        majorDistance_ = whole(vehicle.number(schema::field::MJRSRVDIST));
    }
    build();
    showDateRefusals(this, messageLine_);
    if (kind_.adding)
        startAtZero();
    else
        loadEditedRow();
    date_->box()->setFocus(Qt::OtherFocusReason);
}

// Makes only the fields that the kind calls for. renewal_ and nextMileage_ stay null on the other
// screens, so code that runs for every kind has to test them first.
void EventEntryScreen::build()
{
    auto* grid = new QGridLayout(this);
    int line = 0;
    QVector<QWidget*> tabOrder;
    // Counting the grid rows in line closes the gap where an optional field is left out.
    auto addField = [&](const QString& label, QWidget* field) {
        addLabelledRow(grid, line++, {.caption = label, .box = field});
    };

    grid->addWidget(makeVehicleHeading(tables_.velasset.record()), line++, 0, 1, 2);
    messageLine_ = makePromptLine();
    grid->addWidget(messageLine_, line++, 0, 1, 2);

    date_ = new DateField(this);
    addField(kind_.dateLabel, date_);
    tabOrder << date_->box() << date_->button();
    if (kind_.aid == RenewalAid::YearAfterDate)
        connect(date_->box(), &DateBox::left, this, &EventEntryScreen::proposeYearAfterDate);

    QWidget* distanceRow = nullptr;
    if (kind_.hasRenewal()) {
        QWidget* renewalRow = makeInlineRow(this);
        renewal_ = new DateField(renewalRow);
        renewalRow->layout()->addWidget(renewal_);
        addField(kind_.renewalLabel, renewalRow);
        tabOrder << renewal_->box() << renewal_->button();
        if (kind_.aid == RenewalAid::TaxMonths) {
            tabOrder << addAid(renewalRow, QStringLiteral("+6mth"), [this] {
                // Counts from the event's date and not from the renewal shown, so a second click
                // gives the same result instead of adding another six months.
                renewal_->box()->setDate(ADDMONTHS(date_->box()->date(), 6));
                renewal_->box()->setFocus(Qt::OtherFocusReason);
            });
            tabOrder << addAid(renewalRow, QStringLiteral("+12mth"), [this] {
                renewal_->box()->setDate(ADDMONTHS(date_->box()->date(), 12));
                renewal_->box()->setFocus(Qt::OtherFocusReason);
            });
        } else if (kind_.aid == RenewalAid::ServiceIntervals) {
            // The fallback of 6 months is given both to the caption and to ADDMONTHS; change the
            // two together, or the button will promise something other than it does.
            tabOrder << addAid(renewalRow, monthsCaption(minorMonths_, 6), [this] {
                renewal_->box()->setDate(ADDMONTHS(date_->box()->date(), static_cast<int>(minorMonths_), 6));
                renewal_->box()->setFocus(Qt::OtherFocusReason);
            });
            tabOrder << addAid(renewalRow, monthsCaption(majorMonths_, 12), [this] {
                renewal_->box()->setDate(ADDMONTHS(date_->box()->date(), static_cast<int>(majorMonths_), 12));
                renewal_->box()->setFocus(Qt::OtherFocusReason);
            });
        }
        static_cast<QHBoxLayout*>(renewalRow->layout())->addStretch();
    }

    mileage_ = new NumberBox(eventMileagePattern, this);
    addField(QStringLiteral("Mileage"), mileage_);
    tabOrder << mileage_;

    if (kind_.hasNextMileage()) {
        distanceRow = makeInlineRow(this);
        nextMileage_ = new NumberBox(eventMileagePattern, distanceRow);
        distanceRow->layout()->addWidget(nextMileage_);
        addField(QStringLiteral("Next Service at Mileage"), distanceRow);
        tabOrder << nextMileage_;
        tabOrder << addAid(distanceRow, distanceCaption(minorDistance_, 6000), [this] {
            // The interval is held in thousands, so 10 adds 10000, as the caption "+10000" says.
            // The fallback of 6000 appears in both calls and must stay the same in both.
            nextMileage_->setValue(double(ADDMILEAGE(whole(mileage_->value()), minorDistance_ * 1000, 6000)));
            nextMileage_->setFocus(Qt::OtherFocusReason);
        });
        tabOrder << addAid(distanceRow, distanceCaption(majorDistance_, 12000), [this] {
            nextMileage_->setValue(double(ADDMILEAGE(whole(mileage_->value()), majorDistance_ * 1000, 12000)));
            nextMileage_->setFocus(Qt::OtherFocusReason);
        });
        static_cast<QHBoxLayout*>(distanceRow->layout())->addStretch();
    }

    cost_ = new NumberBox(eventCostPattern, this);
    addField(QStringLiteral("Total Cost"), cost_);
    tabOrder << cost_;

    const CommentsRow commentsRow = makeCommentsRow(commentsTitle);
    comments_ = commentsRow.box;
    spell_ = commentsRow.spell;
    addField(commentsTitle, commentsRow.row);
    tabOrder << comments_ << spell_;

    grid->addLayout(makeSaveQuitRow(), line, 0, 1, 2);
    connect(saveButton(), &QPushButton::clicked, this, &EventEntryScreen::onSave);
    tabOrder << saveButton() << quitButton();
    // The widgets were gathered as they were made, so Tab follows the layout from top to bottom,
    // including the aid buttons this kind has.
    chainTabOrder(tabOrder);
}

// The button is not auto-default, so that Enter in a field does not set off an aid. It is returned
// for the caller to place in the tab order.
QPushButton* EventEntryScreen::addAid(QWidget* row, const QString& caption, const std::function<void()>& action)
{
    auto* button = new QPushButton(caption, row);
    button->setAutoDefault(false);
    row->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, action);
    aids_.push_back(button);
    return button;
}

void EventEntryScreen::startAtZero()
{
    for (NumberBox* box : {mileage_, nextMileage_, cost_}) {
        if (box)
            box->setValue(0);
    }
}

void EventEntryScreen::loadEditedRow()
{
    const Record edited = workingTable().record();
    loadedRecno_ = edited.recno();
    if (loadedRecno_ == 0)
        return;  // nothing listed: the fields stay empty and Save finds nothing to overwrite
    // Looked up by the date as loaded, before the user can change it. Save then uses the record
    // number, which still leads to the same event after the date has been edited.
    storedRecno_ = eventRecno(tables_.velevent, vehicleCode_, kind_.eventType, edited.date(schema::field::EDATE));
    showRow(edited);
}

// Used on opening and again by reloadLoaded(). The loaded date and the remembered fields are
// renewed along with the boxes; otherwise the next Save would compare against values no longer on
// the screen.
void EventEntryScreen::showRow(const Record& row)
{
    loadedDate_ = row.date(schema::field::EDATE);
    date_->box()->setDate(loadedDate_);
    if (renewal_)
        renewal_->box()->setDate(row.date(schema::field::RENEWAL));
    mileage_->setValue(row.number(schema::field::MILEAGE));
    if (nextMileage_)
        nextMileage_->setValue(row.number(schema::field::NXTMILEAGE));
    cost_->setValue(row.number(schema::field::COST));
    comments_->setPlainText(row.text(schema::field::COMMENTS));
    // On opening, these are the values of the listed row and not a fresh reading of the stored
    // event, so a change made between the two also shows up on Save.
    rememberRead(writtenEventFields(row, kind_));
}

void EventEntryScreen::proposeYearAfterDate()
{
    const QDate date = date_->box()->date();
    // Adds 365 days, not a calendar year: 15 January 2023 gives 15 January 2024, but 1 March 2023
    // gives 29 February 2024. An empty date clears the renewal, and a renewal typed earlier is
    // overwritten.
    renewal_->box()->setDate(date.isValid() ? date.addDays(365) : QDate());
}

void EventEntryScreen::onSave()
{
    // Save pressed by its access key leaves the focus where it was: the
    // field is left first, as a click on the button would.
    if (focusWidget() == date_->box()) {
        saveButton()->setFocus(Qt::OtherFocusReason);
        // Running this in addition to the box's own signal does no harm, since the result depends
        // on the date alone.
        if (kind_.aid == RenewalAid::YearAfterDate)
            proposeYearAfterDate();
    }
    save();
}

bool EventEntryScreen::entryComplete()
{
    const std::optional<EventEntryProblem> problem = eventEntryProblem(kind_, values());
    if (!problem)
        return true;
    QWidget* field = nullptr;
    // The renewal and next mileage boxes are used without a null test, because eventEntryProblem()
    // names those fields only for kinds that have them.
    switch (problem->field) {
    case EventEntryField::Date:
        field = date_->box();
        break;
    case EventEntryField::Renewal:
        field = renewal_->box();
        break;
    case EventEntryField::Mileage:
        field = mileage_;
        break;
    case EventEntryField::NextMileage:
        field = nextMileage_;
        break;
    case EventEntryField::Cost:
        field = cost_;
        break;
    }
    refuse(problem->message, field);
    return false;
}

bool EventEntryScreen::keyChanged() const { return date_->box()->date() != loadedDate_; }

bool EventEntryScreen::enteredKeyTaken() const
{
    // Asks the stored events and not the working table, so an event that is missing from the list
    // can still be found.
    return eventRecorded(tables_.velevent, vehicleCode_, kind_.eventType, date_->box()->date());
}

void EventEntryScreen::refuseDuplicate() { refuse(kind_.duplicateMessage, date_->box()); }

bool EventEntryScreen::appendRecord()
{
    // Checked right before writing, so that no event is added to a vehicle that has been deleted
    // while the screen was open.
    if (!vehicleStillThere(tables_.velasset, vehicleCode_))
        return false;
    // An edited event that another user deleted is listed anew.
    if (!adding() && workingTable().goRecord(loadedRecno_))
        workingTable().deleteRecord();
    // Adds the event to both tables. For an edit the old listed row has been removed by now, so
    // the event does not appear twice.
    addEvent(tables_.velevent, workingTable(), kind_, vehicleCode_, values());
    return true;
}

bool EventEntryScreen::overwriteLoaded()
{
    if (loadedRecno_ == 0 || !vehicleStillThere(tables_.velasset, vehicleCode_))
        return false;
    // Both record numbers are passed because the event has a separate one in each table.
    return updateEvent(tables_.velevent, workingTable(), loadedRecno_, storedRecno_, kind_, vehicleCode_, values());
}

void EventEntryScreen::inWriteTransaction(const std::function<void()>& work) { tables_.velevent.inTransaction(work); }

std::optional<StoredFields> EventEntryScreen::storedNow() const
{
    const std::optional<Record> stored = storedEvent(tables_.velevent, storedRecno_);
    if (!stored)
        return std::nullopt;
    // Picks the fields with the same function as showRow(), so that what was read and what is
    // stored are compared like for like.
    return writtenEventFields(*stored, kind_);
}

bool EventEntryScreen::reloadLoaded()
{
    // The list follows what is stored, too.
    const std::optional<Record> stored = storedEvent(tables_.velevent, storedRecno_);
    // Also moves the working table to the loaded row, which deleteRecord() and replace() below
    // then act on; if the row is no longer listed, both are skipped.
    const bool listed = workingTable().goRecord(loadedRecno_);
    // The event has gone, so its row leaves the list as well, and false tells the base class to
    // close the screen.
    if (!stored) {
        if (listed)
            workingTable().deleteRecord();
        return false;
    }
    if (listed)
        workingTable().replace(*stored);
    showRow(*stored);
    return true;
}

EventEntryValues EventEntryScreen::values() const
{
    // A field the kind does not have keeps the value it has in a fresh EventEntryValues.
    EventEntryValues entered;
    entered.date = date_->box()->date();
    if (renewal_)
        entered.renewal = renewal_->box()->date();
    entered.mileage = whole(mileage_->value());
    if (nextMileage_)
        entered.nextMileage = whole(nextMileage_->value());
    entered.cost = cost_->value();
    entered.comments = comments_->toPlainText();
    return entered;
}

Table& EventEntryScreen::workingTable() const { return tables_.working.forEventType(kind_.eventType); }

}  // namespace velmora
