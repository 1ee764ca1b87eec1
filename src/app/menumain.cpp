/*
 * Builds the main menu and keeps it open over the main window for as long as one register is in
 * use. showMainMenu runs the steps in order: confirm the register, activate, offer the renewals,
 * then wait in exec. The buttons that open a screen go through openOver, which calls activate
 * again once the screen has closed. The state shared with those screens is pv(), and activate
 * refreshes part of it from the register's own table. Accepting the menu hands control back to the
 * caller of showMainMenu, while rejecting it asks whether to end the program.
 */
#include "menumain.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets.h"
#include "error_report.h"
#include "menuproj.h"
#include "menuproj_rules.h"
#include "othutils.h"
#include "overview.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_tables.h"
#include "renewals_due.h"
#include "reports.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "ui.h"
#include "whohad.h"
#include "widgets_buttons.h"

namespace velmora {

namespace {

// The program's main window: the one window that is not a screen.
QWidget* programMainWindow()
{
    // The list holds dialogs and other top-level widgets as well, in no defined order. The first
    // QMainWindow wins, so the result is certain only while the program has just one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    // Null is a valid result here: setMainCaption then does nothing, and the Database Selection
    // Menu is opened without a parent.
    return nullptr;
}

QLabel* explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without wrapping, the longest sentence would set the least width of the whole menu.
    label->setWordWrap(true);
    return label;
}

}  // namespace

