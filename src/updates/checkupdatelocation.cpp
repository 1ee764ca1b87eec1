#include "checkupdatelocation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "error_report.h"
#include "get_datalocation.h"
#include "location_picking.h"
#include "paths.h"
#include "program_variables.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString title = QStringLiteral("Location to Check for System Updates");

QPushButton* plainButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

CHECKUPDATELOCATION::CHECKUPDATELOCATION(QWidget* parent) : Screen(QStringLiteral("CHECKUPDATELOCATION"), title, parent)
{
    auto* heading = makeHeading(title, QStringLiteral("heading"), HeadingSize::Heading, this);
    message_ = makeMessageLine(this);
    location_ = makeDisplayBox(QStringLiteral("location"), pv().updatelocation, this);
    location_->setMinimumWidth(360);
    choose_ = plainButton(QStringLiteral("..."), QStringLiteral("choose"), this);
    connect(choose_, &QPushButton::clicked, this, &CHECKUPDATELOCATION::chooseFolder);
    clear_ = plainButton(QStringLiteral("Clear"), QStringLiteral("clear"), this);
    connect(clear_, &QPushButton::clicked, location_, &TextBox::clear);
    save_ = makeButton(QStringLiteral("Save"), u'S', this);
    save_->setObjectName(QStringLiteral("save"));
    connect(save_, &QPushButton::clicked, this, &CHECKUPDATELOCATION::save);
    close_ = new CloseButton(this);

    auto* box = new QHBoxLayout;
    box->addWidget(new QLabel(title, this));
    box->addWidget(location_, 1);
    box->addWidget(choose_);
    box->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(message_);
    layout->addLayout(box);
    layout->addLayout(makeActionRow(save_, close_));
    save_->setFocus();
}

void CHECKUPDATELOCATION::chooseFolder()
{
    const QString picked = ui().pickFolder(title, pickerStartFolder(location_->text()));
    if (!picked.isEmpty())
        location_->setText(withTrailingSeparator(picked));
    returnToDataFolder();
}

void CHECKUPDATELOCATION::save()
{
    pv().updatelocation = location_->text();
    FILEERR([] { writeIniFile(); });
    accept();
}

void showCheckUpdateLocation(QWidget* parent)
{
    CHECKUPDATELOCATION screen(parent);
    screen.exec();
}

}  // namespace velmora
