/*
 * Lays out the Change Database Number screen and leaves the work to changeDatabaseNumber. The
 * button passes on the typed number, showStatus for progress and the folder renamer; the checks,
 * the questions and the end of the program all happen there. When the change is refused or
 * declined that function just returns, and the screen stays open with the number as typed.
 */
#include "chanproj.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chanproj_change.h"
#include "chanproj_tables.h"
#include "program_variables.h"
#include "text_helpers.h"
#include "widgets_buttons.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString caption = QStringLiteral("Change Database Number");

}  // namespace

CHANPROJ::CHANPROJ(QWidget* parent) : Screen(QStringLiteral("CHANPROJ"), caption, parent)
{
    auto* heading = makeHeading(caption, QStringLiteral("heading"), HeadingSize::Heading, this);

    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("message"));

    newNumber_ = new TextBox(this);
    newNumber_->setObjectName(QStringLiteral("newNumber"));
    newNumber_->setUpperCase(true);
    // The key of an empty number still has the full width, so its size gives the limit for typing.
    newNumber_->setMaxChars(registerNumberKey(QString()).size());
    // The box starts with the current number; changeDatabaseNumber refuses it if it is left
    // unchanged.
    newNumber_->setText(trimRight(pv().project).toUpper());

    dataPath_ = new TextBox(this);
    dataPath_->setObjectName(QStringLiteral("dataPath"));
    // For display only: the change reads pv().datalocation and not this box, so it takes neither
    // typing nor focus.
    dataPath_->setReadOnly(true);
    dataPath_->setFocusPolicy(Qt::NoFocus);
    // The whole folder, however deep; the change works on the register itself.
    dataPath_->setText(pv().datalocation);

    change_ = makeButton(caption, u'C', this);
    change_->setObjectName(QStringLiteral("change"));
    connect(change_, &QPushButton::clicked, this, &CHANPROJ::changeNumber);
    close_ = new CloseButton(this);

    auto* boxes = new QGridLayout;
    addLabelledRow(
        boxes, 0, {.caption = QStringLiteral("New Database Number"), .box = newNumber_, .boxAlignment = Qt::AlignLeft});
    addLabelledRow(boxes, 1, {.caption = QStringLiteral("Path To Data"), .box = dataPath_});

    auto* buttons = new QHBoxLayout;
    // The stretch comes first, so it takes the spare width and pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(change_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(messageLine_);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    newNumber_->setFocus();
}

void CHANPROJ::changeNumber()
{
    changeDatabaseNumber(
        newNumber_->text(), [this](const QString& text) { showStatus(text); }, renamer_);
}

void CHANPROJ::showStatus(const QString& text)
{
    // The work blocks the event loop; the line is drawn at once.
    messageLine_->setText(text);
    // setText only schedules a paint, which would wait for the event loop; repaint carries it out
    // now.
    messageLine_->repaint();
}

void showChangeNumberScreen(QWidget* parent)
{
    // The screen lives on the stack: exec blocks until it closes, and its destructor then removes
    // it from its parent.
    CHANPROJ screen(parent);
    screen.exec();
}

}  // namespace velmora