// With a parent, window() climbs to its top-level window, so a nested widget may be passed too.
// Without one the screen itself stays parentless, but its captions still reach the main window
// that was looked up. The version and project texts stay empty until activate fills them.
MENUMAIN::MENUMAIN(QWidget* parent)
    : Screen(QStringLiteral("MENUMAIN"), QStringLiteral("Main Menu"), parent),
      mainWindow_(parent ? parent->window() : programMainWindow())
{
    product_ = new QLabel(pv().systemname, this);
    product_->setObjectName(QStringLiteral("product"));
    QFont large = product_->font();
    large.setBold(true);
    // Three times the size the label would have had anyway: 9 points become 27.
    large.setPointSizeF(large.pointSizeF() * 3);
    product_->setFont(large);

    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("version"));
    project_ = new QLabel(this);
    project_->setObjectName(QStringLiteral("project"));

    messageLine_ = new QLineEdit(this);
    messageLine_->setObjectName(QStringLiteral("message"));
    messageLine_->setReadOnly(true);
    // Together with read-only this keeps the line out of the Tab order, so it serves for display
    // alone.
    messageLine_->setFocusPolicy(Qt::NoFocus);
    // The palette is copied and only its Text colour changed, so the background and the other
    // colours stay as they were.
    QPalette red = messageLine_->palette();
    red.setColor(QPalette::Text, Qt::red);
    messageLine_->setPalette(red);

    switch_ = new QPushButton(QStringLiteral("Switch to an Alternative Database"), this);
    switch_->setObjectName(QStringLiteral("switch"));
    // Stays hidden until activate has come to its end, which is where it is shown.
    switch_->hide();
    connect(switch_, &QPushButton::clicked, this, &MENUMAIN::switchRegister);
    vehicleRegister_ = new QPushButton(QStringLiteral("Main Vehicle Register"), this);
    vehicleRegister_->setObjectName(QStringLiteral("vehicleRegister"));
    connect(vehicleRegister_, &QPushButton::clicked, this, &MENUMAIN::openVehicleRegister);
    reports_ = new QPushButton(QStringLiteral("Reports"), this);
    reports_->setObjectName(QStringLiteral("reports"));
    connect(reports_, &QPushButton::clicked, this, &MENUMAIN::openReports);
    otherUtilities_ = new QPushButton(QStringLiteral("Other Utilities"), this);
    otherUtilities_->setObjectName(QStringLiteral("otherUtilities"));
    connect(otherUtilities_, &QPushButton::clicked, this, &MENUMAIN::openOtherUtilities);
    renewals_ = new QPushButton(QStringLiteral("Renewals Due"), this);
    renewals_->setObjectName(QStringLiteral("renewals"));
    connect(renewals_, &QPushButton::clicked, this, &MENUMAIN::openRenewals);
    overview_ = new QPushButton(QStringLiteral("Overview"), this);
    overview_->setObjectName(QStringLiteral("overview"));
    connect(overview_, &QPushButton::clicked, this, &MENUMAIN::openOverview);
    whoHad_ = new QPushButton(QStringLiteral("Who Had the Vehicle"), this);
    whoHad_->setObjectName(QStringLiteral("whoHad"));
    connect(whoHad_, &QPushButton::clicked, this, &MENUMAIN::openWhoHad);
    quit_ = new CloseButton(this);
    quit_->setObjectName(QStringLiteral("quit"));

    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(QStringLiteral("Version"), this), 0, 0);
    facts->addWidget(version_, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("Project"), this), 1, 0);
    facts->addWidget(project_, 1, 1);
    facts->setColumnStretch(1, 1);

    auto* buttons = new QGridLayout;
    // A button in column 0 and its explanation in column 1 belong together only by their row
    // number. A new pair needs a row of its own, and the quit row moves down to stay last.
    buttons->addWidget(switch_, 0, 0);
    buttons->addWidget(explanation(QStringLiteral("If you want to go back to the list of Databases, click on the "
                                                  "'Switch to an Alternative Database' button."),
                                   this),
                       0, 1);
    buttons->addWidget(vehicleRegister_, 1, 0);
    buttons->addWidget(explanation(QStringLiteral("If you are entering or reviewing Vehicle  details, or Incident "
                                                  "information. You can click on the 'Main Vehicle Register' button."),
                                   this),
                       1, 1);
    buttons->addWidget(reports_, 2, 0);
    buttons->addWidget(
        explanation(QStringLiteral("If you need to print a report, you can click on the 'Reports' button."), this), 2,
        1);
    buttons->addWidget(otherUtilities_, 3, 0);
    buttons->addWidget(explanation(QStringLiteral("If you need to make a back-up, or change any other details, click "
                                                  "on the 'Other Utilities' button."),
                                   this),
                       3, 1);
    buttons->addWidget(renewals_, 4, 0);
    buttons->addWidget(explanation(QStringLiteral("If you want to see what is overdue or falls due soon, click on the "
                                                  "'Renewals Due' button."),
                                   this),
                       4, 1);
    buttons->addWidget(overview_, 5, 0);
    buttons->addWidget(explanation(QStringLiteral("If you want to see the fleet by status, the renewals falling due "
                                                  "and the costs by month as charts, click on the 'Overview' button."),
                                   this),
                       5, 1);
    buttons->addWidget(whoHad_, 6, 0);
    buttons->addWidget(explanation(QStringLiteral("If you need to know which driver had a vehicle on a date, click on "
                                                  "the 'Who Had the Vehicle' button."),
                                   this),
                       6, 1);
    // The alignment keeps the button at its own size; without it the button could be stretched
    // across the column.
    buttons->addWidget(quit_, 7, 0, Qt::AlignLeft);
    buttons->addWidget(new QLabel(QStringLiteral("Quit System"), this), 7, 1);
    buttons->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product_, 0, Qt::AlignHCenter);
    layout->addLayout(facts);
    layout->addWidget(messageLine_);
    layout->addLayout(buttons);
    // The menu is not shown yet, so Qt remembers this choice and gives the button the focus when
    // the window becomes active.
    otherUtilities_->setFocus();
}

void MENUMAIN::setMainCaption(const QString& caption)
{
    // The QPointer turns null when the window is destroyed, so this one test covers both a window
    // never found and one already gone.
    if (mainWindow_)
        mainWindow_->setWindowTitle(caption);
}

void MENUMAIN::showMessage(const QString& text)
{
    // The steps block the event loop; the line is drawn at once.
    messageLine_->setText(text);
    messageLine_->repaint();
}

