/*
 * Runs the dialog that adds registers to the catalogue in one of three ways, chosen by radio
 * button: append a row for one new folder, go back for entry by hand, or scan a folder for
 * registers. A toggled button looks up the option's texts and switches the boxes to match, and the
 * action button dispatches on the same option. A way that succeeds stores its number in
 * pv().option and accepts the dialog; a refusal shows a message and leaves it open for another
 * try. The opener reads pv().option after exec(), so it has to be set before the dialog closes.
 */
#include "newproj.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogue.h"
#include "error_report.h"
#include "file_helpers.h"
#include "newproj_scan.h"
#include "program_variables.h"
#include "register_location.h"
#include "table_bookmark.h"
#include "text_helpers.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

// The texts and switches of one option. optionChosen() copies them onto the controls, so a change
// to an option's wording or boxes is made in the table below and nowhere else in this class.
struct OptionLook {
    QString caption;
    QString explanation;
    QString action;
    QChar actionKey;
    bool entryBoxes;  // abbreviation and description
    bool path;  // Data Path box and its "..." button
};

// Takes 1 to 3 and does not check it, since the number less one is the array index. The table is
// built at the first call, so pv().crlf must hold its value by then; a later change of it would
// not reach these texts.
const OptionLook& lookOf(int option)
{
    const QString crlf = pv().crlf;
    static const OptionLook looks[3] = {
        {QStringLiteral("1. Specify Details Below (normally for Completely New Databases)"),
         QStringLiteral("Use this option to create new databases in new folders based on THE CURRENT BASE FOLDER AND "
                        "THE DATABASE NUMBER - WHICH YOU CAN ENTER BELOW.") +
             crlf +
             QStringLiteral("If you are TRYING TO ACCESS AN EXISTING DATABASE FROM THIS WORKSTATION SELECT OPTION 2."),
         QStringLiteral("Ok Create Me a New Database"), u'O', true, false},
        {QStringLiteral("2. Specify Details On Database List (normally for Existing Databases)"),
         QStringLiteral(
             "Use this option to gain access to existing databases from this WORKSTATION - YOU WILL BE TAKEN "
             "BACK TO THE LIST OF DATABASES AND WILL HAVE TO COMPLETE THE PATH AND DESCRIPTION MANUALLY."),
         QStringLiteral("Take Me Back and Let Me Look for The Database"), u'T', false, false},
        {QStringLiteral("3. Add All Databases below specified Data Path"),
         QStringLiteral("Use this option to get Velmora to look for, and add, any databases") + crlf +
             QStringLiteral("THAT ARE BELOW THE DATA PATH YOU SPECIFY.") + crlf +
             QStringLiteral("THIS OPTION IS USEFUL IF YOU HAVE LOST YOUR LIST OF DATABASES, OR WISH TO BRING IT UP TO "
                            "DATE."),
         QStringLiteral("Start looking for databases"), u'S', false, true},
    };
    return looks[option - 1];
}

void say(const QString& text, const QString& title) { ui().message(text, title, Buttons::Ok, Icon::Exclamation); }

}  // namespace

// Joins without adding a separator, so base must already end in one: "/data/" and "CARS" give
// "/data/CARS/". An abbreviation that trims to nothing gives base itself, which addNewFolderRow()
// recognises as no abbreviation entered.
QString NEWPROJ::folderFor(const QString& base, const QString& abbreviation)
{
    const QString cleaned = trimRight(DOS_FILE(abbreviation));
    return cleaned.isEmpty() ? base : base + cleaned + u'/';
}

