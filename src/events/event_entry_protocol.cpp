/*
 * Carries out the steps of Save for screens that add or edit one record, and leaves the reading
 * and writing to the derived screen's virtual methods. New records go straight to appendRecord();
 * edits go through saveOverLoaded(), which sets the stored fields against those in read_. saved_
 * is set only after a write has succeeded, just before the screen closes. An edit screen must
 * therefore call rememberRead() when it loads its record, or Save does nothing.
 */
#include "event_entry_protocol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "error_report.h"
#include "schema.h"
#include "spell_check_hook.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_edit_box.h"
#include "widgets_heading.h"
#include "widgets_layout.h"

namespace velmora {

RecordEntryScreen::RecordEntryScreen(const QString& name, const QString& caption, bool adding, QWidget* parent)
    : Screen(name, caption, parent), adding_(adding), save_(makeButton(QStringLiteral("Save"), u'S', this)),
      quit_(new CloseButton(this))
{
    // A dialog's push buttons are auto-default unless told otherwise, so Enter in a field could
    // press Save.
    save_->setAutoDefault(false);
}

void RecordEntryScreen::save()
{
    runReported(objectName(), [this] {
        if (!entryComplete())
            return;
        // An edit that keeps its key skips the lookup, which would otherwise find the loaded
        // record itself and refuse it as a duplicate.
        if ((adding_ || keyChanged()) && enteredKeyTaken()) {
            refuseDuplicate();
            return;
        }
        if (!adding_) {
            saveOverLoaded();
            return;
        }
        if (!appendRecord())
            return;
        saved_ = true;
        accept();
    });
}

void RecordEntryScreen::saveOverLoaded()
{
    if (!read_)
        return;
    // saveGuarded() is given the means to open the transaction, read the stored fields and write;
    // with anew true the record is added again instead of overwritten.
    const GuardedWrite guarded{
        [this](const std::function<void()>& work) { inWriteTransaction(work); },
        [this] { return storedNow(); },
        [this](bool anew) { return anew ? appendRecord() : overwriteLoaded(); },
    };
    switch (saveGuarded(guarded, *read_, windowTitle()).result) {
    case GuardedSaveResult::Written:
        saved_ = true;
        accept();
        break;
    case GuardedSaveResult::TakenTheirs:
        // The other user's values are now in the fields and the screen stays open. If the record
        // has gone there is nothing left to edit, so the screen closes with saved_ still false.
        if (!reloadLoaded())
            reject();
        break;
    case GuardedSaveResult::BackToEditing:
    case GuardedSaveResult::NotWritten:
        break;
    }
}

QLabel* RecordEntryScreen::makePromptLine()
{
    auto* line = new QLabel(QStringLiteral("Enter Details and click on 'Save...'"), this);
    QPalette red = line->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    line->setPalette(red);
    QFont emphasis = line->font();
    emphasis.setBold(true);
    emphasis.setItalic(true);
    line->setFont(emphasis);
    return line;
}

QLabel* RecordEntryScreen::makeVehicleHeading(const Record& vehicle)
{
    // Record number 0 means that no vehicle is current, so its registration is not read and the
    // heading stays empty.
    const QString regno = vehicle.recno() == 0 ? QString() : trimRight(vehicle.text(schema::field::REGNO));
    return makeHeading(regno.isEmpty() ? QString() : QStringLiteral("Vehicle %1").arg(regno), QStringLiteral("vehicle"),
                       HeadingSize::Heading, this);
}

QHBoxLayout* RecordEntryScreen::makeSaveQuitRow()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save_);
    row->addWidget(quit_);
    return row;
}

RecordEntryScreen::CommentsRow RecordEntryScreen::makeCommentsRow(const QString& title)
{
    QWidget* row = makeInlineRow(this);
    auto* box = new EditBox(row);
    box->setObjectName(title);
    QToolButton* spell = makeSpellCheckButton(box, title, row);
    // The cast is unchecked and relies on makeInlineRow() giving the row a QHBoxLayout; the
    // alignment argument below needs a box layout.
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    layout->addWidget(box);
    layout->addWidget(spell, 0, Qt::AlignTop);
    return {row, box, spell};
}

void RecordEntryScreen::refuse(const QString& text, QWidget* field)
{
    ui().message(text, QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace velmora
