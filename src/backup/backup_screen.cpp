/*
 * Builds the common part of the back-up and restore screens and gives derived screens the box
 * contents in cleaned form. The boxes are filled once, from pv(), when the screen is made; after
 * that only the folder picker changes the folder box here. The action button is left unconnected,
 * so each derived class must connect its own work to it.
 */
#include "backup_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "paths.h"
#include "program_variables.h"
#include "register_location.h"
#include "text_helpers.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora {

BackupScreen::BackupScreen(const QString& name, const QString& caption, const QString& folderLabel, QWidget* parent)
    : Screen(name, caption, parent)
{
    auto* heading = makeHeading(caption, QStringLiteral("heading"), HeadingSize::Heading, this);
    message_ = makeMessageLine(this);

    // A folder written the Windows way names no folder here: the box starts empty.
    folder_ = makeDisplayBox(QStringLiteral("folder"), linuxFolderOrEmpty(pv().export_path), this);
    folder_->setMinimumWidth(360);
    project_ = makeDisplayBox(QStringLiteral("project"), pv().project, this);
    project_->setMaxChars(10);
    data_ = makeDisplayBox(QStringLiteral("data"), pv().datalocation, this);
    pick_ = new QPushButton(QStringLiteral("..."), this);
    pick_->setObjectName(QStringLiteral("pick"));
    connect(pick_, &QPushButton::clicked, this, &BackupScreen::pickFolder);
    action_ = new QPushButton(caption, this);
    action_->setObjectName(QStringLiteral("action"));
    close_ = new CloseButton(this);

    auto* boxes = new QGridLayout;
    addLabelledRow(boxes, 0, {.caption = folderLabel, .box = folder_});
    // The button takes column 2 beside the folder box, which is why the data box below asks for
    // two columns.
    boxes->addWidget(pick_, 0, 2);
    addLabelledRow(boxes, 1,
                   {.caption = QStringLiteral("Project Ref."), .box = project_, .boxAlignment = Qt::AlignLeft});
    addLabelledRow(boxes, 2, {.caption = QStringLiteral("Path To Data"), .box = data_, .boxColumns = 2});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(message_);
    layout->addLayout(boxes);
    layout->addLayout(makeActionRow(action_, close_));
    action_->setFocus();
}

void BackupScreen::pickFolder()
{
    // The current text is handed to the picker, and its answer is stored unchecked; refuseFolder()
    // judges the folder when the back-up starts.
    folder_->setText(ui().pickFolder(QStringLiteral("Path To Export"), folder_->text()));
    // With a folder chosen the next step is the screen's action; the
    // cursor goes there rather than wherever the closed chooser left it.
    if (!chosenFolder().isEmpty())
        action_->setFocus();
}

void BackupScreen::showMessage(const QString& text) { message_->setText(text); }

// A box holding only blanks counts as no folder, both for the focus in pickFolder() and for the
// refusal in refuseFolder().
QString BackupScreen::chosenFolder() const { return folder_->text().trimmed(); }
// Leading blanks are kept, as the archive's file name is built from this text: " 12 " becomes "
// 12" and names " 12(Velmora).ZIP".
QString BackupScreen::number() const { return trimRight(project_->text()); }
// BACKUP uses this text for the check against the chosen folder; the copying itself reads
// pv().datalocation.
QString BackupScreen::shownDataFolder() const { return data_->text().trimmed(); }

}  // namespace velmora