NEWPROJ::NEWPROJ(Table& catalogue, QWidget* parent)
    : Screen(QStringLiteral("NEWPROJ"), QStringLiteral("New Database"), parent), catalogue_(catalogue)
{
    auto* heading = new QLabel(QStringLiteral("Add New Database"), this);
    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("messageLine"));

    auto* optionBox = new QGroupBox(this);
    auto* optionLayout = new QVBoxLayout(optionBox);
    auto* group = new QButtonGroup(this);
    for (int option = 1; option <= 3; ++option) {
        auto* button = new QRadioButton(lookOf(option).caption, optionBox);
        options_[option - 1] = button;
        group->addButton(button, option);
        optionLayout->addWidget(button);
    }
    // Checked before the signal is connected: optionChosen() writes to the explanation, the boxes
    // and the action button, and none of them exists yet at this point.
    options_[0]->setChecked(true);
    // A change of option toggles two buttons, the old one off and the new one on. Acting on the
    // second alone updates the screen once, when chosenOption() already finds the new button.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            optionChosen();
    });

    explanation_ = new QLabel(this);
    explanation_->setObjectName(QStringLiteral("explanation"));
    explanation_->setWordWrap(true);
    explanation_->setMinimumWidth(480);

    abbreviation_ = new TextBox(this);
    abbreviation_->setObjectName(QStringLiteral("abbreviation"));
    abbreviation_->setMaxChars(10);
    abbreviation_->setUpperCase(true);
    // Lets eventFilter() see the focus leave the box, which is when the description and the path
    // are filled in from it.
    abbreviation_->installEventFilter(this);
    description_ = new TextBox(this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setMaxChars(kCatalogueDescWidth);
    description_->setUpperCase(true);
    description_->setText(kPlaceholderDescription);
    // Folder names keep their letter case: on this system it tells folders apart.
    path_ = new TextBox(this);
    path_->setObjectName(QStringLiteral("path"));
    path_->setMaxLength(kCataloguePathWidth);
    // The path starts as the bare base folder. For option 1 that value means no abbreviation has
    // been given yet.
    path_->setText(pv().base_path);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    action_ = new QPushButton(this);
    action_->setObjectName(QStringLiteral("action"));
    auto* close = new CloseButton(this);

    // Turns a member function into a click handler that runs inside runReported(). The inner
    // lambda copies step because it is called long after this constructor has returned.
    const auto reported = [this](void (NEWPROJ::*step)()) {
        return [this, step] { runReported(QStringLiteral("NEWPROJ"), [&] { (this->*step)(); }); };
    };
    connect(browse_, &QPushButton::clicked, this, reported(&NEWPROJ::browseForFolder));
    connect(action_, &QPushButton::clicked, this, reported(&NEWPROJ::act));

    auto* boxes = new QGridLayout;
    addLabelledRow(
        boxes, 0,
        {.caption = QStringLiteral("Database Number or Abbreviation"), .box = abbreviation_, .boxColumns = 2});
    addLabelledRow(boxes, 1,
                   {.caption = QStringLiteral("Database Title or Description"), .box = description_, .boxColumns = 2});
    addLabelledRow(boxes, 2, {.caption = QStringLiteral("Data Path"), .box = path_});
    boxes->addWidget(browse_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(action_);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(messageLine_);
    layout->addWidget(optionBox);
    layout->addWidget(explanation_);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // The first option was checked before the connection was made, so its texts and enabled boxes
    // are set here by hand.
    optionChosen();
    abbreviation_->setFocus();
}

int NEWPROJ::chosenOption() const
{
    for (int option = 1; option <= 3; ++option) {
        if (options_[option - 1]->isChecked())
            return option;
    }
    // The exclusive button group keeps one button checked; this answer still gives lookOf() a
    // valid index should none be.
    return 1;
}

void NEWPROJ::optionChosen()
{
    const OptionLook& look = lookOf(chosenOption());
    explanation_->setText(look.explanation);
    action_->setText(accessCaption(look.action, look.actionKey));
    abbreviation_->setEnabled(look.entryBoxes);
    description_->setEnabled(look.entryBoxes);
    // Under option 1 the box is disabled but still shows the folder worked out from the
    // abbreviation, so the user sees where the register will go.
    path_->setEnabled(look.path);
    browse_->setVisible(look.path);
}

// Acts on the focus change and then passes the event on, so the box still does its own handling of
// losing the focus.
bool NEWPROJ::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == abbreviation_ && event->type() == QEvent::FocusOut)
        leaveAbbreviation();
    return Screen::eventFilter(watched, event);
}

// The description follows the abbreviation just while it holds the placeholder, whereas the path
// is worked out anew each time. With base "/data/", leaving the box with "CAR1" sets the
// description to CAR1 and the path to "/data/CAR1/"; changing it to "CAR2" then alters the path
// and keeps the description.
void NEWPROJ::leaveAbbreviation()
{
    const QString typed = abbreviation_->text();
    if (description_->text() == kPlaceholderDescription)
        description_->setText(typed);
    path_->setText(folderFor(pv().base_path, typed));
}

void NEWPROJ::browseForFolder()
{
    const QString typed = path_->text();
    // The typed path serves as the picker's starting place when its volume exists; otherwise the
    // picker starts with no folder given. An empty answer from the picker leaves the box as it
    // was.
    const bool driveExists = !typed.trimmed().isEmpty() && QFileInfo::exists(MYVOLNAME(typed));
    const QString folder = ui().pickFolder(QStringLiteral("Data Path"), driveExists ? typed : QString());
    if (!folder.isEmpty())
        path_->setText(folder);
}

