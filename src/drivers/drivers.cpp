/*
 * Lists the drivers with two text boxes below and writes what is typed there back to the table.
 * One table handle, veldrive_, serves for reading, storing and deleting, and these move its
 * current record, so a step that writes first goes to its record by number. shownRecno_ ties the
 * boxes to the driver whose texts they hold. Adding, editing and deleting store the boxes first
 * and, once carried through, end in reload, which brings list, boxes and focus together again.
 */
#include "drivers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

#include "driver_entry.h"
#include "drivers_model.h"
#include "error_report.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "spell_check_hook.h"
#include "table.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_columns.h"
#include "widgets_edit_box.h"
#include "widgets_layout.h"

namespace velmora {

DRIVERS::DRIVERS(QWidget* parent) : Screen(QStringLiteral("DRIVERS"), QStringLiteral("Drivers"), parent)
{
    veldrive_ = openRegisterTable(schema::table::VELDRIVE, schema::tag::VELDRIV1);
    build();
    reload(0);
}

// Defined here, where table.h is included, because the header only declares Table and
// std::unique_ptr needs the full type to delete it.
DRIVERS::~DRIVERS() = default;

void DRIVERS::build()
{
    model_ = new DriversModel(this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("drivers"));
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->installEventFilter(this);
    // The view gets its selection model from setModel, so this connection must follow that call; a
    // later setModel would bring a new selection model without it.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &DRIVERS::showCurrentDriver);

    convictions_ = new EditBox(this);
    convictions_->setObjectName(QStringLiteral("Convictions"));
    convictions_->installEventFilter(this);
    comments_ = new EditBox(this);
    comments_->setObjectName(QStringLiteral("Comments"));
    comments_->installEventFilter(this);
    convictionsSpell_ = makeSpellCheckButton(convictions_, QStringLiteral("Convictions"), this);
    commentsSpell_ = makeSpellCheckButton(comments_, QStringLiteral("Comments"), this);

    add_ = makeButton(QStringLiteral("Add Driver"), u'A', this);
    edit_ = makeButton(QStringLiteral("Edit Driver"), u'E', this);
    delete_ = makeButton(QStringLiteral("Delete Driver"), u'D', this);
    close_ = new CloseButton(this);
    for (QPushButton* button : {add_, edit_, delete_})
        button->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, &DRIVERS::addDriver);
    connect(edit_, &QPushButton::clicked, this, &DRIVERS::editDriver);
    connect(delete_, &QPushButton::clicked, this, &DRIVERS::deleteDriver);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Convictions"), this), 0, 0);
    boxes->addWidget(new QLabel(QStringLiteral("Comments / Notes:"), this), 0, 2);
    boxes->addWidget(convictions_, 1, 0);
    boxes->addWidget(convictionsSpell_, 1, 1, Qt::AlignTop);
    boxes->addWidget(comments_, 1, 2);
    boxes->addWidget(commentsSpell_, 1, 3, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    chainTabOrder({list_, convictions_, convictionsSpell_, comments_, commentsSpell_, add_, edit_, delete_, close_});
}

qint64 DRIVERS::currentRecno() const { return model_->recnoAt(list_->currentIndex().row()); }

void DRIVERS::reload(qint64 recno)
{
    model_->refresh(*veldrive_);
    fitColumnsToContents(*list_);
    // rowOf gives -1 for a driver not listed, which max turns into row 0. With no rows the current
    // index stays invalid and its row is -1, so currentRecno gives 0 and the boxes are emptied.
    const int row = std::max(model_->rowOf(recno), 0);
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(row, 0));
    list_->setFocus(Qt::OtherFocusReason);
    showCurrentDriver();
}

// Overwrites both boxes, so typed text must have been stored before. If the record cannot be
// reached, driver stays empty and the boxes are cleared and locked.
void DRIVERS::showCurrentDriver()
{
    shownRecno_ = currentRecno();
    Record driver;
    if (shownRecno_ != 0 && veldrive_->goRecord(shownRecno_))
        driver = veldrive_->record();
    const bool shown = driver.recno() != 0;
    convictions_->setPlainText(shown ? driver.text(schema::field::CONVICTS) : QString());
    comments_->setPlainText(shown ? driver.text(schema::field::COMMENTS) : QString());
    // With no driver there is nowhere to keep typed text: the boxes take none.
    for (EditBox* box : {convictions_, comments_})
        box->setReadOnly(!shown);
}

