/*
 * Builds the tabbed screen for the upkeep of a register and starts the utility behind each button.
 * The page makers pass their captions and work to addButton, which ties each click to the work
 * followed by applyRights. The user's rights are read from pv(), so they are applied when the
 * screen is shown and again after each utility. The last page is built from the list of
 * interchangeActions(), and its buttons are matched to that list by position.
 */
#include "othutils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "backup.h"
#include "chanproj.h"
#include "checkupdatelocation.h"
#include "drivers.h"
#include "editproj.h"
#include "maketabl.h"
#include "movedata.h"
#include "online_update.h"
#include "othutils_defaults.h"
#include "othutils_interchange.h"
#include "othutils_printer.h"
#include "program_places.h"
#include "program_variables.h"
#include "register_settings.h"
#include "restore.h"
#include "widgets_buttons.h"
#include "ziploc.h"

namespace velmora {

OTHUTILS::OTHUTILS(QWidget* parent) : Screen(QStringLiteral("OTHUTILS"), QStringLiteral("Other Utilities"), parent)
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    // The screen is as wide as its page captions, so each shows in full.
    pages_->setUsesScrollButtons(false);
    pages_->setElideMode(Qt::ElideNone);
    // applyRights knows the pages by position: page 0 is the one withheld from view-only users and
    // page 1 the one brought forward instead. A page put in front of these would shift both.
    pages_->addTab(makeSettingsPage(), accessCaption(QStringLiteral("Advanced Settings / Utilities"), u'A'));
    pages_->addTab(makeBackupPage(), accessCaption(QStringLiteral("Import / Export Back-Up & Restore"), u'I'));
    pages_->addTab(makeUpdatesPage(), accessCaption(QStringLiteral("System Updates"), QChar()));
    pages_->addTab(makeInterchangePage(), accessCaption(QStringLiteral("Import and Export"), u'm'));
    close_ = new CloseButton(this);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(bottom);
}

QPushButton* OTHUTILS::addButton(QVBoxLayout* column, const QString& caption, QChar key, std::function<void()> work)
{
    // The buttons belong to the page, found through the layout. The layout must therefore have
    // been created on its page before it is handed in, as the page makers do.
    QWidget* owner = column->parentWidget();
    QPushButton* button =
        key.isNull() ? new QPushButton(accessCaption(caption, key), owner) : makeButton(caption, key, owner);
    // The work is moved into the connection, which keeps it until the button or the screen is
    // destroyed. Rights are applied afterwards because the work may have changed pv(), as the
    // reload in changeProjectDetails can. If the work throws, that step is skipped.
    connect(button, &QPushButton::clicked, this, [this, work = std::move(work)] {
        work();
        applyRights();
    });
    column->addWidget(button);
    return button;
}

QWidget* OTHUTILS::makeSettingsPage()
{
    auto* page = new QWidget(this);
    auto* buttons = new QVBoxLayout(page);
    selectPrinter_ = addButton(buttons, QStringLiteral("Select Printer"), u'P', [] { selectPrinter(); });
    changeNumber_ =
        addButton(buttons, QStringLiteral("Change Database No."), u'C', [this] { showChangeNumberScreen(this); });
    // False stands for the `automatic` argument: here the user starts the run.
    pack_ = addButton(buttons, QStringLiteral("Pack and Reindex"), u'x', [] { showMakeTables(false); });
    move_ = addButton(buttons, QStringLiteral("Move Database"), u'v', [this] { showMoveDatabase(this); });
    changeDetails_ =
        addButton(buttons, QStringLiteral("Change Project Details"), QChar(), [this] { changeProjectDetails(); });
    drivers_ = addButton(buttons, QStringLiteral("Drivers"), u'D', [this] { showDrivers(this); });
    buttons->addStretch();
    return page;
}