void MENUMAIN::confirmRegister()
{
    setMainCaption(pv().systemname);
    if (pv().project.isEmpty())
        showDatabaseSelectionMenu(mainWindow_);
    // The same test again, because the selection menu may have set the project in between. If it
    // is still empty, there is no register to show a menu for.
    if (pv().project.isEmpty())
        endProgram(0);
}

void MENUMAIN::activate()
{
    ProgramVariables& v = pv();
    // The screens opened from the menu close their own tables; the menu
    // itself keeps none open between activations.
    showMessage(QStringLiteral("Closing Tables ..."));
    // Project 12 with the title Fleet gives "Velmora Project:12 Name:Fleet".
    setMainCaption(QStringLiteral("Velmora Project:") + v.project + QStringLiteral(" Name:") + v.projtitle);
    // Taken at each activation, so a program left running past midnight moves to the new day when
    // the next screen closes.
    v.date = ui().today();

    showMessage(QStringLiteral("Opening Tables ..."));
    // The working folder belongs to the whole process: relative file names used after this, in the
    // opened screens too, start from the register's folder.
    FILEERR([&] { QDir::setCurrent(v.datalocation); });

    showMessage(QStringLiteral("Opening Tables VELPM"));
    {
        // The inner block ends the life of this handle before the message line is cleared and
        // before any screen can be opened.
        auto velpm = Table::open(registerLocation(v.datalocation), schema::table::VELPM, OpenMode::Shared);
        // Both settings come from the one open table. For the warning period the existence of the
        // code is asked first, because the number alone could not tell a stored 0 from a missing
        // entry: no entry gives 14, a stored 30 gives 30.
        v.inhibitdays = nonWorkingDaysInForce(*velpm);
        // The stored number is taken as it is, 0 included.
        v.warningperiod =
            hasSystemCode(*velpm, schema::setting::designator, schema::setting::warningPeriod)
                ? codeNumber(GETDESCBYREF(*velpm, schema::setting::designator, schema::setting::warningPeriod))
                : 14;
    }
    showMessage(QString());

    if (v.project.isEmpty())
        endProgram(0);
    version_->setText(v.version + u' ' + v.subver);
    project_->setText(v.project);
    switch_->show();
}

// Relies on the given function returning only when its screen has closed; otherwise the menu would
// refresh itself while the screen was still at work. If the function throws, activate is not
// reached.
void MENUMAIN::openOver(const std::function<void()>& screen)
{
    screen();
    activate();
}

// Ends the exec in showMainMenu. There is no call to activate, since this menu is about to be
// destroyed.
void MENUMAIN::switchRegister() { accept(); }

void MENUMAIN::openVehicleRegister()
{
    openOver([this] { showVehicleRegister(this); });
}

void MENUMAIN::openReports()
{
    openOver([this] { showReports(this); });
}

void MENUMAIN::openRenewals()
{
    openOver([this] { showRenewalsDue(this); });
}

void MENUMAIN::offerRenewals()
{
    // Does not go through openOver: showMainMenu has just activated the menu, so the table is read
    // again only when the call reports true.
    if (offerRenewalsDue(this))
        activate();
}

void MENUMAIN::openOtherUtilities()
{
    openOver([this] { showOtherUtilities(this); });
}

void MENUMAIN::openOverview()
{
    openOver([this] { showOverview(this); });
}

void MENUMAIN::openWhoHad()
{
    // The menu has no vehicle at hand, so the registration is passed empty.
    openOver([this] { showWhoHad(QString(), this); });
}

// The base method is not called, so any answer other than Yes leaves the menu open, after Esc as
// well.
void MENUMAIN::reject()
{
    if (ui().message(QStringLiteral("Quit System"), QStringLiteral("Exit Now"), Buttons::YesNo, Icon::Exclamation) ==
        Answer::Yes)
        endProgram(0);
}

void showMainMenu(QWidget* parent)
{
    MENUMAIN menu(parent);
    // The order matters: activate reads the table in the register's folder, so a register must be
    // settled first. The renewals come after it because activate sets today's date and the warning
    // period.
    menu.confirmRegister();
    menu.activate();
    menu.offerRenewals();
    menu.exec();
}

}  // namespace velmora
