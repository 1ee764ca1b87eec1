#include "ziploc.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "error_report.h"
#include "file_helpers.h"
#include "get_datalocation.h"
#include "location_picking.h"
#include "program_variables.h"
#include "table_files.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString zipProgramName = QStringLiteral("DEZAR.EXE");

TextBox* displayBox(const QString& name, const QString& text, QWidget* parent)
{
    TextBox* box = makeDisplayBox(name, text, parent);
    box->setMinimumWidth(320);
    return box;
}

QLabel* explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ZIPLOC::ZIPLOC(QWidget* parent)
    : Screen(QStringLiteral("ZIPLOC"), QStringLiteral("Location of DEZAR Program"), parent)
{
    const QString crlf = pv().crlf;
    auto* heading =
        makeHeading(QStringLiteral("Location of DEZAR Program"), QStringLiteral("heading"), HeadingSize::Heading, this);
    message_ = makeMessageLine(this);
    location_ = displayBox(QStringLiteral("location"), pv().zippath, this);
    fileName_ = displayBox(QStringLiteral("fileName"), pv().zipexe, this);
    choose_ = new QPushButton(QStringLiteral("..."), this);
    choose_->setObjectName(QStringLiteral("choose"));
    connect(choose_, &QPushButton::clicked, this, &ZIPLOC::chooseProgram);
    save_ = makeButton(QStringLiteral("Save"), u'S', this);
    connect(save_, &QPushButton::clicked, this, &ZIPLOC::save);
    close_ = new CloseButton(this);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Location of Executable"), this), 0, 0);
    boxes->addWidget(location_, 0, 1);
    boxes->addWidget(choose_, 0, 2);
    boxes->addWidget(new QLabel(QStringLiteral("File Name"), this), 1, 0);
    boxes->addWidget(fileName_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(message_);
    layout->addLayout(boxes);
    layout->addWidget(explanation(
        QStringLiteral("Velmora Needs to know where the DEZAR program is located before documents CAN BE ISSUED "
                       "ELECTRONICALLY."),
        this));
    layout->addWidget(explanation(
        QStringLiteral("The program must be compatible with DEZAR version 2.31 calling conventions") + crlf +
            QStringLiteral("IF NOT AVAILABLE - TRY USING A BATCH FILE TO 'CONVERT'. IF AN ALTERNATIVE PROGRAM IS USED "
                           "CARE SHOULD BE TAKEN TO SELECT ONE THAT CAN:"),
        this));
    layout->addWidget(explanation(QStringLiteral("1) Store long filenames.") + crlf + QStringLiteral("and") + crlf +
                                      QStringLiteral("2) Allow use of a specified file list."),
                                  this));
    layout->addLayout(makeActionRow(save_, close_));
    save_->setFocus();
}

void ZIPLOC::chooseProgram()
{
    const QString chosen = ui().chooseFile(QStringLiteral("Directory"), pickerStartFolder(location_->text()),
                                           QStringLiteral("EXE or BAT (*.EXE *.exe *.BAT *.bat)"),
                                           QStringLiteral("Select"));
    if (!chosen.isEmpty()) {
        const QString folder = MYFULLPATH(chosen);
        location_->setText(folder);
        fileName_->setText(chosen.mid(folder.size()));
    }
    returnToDataFolder();
}

void ZIPLOC::save()
{
    pv().zippath = location_->text();
    pv().zipexe = fileName_->text();
    FILEERR([] { writeIniFile(); });
    accept();
}

void showZipLocation(QWidget* parent)
{
    ZIPLOC screen(parent);
    screen.exec();
}

bool zipProgramExists()
{
    const QString program = pv().zippath + pv().zipexe;
    return !program.isEmpty() && QFileInfo(program).isFile();
}

void takeProgramFolderZip()
{
    if (zipProgramExists())
        return;
    const QString found = findFileIgnoringCase(pv().whereami + zipProgramName);
    if (!QFileInfo(found).isFile())
        return;
    pv().zippath = pv().whereami;
    pv().zipexe = QFileInfo(found).fileName();
}

bool zipProgramReady(const QString& missingTitle, QWidget* parent)
{
    takeProgramFolderZip();
    if (!zipProgramExists()) {
        ui().message(QStringLiteral("Velmora Needs to know the location of the DEZAR program"), missingTitle,
                     Buttons::Ok, Icon::Exclamation);
        showZipLocation(parent);
    }
    return zipProgramExists();
}

}  // namespace velmora
