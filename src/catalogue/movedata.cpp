/*
 * Moves the open register to another folder or server schema and then ends the program.
 * moveDatabase() parses both places, refuses an empty or invalid target and asks for confirmation
 * before the move starts. During the move a callback passes progress to showStatus(). A register
 * in use or a refused move leaves the screen open for another try, while a completed move leads to
 * a closing message and endProgram().
 */
#include "movedata.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue.h"
#include "moving_register.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_location.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString caption = QStringLiteral("Move Database");

void refuse(const QString& text) { ui().message(text, QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation); }

}  // namespace

MOVEDATA::MOVEDATA(QWidget* parent) : Screen(QStringLiteral("MOVEDATA"), caption, parent)
{
    auto* heading = makeHeading(caption, QStringLiteral("heading"), HeadingSize::Heading, this);

    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("message"));

    dataPath_ = new TextBox(this);
    dataPath_->setObjectName(QStringLiteral("dataPath"));
    dataPath_->setReadOnly(true);
    // The current path is there to be read, so Tab and clicks do not give it the focus.
    dataPath_->setFocusPolicy(Qt::NoFocus);
    dataPath_->setText(pv().datalocation);

    moveTo_ = new TextBox(this);
    moveTo_->setObjectName(QStringLiteral("moveTo"));
    moveTo_->setMaxChars(kCataloguePathWidth);
    moveTo_->setMinimumWidth(420);

    choose_ = new QPushButton(QStringLiteral("..."), this);
    choose_->setObjectName(QStringLiteral("choose"));
    connect(choose_, &QPushButton::clicked, this, &MOVEDATA::chooseFolder);
    move_ = makeButton(caption, u'M', this);
    move_->setObjectName(QStringLiteral("move"));
    connect(move_, &QPushButton::clicked, this, &MOVEDATA::moveDatabase);
    close_ = new CloseButton(this);

    // The box and its button share one container, so that together they fill a single cell of the
    // grid below.
    auto* target = new QWidget(this);
    auto* targetRow = new QHBoxLayout(target);
    targetRow->setContentsMargins(0, 0, 0, 0);
    moveTo_->setParent(target);
    choose_->setParent(target);
    targetRow->addWidget(moveTo_, 1);
    targetRow->addWidget(choose_);
    auto* boxes = new QGridLayout;
    addLabelledRow(boxes, 0, {.caption = QStringLiteral("Path To Data"), .box = dataPath_});
    // The widget in this row is the container, so the text box inside it has to be named as the
    // label's buddy.
    addLabelledRow(boxes, 1, {.caption = QStringLiteral("Move To"), .box = target, .key = u'T', .buddy = moveTo_});

    auto* note = new QLabel(QStringLiteral("A folder, or a server and schema such as "
                                           "postgresql://fleet@db.example.com/velmora?schema=depot2"),
                            this);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(move_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(messageLine_);
    layout->addLayout(boxes);
    layout->addWidget(note);
    layout->addLayout(buttons);
    moveTo_->setFocus();
}

void MOVEDATA::chooseFolder()
{
    const QString folder = ui().pickFolder(QStringLiteral("Move To"), QString());
    // A cancelled pick gives an empty text and must not wipe out what was typed.
    if (!folder.isEmpty())
        moveTo_->setText(folder);
}

void MOVEDATA::moveDatabase()
{
    // The source comes from the setting itself; the box that displays it plays no part in the
    // move.
    const RegisterLocation from = parseRegisterLocation(pv().datalocation);
    const RegisterLocation to = parseRegisterLocation(moveTo_->text());
    const QString crlf = pv().crlf;
    // An empty target gets a message of its own; locationRefusal() words the reason for an invalid
    // one.
    if (to.kind == RegisterLocation::Kind::Empty) {
        refuse(QStringLiteral("Enter where the Database is to go."));
        moveTo_->setFocus();
        return;
    }
    if (to.isInvalid()) {
        refuse(locationRefusal(to));
        moveTo_->setFocus();
        return;
    }
    // Any answer but Yes returns before the move has begun, with the target still in its box.
    if (ui().message(QStringLiteral("Move this Database") + crlf + QStringLiteral("From: ") + from.typed + crlf +
                         QStringLiteral("To: ") + to.dataPath(),
                     QStringLiteral("Are You Sure"), Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
        return;

    showStatus(QStringLiteral("Moving Database..."));
    // The call returns only with the final outcome, so progress has to be shown from inside it,
    // through the callback.
    const RegisterMoveOutcome outcome = moveRegisterOfCatalogue(
        from, to, [this](const QString& step) { showStatus(QStringLiteral("Moving Database: ") + step); });
    // Only Moved goes on past the switch; the other two results return. They clear the status line
    // before the refusal appears, so that it no longer says that a move is running.
    switch (outcome.result) {
    case RegisterMoveResult::InUse:
        showStatus(QString());
        refuse(QStringLiteral("Cannot Move - the Project is in use by another User"));
        return;
    case RegisterMoveResult::Refused:
        showStatus(QString());
        refuse(QStringLiteral("Unable to Move Database.") + crlf + crlf + outcome.text + crlf + crlf +
               QStringLiteral("The Database is still at ") + from.typed);
        return;
    case RegisterMoveResult::Moved:
        break;
    }
    showStatus(QStringLiteral("Database Move Completed"));
    ui().message(QStringLiteral("Database Moved To:") + crlf + to.dataPath() + crlf + crlf +
                     QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"),
                 QStringLiteral("Quit"), Buttons::Ok, Icon::None);
    // Stays behind the message, so that the user has seen the new place before the program ends.
    endProgram();
}

void MOVEDATA::showStatus(const QString& text)
{
    // The work blocks the event loop; the line is drawn at once.
    messageLine_->setText(text);
    messageLine_->repaint();
}

void showMoveDatabase(QWidget* parent)
{
    MOVEDATA screen(parent);
    screen.exec();
}

}  // namespace velmora