void DRIVERS::storeBox(EditBox* box, const QString& field)
{
    runReported(objectName(), [&] {
        // A driver another user has deleted meanwhile takes nothing.
        if (shownRecno_ == 0 || !veldrive_->goRecord(shownRecno_) || veldrive_->recno() != shownRecno_)
            return;
        if (veldrive_->record().text(field) == box->toPlainText())
            return;
        veldrive_->replace(field, box->toPlainText());
        // The list's first-line columns show the change; the row stays current.
        const qint64 current = currentRecno();
        // The other box may hold typed text not stored yet, as when storeBoxes has only reached
        // the convictions, so both texts are kept across the refresh.
        const QString convictions = convictions_->toPlainText();
        const QString comments = comments_->toPlainText();
        model_->refresh(*veldrive_);
        if (model_->rowOf(current) >= 0) {
            // The refresh has reset the view, so making the row current again would signal a
            // change and run showCurrentDriver, which would replace unstored text with the stored
            // one.
            const QSignalBlocker quiet(list_->selectionModel());
            list_->setCurrentIndex(model_->index(model_->rowOf(current), 0));
        }
        convictions_->setPlainText(convictions);
        comments_->setPlainText(comments);
    });
}

void DRIVERS::storeBoxes()
{
    storeBox(convictions_, schema::field::CONVICTS);
    storeBox(comments_, schema::field::COMMENTS);
}

bool DRIVERS::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends FocusOut to the box before FocusIn to the list, so on a move from box to list the
    // text is stored before showCurrentDriver reads the record again.
    if (event->type() == QEvent::FocusOut && (watched == convictions_ || watched == comments_)) {
        storeBox(static_cast<EditBox*>(watched),
                 watched == convictions_ ? schema::field::CONVICTS : schema::field::COMMENTS);
    } else if (event->type() == QEvent::FocusIn && watched == list_) {
        showCurrentDriver();
    }
    return Screen::eventFilter(watched, event);
}

void DRIVERS::addDriver()
{
    storeBoxes();
    const qint64 before = currentRecno();
    const bool added = showDriverEntry(*veldrive_, true, this);
    reload(added ? veldrive_->recno() : before);
}

void DRIVERS::editDriver()
{
    // Nothing to edit in an empty list.
    const qint64 recno = currentRecno();
    if (recno == 0)
        return;
    // The entry screen loads the driver from the table, so typed text has to be there first.
    // goRecord comes after, because that screen takes veldrive_'s current record.
    storeBoxes();
    if (veldrive_->goRecord(recno) && veldrive_->recno() == recno)
        showDriverEntry(*veldrive_, false, this);
    reload(recno);
}

void DRIVERS::deleteDriver()
{
    // Nothing to delete in an empty list.
    const qint64 recno = currentRecno();
    if (recno == 0)
        return;
    storeBoxes();
    if (ui().message(QStringLiteral("Are You Sure"), QStringLiteral("Delete Driver"), Buttons::YesNo,
                     Icon::Exclamation) != Answer::Yes)
        return;
    const int row = list_->currentIndex().row();
    runReported(objectName(), [&] {
        // A driver another user has deleted already is simply no longer listed.
        if (veldrive_->goRecord(recno) && veldrive_->recno() == recno)
            veldrive_->deleteRecord();
    });
    ui().message(QStringLiteral("Driver Deleted"), QStringLiteral("Done"), Buttons::Ok, Icon::Exclamation);
    shownRecno_ = 0;
    // The model still holds the rows from before the deletion, so row - 1 is the driver above:
    // deleting row 3 goes to row 2. Deleting row 0 asks for row -1, which gives 0, and reload
    // falls back to the first row.
    reload(model_->recnoAt(row - 1));
}

void DRIVERS::reject()
{
    // The screen can close, by Escape for one, while a box still has the focus, so its text is
    // stored here without waiting for FocusOut.
    storeBoxes();
    Screen::reject();
}

void showDrivers(QWidget* parent)
{
    DRIVERS screen(parent);
    screen.exec();
}

}  // namespace velmora
