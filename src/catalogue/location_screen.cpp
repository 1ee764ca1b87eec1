/*
 * Builds a settings screen from a LocationScreenKind, which names the program variables to show
 * through pointers to members. Picking and clearing change just the text in the boxes; save()
 * copies that text to the variables and then has the INI file written. Leaving without saving
 * therefore needs nothing undone. Optional widgets stay nullptr when the kind does not ask for
 * them, and build() tests for that.
 */
#include "location_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "error_report.h"
#include "file_helpers.h"
#include "get_datalocation.h"
#include "location_picking.h"
#include "paths.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

TextBox* settingBox(const QString& name, const QString& text, int width, QWidget* parent)
{
    TextBox* box = makeDisplayBox(name, text, parent);
    box->setMinimumWidth(width);
    return box;
}

QPushButton* plainButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The base class reads the name and caption before kind_ is initialised, so kind is still whole at
// that point; afterwards only kind_ may be used. The kind's location must be set, for it is used
// without a test.
LocationScreen::LocationScreen(LocationScreenKind kind, QWidget* parent)
    : Screen(kind.name, kind.caption, parent), kind_(std::move(kind))
{
    auto* heading = makeHeading(kind_.caption, QStringLiteral("heading"), HeadingSize::Heading, this);
    message_ = makeMessageLine(this);
    location_ = settingBox(QStringLiteral("location"), pv().*kind_.location, kind_.boxWidth, this);
    if (kind_.fileName)
        fileName_ = settingBox(QStringLiteral("fileName"), pv().*kind_.fileName, kind_.boxWidth, this);
    choose_ = plainButton(QStringLiteral("..."), QStringLiteral("choose"), this);
    connect(choose_, &QPushButton::clicked, this, &LocationScreen::choose);
    if (kind_.clearable) {
        clear_ = plainButton(QStringLiteral("Clear"), QStringLiteral("clear"), this);
        connect(clear_, &QPushButton::clicked, location_, &TextBox::clear);
    }
    save_ = makeButton(QStringLiteral("Save"), u'S', this);
    save_->setObjectName(QStringLiteral("save"));
    connect(save_, &QPushButton::clicked, this, &LocationScreen::save);
    close_ = new CloseButton(this);
    // Places the widgets made above, so it has to come after them.
    build(heading);
    save_->setFocus();
}

void LocationScreen::build(QWidget* heading)
{
    auto* boxes = new QGridLayout;
    addLabelledRow(boxes, 0, {.caption = kind_.locationLabel, .box = location_});
    boxes->addWidget(choose_, 0, 2);
    if (clear_)
        boxes->addWidget(clear_, 0, 3);
    if (fileName_)
        addLabelledRow(boxes, 1, {.caption = kind_.fileNameLabel, .box = fileName_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(message_);
    layout->addLayout(boxes);
    for (const QString& text : kind_.explanations) {
        auto* explanation = new QLabel(text, this);
        explanation->setWordWrap(true);
        layout->addWidget(explanation);
    }
    layout->addLayout(makeActionRow(save_, close_));
}

void LocationScreen::choose()
{
    if (kind_.choice == LocationChoice::ProgramFile)
        chooseProgramFile();
    else
        chooseFolder();
    // Runs after either kind of pick, a cancelled one included.
    returnToDataFolder();
}

void LocationScreen::chooseProgramFile()
{
    const QString chosen =
        ui().chooseFile(kind_.chooserCaption, pickerStartFolder(location_->text()), kind_.fileTypes, kind_.acceptLabel);
    if (chosen.isEmpty())
        return;
    const QString folder = MYFULLPATH(chosen);
    location_->setText(folder);
    // The folder text must be the beginning of chosen, separator included: with "C:/Tools/" as the
    // folder, mid(9) of "C:/Tools/zip.exe" leaves "zip.exe". A ProgramFile kind must set fileName
    // too, since the box exists only then.
    fileName_->setText(chosen.mid(folder.size()));
}

void LocationScreen::chooseFolder()
{
    const QString picked = ui().pickFolder(kind_.chooserCaption, pickerStartFolder(location_->text()));
    if (!picked.isEmpty())
        location_->setText(withTrailingSeparator(picked));
}

void LocationScreen::save()
{
    // The variables are set first, so the new values are in place when the INI writer runs.
    pv().*kind_.location = location_->text();
    if (fileName_)
        pv().*kind_.fileName = fileName_->text();
    FILEERR([] { writeIniFile(); });
    accept();
}

}  // namespace velmora
