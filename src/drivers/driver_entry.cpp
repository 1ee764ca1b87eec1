/*
 * Looks up drivers by name and runs the screen that adds or edits one. For an edit, the
 * constructor takes the table's current record, keeps its number and fills the boxes. The methods
 * after build() check the name, make a record from the boxes and append or replace it. The table
 * and its position are shared with the caller, so the loaded record is found again by number
 * before it is read or written.
 */
#include "driver_entry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "schema.h"
#include "spell_check_hook.h"
#include "table.h"
#include "text_helpers.h"
#include "widgets_buttons.h"
#include "widgets_edit_box.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString convictionsTitle = QStringLiteral("Convictions");
const QString commentsTitle = QStringLiteral("Comments");
const int nameWidth = 30;

TextBox* upperCaseBox(QWidget* parent)
{
    auto* box = new TextBox(parent);
    box->setUpperCase(true);
    box->setMaxChars(nameWidth);
    return box;
}

// The fields Save writes.
StoredFields writtenFields(const Record& driver)
{
    return storedFields(driver, {{schema::field::NAMEREF, QStringLiteral("Name")},
                                 {schema::field::LICENCENO, QStringLiteral("Licence No.")},
                                 {schema::field::CONVICTS, convictionsTitle},
                                 {schema::field::COMMENTS, commentsTitle}});
}

}  // namespace

// Gives the record number of the first driver with exactly this name, or 0 for none. The name must
// come without trailing blanks, as only the stored side is trimmed here.
qint64 driverRecno(const Table& veldrive, const QString& name)
{
    // The whole name is compared: SMITH does not clash with SMITHSON.
    if (name.isEmpty())
        return 0;
    for (const Record& driver : veldrive.rows(schema::tag::VELDRIV1, name)) {
        if (trimRight(driver.text(schema::field::NAMEREF)) == name)
            return driver.recno();
    }
    return 0;
}

DriverEntryScreen::DriverEntryScreen(Table& veldrive, bool adding, QWidget* parent)
    : RecordEntryScreen(adding ? QStringLiteral("ADDDRIVER") : QStringLiteral("EDITDRIVER"),
                        adding ? QStringLiteral("Add Driver") : QStringLiteral("Edit Driver"), adding, parent),
      veldrive_(veldrive)
{
    build();
    if (!adding) {
        // The caller must have the table on the driver to edit. A record number of 0 leaves the
        // boxes unfilled.
        const Record driver = veldrive_.record();
        loadedRecno_ = driver.recno();
        if (loadedRecno_ != 0)
            showDriver(driver);
    }
    name_->setFocus(Qt::OtherFocusReason);
}

void DriverEntryScreen::showDriver(const Record& driver)
{
    loadedName_ = trimRight(driver.text(schema::field::NAMEREF));
    name_->setText(loadedName_);
    licence_->setText(trimRight(driver.text(schema::field::LICENCENO)));
    convictions_->setPlainText(driver.text(schema::field::CONVICTS));
    comments_->setPlainText(driver.text(schema::field::COMMENTS));
    // Taken from the record, not the boxes, and through the same writtenFields() as storedNow(),
    // so both sets cover the same fields.
    rememberRead(writtenFields(driver));
}

void DriverEntryScreen::build()
{
    auto* grid = new QGridLayout(this);
    title_ = new QLabel(windowTitle(), this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    grid->addWidget(title_, 0, 0, 1, 3);

    name_ = upperCaseBox(this);
    licence_ = upperCaseBox(this);
    convictions_ = new EditBox(this);
    convictions_->setObjectName(convictionsTitle);
    comments_ = new EditBox(this);
    comments_->setObjectName(commentsTitle);
    convictionsSpell_ = makeSpellCheckButton(convictions_, convictionsTitle, this);
    commentsSpell_ = makeSpellCheckButton(comments_, commentsTitle, this);

    addLabelledRow(grid, 1, {.caption = QStringLiteral("Name"), .box = name_});
    addLabelledRow(grid, 2, {.caption = QStringLiteral("Licence No."), .box = licence_});
    addLabelledRow(grid, 3, {.caption = convictionsTitle, .box = convictions_, .captionAlignment = Qt::AlignTop});
    grid->addWidget(convictionsSpell_, 3, 2, Qt::AlignTop);
    addLabelledRow(
        grid, 4, {.caption = QStringLiteral("Comments / Notes:"), .box = comments_, .captionAlignment = Qt::AlignTop});
    grid->addWidget(commentsSpell_, 4, 2, Qt::AlignTop);

    grid->addLayout(makeSaveQuitRow(), 5, 0, 1, 3);
    connect(saveButton(), &QPushButton::clicked, this, &DriverEntryScreen::save);

    chainTabOrder(
        {name_, licence_, convictions_, convictionsSpell_, comments_, commentsSpell_, saveButton(), quitButton()});
}

QString DriverEntryScreen::enteredName() const { return trimRight(name_->text()); }

bool DriverEntryScreen::entryComplete()
{
    if (!enteredName().isEmpty())
        return true;
    refuse(QStringLiteral("You must complete the Driver Name"), name_);
    return false;
}

bool DriverEntryScreen::keyChanged() const { return enteredName() != loadedName_; }

// Finds the loaded driver's own record as well, so during an edit the answer tells of a clash only
// when keyChanged() is true.
bool DriverEntryScreen::enteredKeyTaken() const { return driverRecno(veldrive_, enteredName()) != 0; }

void DriverEntryScreen::refuseDuplicate() { refuse(QStringLiteral("That Driver already exists"), name_); }

// Sets four fields on the record passed in and leaves the rest, so an edit carries the other
// stored fields over unchanged.
Record DriverEntryScreen::filled(Record record) const
{
    record.set(schema::field::NAMEREF, enteredName());
    record.set(schema::field::LICENCENO, licence_->text());
    record.set(schema::field::CONVICTS, convictions_->toPlainText());
    record.set(schema::field::COMMENTS, comments_->toPlainText());
    return record;
}

bool DriverEntryScreen::appendRecord()
{
    veldrive_.append(filled(veldrive_.blankRecord()));
    return true;
}

bool DriverEntryScreen::overwriteLoaded()
{
    // Goes back by number, since the name may differ by now in the box or the table. If the record
    // cannot be reached, nothing is written.
    if (!veldrive_.goRecord(loadedRecno_))
        return false;
    veldrive_.replace(filled(veldrive_.record()));
    return true;
}

void DriverEntryScreen::inWriteTransaction(const std::function<void()>& work) { veldrive_.inTransaction(work); }

// Const for the screen, yet it moves the shared table to the loaded record.
std::optional<StoredFields> DriverEntryScreen::storedNow() const
{
    if (!veldrive_.goRecord(loadedRecno_))
        return std::nullopt;
    return writtenFields(veldrive_.record());
}

// Replaces what was typed with the stored values; showDriver() also renews loadedName_ and the
// remembered fields, so later checks start from this reading.
bool DriverEntryScreen::reloadLoaded()
{
    if (!veldrive_.goRecord(loadedRecno_))
        return false;
    showDriver(veldrive_.record());
    return true;
}

bool showDriverEntry(Table& veldrive, bool adding, QWidget* parent)
{
    DriverEntryScreen screen(veldrive, adding, parent);
    screen.exec();
    return screen.saved();
}

}  // namespace velmora