QWidget* OTHUTILS::makeBackupPage()
{
    auto* page = new QWidget(this);
    auto* buttons = new QVBoxLayout(page);
    saveDefaults_ = addButton(buttons, QStringLiteral("Save Settings as Defaults for New Projects"), u'S',
                              [] { saveSettingsAsDefaults(); });
    // Both handlers below take their own copy of this title, since the local is gone by the time a
    // button is clicked.
    const QString zipMissingTitle = QStringLiteral("Can't back-up Without DEZAR");
    restore_ = addButton(buttons, QStringLiteral("Restore Data"), u'R', [this, zipMissingTitle] {
        // Asked at each click, not when the page is built, so the answer is the one that holds at
        // that moment.
        if (zipProgramReady(zipMissingTitle, this))
            showRestore(this);
    });
    backup_ = addButton(buttons, QStringLiteral("Back-Up Data"), u'B', [this, zipMissingTitle] {
        if (zipProgramReady(zipMissingTitle, this))
            showBackup(this);
    });
    zipLocation_ = addButton(buttons, QStringLiteral("Location of Zip program"), u'Z', [this] {
        takeProgramFolderZip();
        showZipLocation(this);
    });
    buttons->addStretch();
    return page;
}

QWidget* OTHUTILS::makeUpdatesPage()
{
    auto* page = new QWidget(this);
    auto* buttons = new QVBoxLayout(page);
    updateLocation_ = addButton(buttons, QStringLiteral("Location to Check for Updates (locally)"), u'U',
                                [this] { showCheckUpdateLocation(this); });
    onlineUpdate_ =
        addButton(buttons, QStringLiteral("Check On-line for Updates"), QChar(), [this] { showOnlineUpdate(this); });
    // Comes after both buttons have been made, because it disables them and puts the note above
    // them at position 0. applyRights does not touch these two, so they stay disabled.
    if (isInstalledProgram()) {
        auto* note = new QLabel(QStringLiteral("Velmora is installed on this computer as a program of its own: its "
                                               "updates come from the system's package manager, so it does not "
                                               "look for updates itself."),
                                page);
        note->setObjectName(QStringLiteral("packageUpdates"));
        note->setWordWrap(true);
        buttons->insertWidget(0, note);
        updateLocation_->setEnabled(false);
        onlineUpdate_->setEnabled(false);
    }
    buttons->addStretch();
    return page;
}

QWidget* OTHUTILS::makeInterchangePage()
{
    auto* page = new QWidget(this);
    auto* buttons = new QVBoxLayout(page);
    // The handler keeps a reference to the action, not a copy. This holds because the list is
    // static and constant; a list built for each call would leave the reference dangling.
    for (const UtilityAction& action : interchangeActions())
        interchange_.append(addButton(buttons, action.caption, action.key, [this, &action] { action.run(this); }));
    buttons->addStretch();
    return page;
}

void OTHUTILS::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    applyRights();
}

// Only the letter U limits anything. With other rights the method returns without enabling what an
// earlier call disabled.
void OTHUTILS::applyRights()
{
    if (pv().userid != QLatin1String("U"))
        return;
    pages_->setTabEnabled(0, false);
    // A user on page 0 is taken to page 1; one on page 2 stays there.
    if (pages_->currentIndex() == 0)
        pages_->setCurrentIndex(1);
    // Button i belongs to action i, as both follow the order of the list. Button 0, "Export
    // Vehicles", stays enabled, while button 4, "Import Vehicles", is disabled because its action
    // writes.
    for (qsizetype i = 0; i < interchange_.size(); ++i)
        interchange_[i]->setEnabled(!interchangeActions()[i].writes);
}

void OTHUTILS::changeProjectDetails()
{
    showEditDatabaseDetails(this);
    // The edit screen gives no result to test, so the reload follows each time it closes.
    RELOAD_PROJECT();
}

void showOtherUtilities(QWidget* parent)
{
    OTHUTILS screen(parent);
    // Returns only when the screen has closed, which the main menu counts on before it activates
    // itself again.
    screen.exec();
}

}  // namespace velmora