void NEWPROJ::act()
{
    switch (chosenOption()) {
    case 1:
        addNewFolderRow();
        break;
    case 2:
        // No row is added here. PICKDATA::addDatabase() reads the 2, makes a placeholder row
        // current and opens it for editing.
        pv().option = 2;
        accept();
        break;
    default:
        scanFolder();
        break;
    }
}

// The checks run from the cheapest to those that search the catalogue, and the row is appended
// after the last of them, so a refusal leaves no half-made entry. A missing folder is created
// later, by PICKDATA::selectDatabase().
void NEWPROJ::addNewFolderRow()
{
    // A press by access key leaves the cursor in the box: the box is left all the same.
    if (focusWidget() == abbreviation_)
        leaveAbbreviation();
    const QString description = description_->text();
    const QString path = path_->text();
    if (path == pv().base_path) {
        say(QStringLiteral("You Must Specify a Unique Database Abbreviation"), QStringLiteral("Error"));
        return;
    }
    const RegisterLocation location = parseRegisterLocation(path);
    if (!location.isFolder()) {
        say(locationRefusal(location), QStringLiteral("Problem"));
        return;
    }
    bool described = false;
    {
        // The seek moves the catalogue's current record. The inner block ends the bookmark's life
        // right after it, before the checks below use the catalogue again.
        const TableBookmark kept(catalogue_);
        described = catalogue_.seek(description.left(kCatalogueDescWidth));
    }
    if (described) {
        say(QStringLiteral("A Database with this Description Already Exists"), QStringLiteral("Error"));
        return;
    }
    // Looks by folder, not by description, so a folder already listed under another title is
    // refused as well.
    if (catalogueListsFolder(catalogue_, path)) {
        say(QStringLiteral("An Entry For This Database Already Exists"), QStringLiteral("Error"));
        return;
    }
    appendCatalogueRow(catalogue_, description, path);
    pv().option = 1;
    accept();
}

void NEWPROJ::scanFolder()
{
    showMessage(QStringLiteral("Checking Base Data Path..."));
    QString folder = path_->text();
    // Tested before the separator is added below, so that a server's address is never given a
    // trailing slash.
    if (parseRegisterLocation(folder).server) {
        say(QStringLiteral("Looking for Databases applies to folders only.") + pv().crlf +
                QStringLiteral("A Database on a server is added to the list by its Data Path: choose option 2."),
            QStringLiteral("Problem"));
        return;
    }
    // scanForRegisters() puts entry names straight behind the folder: without the separator
    // "/data" and "CARS" would become "/dataCARS/". A blank path is left alone, as a lone "/"
    // would name the root of the file system.
    if (!folder.trimmed().isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) {
        folder += u'/';
        path_->setText(folder);
    }
    const RegisterLocation location = parseRegisterLocation(folder);
    if (location.isInvalid()) {
        say(locationRefusal(location), QStringLiteral("Problem"));
        return;
    }
    // The scan appends the rows itself as it goes; what follows chooses the message and whether
    // the dialog closes.
    const RegisterScan scan =
        scanForRegisters(catalogue_, location.folder, [this](const QString& text) { showMessage(text); });
    // Both failures return with the dialog open so that another path can be tried. A completed
    // scan goes on to the summary even when it added nothing.
    switch (scan.outcome) {
    case RegisterScan::Outcome::InvalidFolder:
        say(QStringLiteral("Sorry the path you have specified is NOT valid"), QStringLiteral("Problem"));
        return;
    case RegisterScan::Outcome::NoEntries:
        say(QStringLiteral("Sorry - No Database Folders Found in specified location"), QStringLiteral("No Data"));
        return;
    case RegisterScan::Outcome::Scanned:
        break;
    }
    say(registerScanSummary(scan), QStringLiteral("Done"));
    pv().option = 3;
    accept();
}

void NEWPROJ::showMessage(const QString& text)
{
    messageLine_->setText(text);
    // The scan runs within the click handler, so ordinary repaints wait until it is over. Drawing
    // at once is what makes the progress texts visible while it works.
    messageLine_->repaint();
}

void NEWPROJ::reject()
{
    pv().datalocation.clear();
    // Without this a 2 left from an earlier visit would send PICKDATA::addDatabase() into editing
    // a placeholder row after the user had closed the screen.
    pv().option = 0;
    Screen::reject();
}

}  // namespace velmora
