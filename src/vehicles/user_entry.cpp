/*
 * Adds or edits one driver assignment of the current vehicle. An assignment lives in two places:
 * veluser, the stored table, and tmpuser, the list the edited row is picked from. loadEditedRow()
 * finds the row in both and keeps a record number for each. The save steps, appendRecord(),
 * overwriteLoaded() and reloadLoaded(), then change or read the stored row and bring the listed
 * one into line with it. showRow() fills the boxes and sets what later counts as unchanged.
 */
#include "user_entry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "current_vehicle.h"
#include "schema.h"
#include "seldriver.h"
#include "table.h"
#include "text_helpers.h"
#include "widgets_date_box.h"
#include "widgets_edit_box.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString commentsTitle = QStringLiteral("Comments");
const int nameWidth = 30;

// The vehicle's first live assignment starting on the date, whatever the
// driver (VELUSER1: vehicle code, start date, name); 0 when there is none.
qint64 assignmentStarting(const Table& veluser, const QString& vehicleCode, const QDate& start)
{
    // The key is the code followed by the date: code "        12" and 3 May 2026 give "
    // 1220260503". The driver's name, the last part of the tag's key, is left out, so any driver
    // matches.
    const QVector<Record> found = veluser.rows(schema::tag::VELUSER1, vehicleCode + dtos(start), 1);
    return found.isEmpty() ? 0 : found.front().recno();
}

// The fields Save writes over an assignment.
StoredFields writtenFields(const Record& row)
{
    // filled() writes ASSETNO as well, but always with the code of the screen's own vehicle, so it
    // is not among the fields compared.
    return storedFields(row, {{schema::field::NAMEREF, QStringLiteral("Driver Name")},
                              {schema::field::STARTDT, QStringLiteral("Start Date")},
                              {schema::field::ENDDT, QStringLiteral("End Date")},
                              {schema::field::COMMENTS, commentsTitle}});
}

}  // namespace

UserEntryScreen::UserEntryScreen(const UserEntryTables& tables, bool adding, QWidget* parent)
    : RecordEntryScreen(adding ? QStringLiteral("ADDUSER") : QStringLiteral("EDITUSER"),
                        adding ? QStringLiteral("Add Driver") : QStringLiteral("Edit Driver"), adding, parent),
      tables_(tables)
{
    // A record number of 0 stands for no vehicle; vehicleCode_ then stays empty.
    const Record vehicle = tables_.velasset.record();
    if (vehicle.recno() != 0)
        vehicleCode_ = vehicle.text(schema::field::CODE);
    // Has to come first: the lines below use the message line and the boxes it makes.
    build();
    showDateRefusals(this, messageLine_);
    if (!adding)
        loadEditedRow();
    name_->setFocus(Qt::OtherFocusReason);
}

void UserEntryScreen::build()
{
    auto* grid = new QGridLayout(this);
    int line = 0;
    // Each call takes the next grid row, so the order of the calls is the order on the screen. The
    // buddy is named apart from the field, since a field may be a row or a date box with its
    // button.
    auto addField = [&](const QString& label, QWidget* field, QWidget* buddy) {
        addLabelledRow(grid, line++,
                       {.caption = label, .box = field, .buddy = buddy, .captionAlignment = Qt::AlignTop});
    };

    grid->addWidget(makeVehicleHeading(tables_.velasset.record()), line++, 0, 1, 2);
    messageLine_ = makePromptLine();
    grid->addWidget(messageLine_, line++, 0, 1, 2);

    QWidget* nameRow = makeInlineRow(this);
    name_ = new TextBox(nameRow);
    name_->setObjectName(QStringLiteral("Driver Name"));
    name_->setUpperCase(true);
    name_->setMaxChars(nameWidth);
    pick_ = new QPushButton(QStringLiteral("..."), nameRow);
    pick_->setObjectName(QStringLiteral("pickDriver"));
    // Keeps Enter in one of the boxes from pressing this button.
    pick_->setAutoDefault(false);
    connect(pick_, &QPushButton::clicked, this, &UserEntryScreen::pickDriver);
    nameRow->layout()->addWidget(name_);
    nameRow->layout()->addWidget(pick_);
    static_cast<QHBoxLayout*>(nameRow->layout())->addStretch();
    addField(QStringLiteral("Driver Name"), nameRow, name_);

    start_ = new DateField(this);
    addField(QStringLiteral("Start Date"), start_, start_->box());
    end_ = new DateField(this);
    addField(QStringLiteral("End Date"), end_, end_->box());

    const CommentsRow commentsRow = makeCommentsRow(commentsTitle);
    comments_ = commentsRow.box;
    spell_ = commentsRow.spell;
    addField(commentsTitle, commentsRow.row, comments_);

    grid->addLayout(makeSaveQuitRow(), line, 0, 1, 2);
    connect(saveButton(), &QPushButton::clicked, this, &UserEntryScreen::save);

    // Comes last because it names widgets made throughout this function.
    chainTabOrder({name_, pick_, start_->box(), start_->button(), end_->box(), end_->button(), comments_, spell_,
                   saveButton(), quitButton()});
}

void UserEntryScreen::loadEditedRow()
{
    const Record edited = tables_.tmpuser.record();
    // Two record numbers are kept, as the row has its own number in each table: loadedRecno_ is
    // for tmpuser, storedRecno_ for veluser.
    loadedRecno_ = edited.recno();
    if (loadedRecno_ == 0)
        return;  // nothing listed: the fields stay empty
    // The stored row is found by its start date, which can stand for the row because a second
    // assignment on the same date is refused. The result is 0 when the row is no longer stored.
    storedRecno_ = assignmentStarting(tables_.veluser, vehicleCode_, edited.date(schema::field::STARTDT));
    showRow(edited);
}

void UserEntryScreen::showRow(const Record& row)
{
    // The start date as shown is what keyChanged() compares with.
    loadedStart_ = row.date(schema::field::STARTDT);
    name_->setText(trimRight(row.text(schema::field::NAMEREF)));
    start_->box()->setDate(loadedStart_);
    end_->box()->setDate(row.date(schema::field::ENDDT));
    comments_->setPlainText(row.text(schema::field::COMMENTS));
    // Remembers these values as read, so a later save can tell whether the stored row has changed
    // since.
    rememberRead(writtenFields(row));
}

void UserEntryScreen::pickDriver()
{
    // The name in the box goes to the driver list, and the name that comes back replaces it.
    name_->setText(showSelDriver(tables_.veldrive, name_->text(), this));
    name_->setFocus(Qt::OtherFocusReason);
}

QString UserEntryScreen::enteredName() const { return trimRight(name_->text()); }

QDate UserEntryScreen::enteredStart() const { return start_->box()->date(); }

bool UserEntryScreen::entryComplete()
{
    // The driver is checked before the date and the first gap ends the check, so one message is
    // shown at a time.
    if (enteredName().isEmpty()) {
        refuse(QStringLiteral("You must complete the 'Driver'"), name_);
        return false;
    }
    if (enteredStart().isNull()) {
        refuse(QStringLiteral("You must complete the 'Start Date'"), start_->box());
        return false;
    }
    return true;
}

// Only the start date counts as the key here; a new driver name or end date does not.
bool UserEntryScreen::keyChanged() const { return enteredStart() != loadedStart_; }

bool UserEntryScreen::enteredKeyTaken() const
{
    // The row being edited is not left out of the lookup and is found under its own date. For an
    // edit the answer therefore means something only when keyChanged() is true.
    return assignmentStarting(tables_.veluser, vehicleCode_, enteredStart()) != 0;
}

void UserEntryScreen::refuseDuplicate()
{
    refuse(QStringLiteral("A Driver on that date already exists"), start_->box());
}

Record UserEntryScreen::filled(Record row) const
{
    // row is the caller's copy, so fields not set here keep the values it came with.
    row.set(schema::field::ASSETNO, vehicleCode_);
    row.set(schema::field::STARTDT, enteredStart());
    row.set(schema::field::ENDDT, end_->box()->date());
    row.set(schema::field::NAMEREF, enteredName());
    row.set(schema::field::COMMENTS, comments_->toPlainText());
    return row;
}

bool UserEntryScreen::appendRecord()
{
    // Checked before anything is written, so no assignment is stored for a vehicle that has gone.
    if (!vehicleStillThere(tables_.velasset, vehicleCode_))
        return false;
    // An edited assignment that another user deleted is listed anew.
    if (!adding() && tables_.tmpuser.goRecord(loadedRecno_))
        tables_.tmpuser.deleteRecord();
    tables_.veluser.append(filled(tables_.veluser.blankRecord()));
    // The list gets the record as veluser holds it, which relies on the cursor being on the row
    // just appended.
    tables_.tmpuser.append(tables_.veluser.record());
    return true;
}

bool UserEntryScreen::overwriteLoaded()
{
    // False when the stored row is gone; neither table has been changed then.
    if (!tables_.veluser.goRecord(storedRecno_))
        return false;
    tables_.veluser.replace(filled(tables_.veluser.record()));
    // Read back after the write, so the list shows what was stored. A row missing from the list
    // does not make the save fail.
    const Record updated = tables_.veluser.record();
    if (tables_.tmpuser.goRecord(loadedRecno_))
        tables_.tmpuser.replace(updated);
    return true;
}

void UserEntryScreen::inWriteTransaction(const std::function<void()>& work) { tables_.veluser.inTransaction(work); }

std::optional<StoredFields> UserEntryScreen::storedNow() const
{
    // Moves veluser's cursor although the method is const. overwriteLoaded() finds its row again
    // by number and does not depend on where this leaves it.
    if (!tables_.veluser.goRecord(storedRecno_))
        return std::nullopt;
    return writtenFields(tables_.veluser.record());
}

bool UserEntryScreen::reloadLoaded()
{
    // The list follows what is stored, too.
    const bool stored = tables_.veluser.goRecord(storedRecno_);
    // Both cursors are placed before the cases are told apart, since the listed row is deleted or
    // replaced according to whether the stored one exists.
    const bool listed = tables_.tmpuser.goRecord(loadedRecno_);
    if (!stored) {
        if (listed)
            tables_.tmpuser.deleteRecord();
        return false;
    }
    const Record row = tables_.veluser.record();
    if (listed)
        tables_.tmpuser.replace(row);
    // Drops what was typed and makes the stored values the new starting point for the next save.
    showRow(row);
    return true;
}

bool showUserEntry(bool adding, const UserEntryTables& tables, QWidget* parent)
{
    UserEntryScreen screen(tables, adding, parent);
    screen.exec();
    // Read after exec() has returned, while the screen still exists, and tells the caller whether
    // anything was saved.
    return screen.saved();
}

}  // namespace velmora
