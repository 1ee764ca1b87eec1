/*
 * Checks the open register's structure version against the program's and, when they differ, shows
 * a modal screen about it. The constructor picks the path: a newer register switches the user to
 * view-only rights and offers Done, any other offers the update. The update runs inside the
 * button's click handler and reports back through message() and addText(), and its outcome decides
 * which button is offered next.
 */
#include "structur.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "error_report.h"
#include "program_end.h"
#include "program_variables.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_edit_box.h"

namespace velmora {

namespace {

const QString kProcedure = QStringLiteral("STRUCTUR");

// The text area shows every kind of line end as a line break.
QString shownLines(QString text)
{
    // Pairs go first: "a\r\nb" becomes "a\nb", while replacing '\r' first would give two breaks.
    // Lone '\r' does occur, as the upgrade ends a progress line with it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

STRUCTUR::STRUCTUR(const QString& storedVersion, QWidget* parent)
    : Screen(QStringLiteral("STRUCTUR"), QStringLiteral("Updating Database Structure"), parent)
{
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("folder"));
    QPalette blue = folder_->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    folder_->setPalette(blue);
    area_ = new EditBox(this);
    area_->setObjectName(QStringLiteral("text"));
    area_->setReadOnly(true);
    area_->setMinimumSize(460, 140);
    update_ = makeButton(QStringLiteral("Update Structure Now"), u'U', this);
    done_ = makeButton(QStringLiteral("Done"), u'D', this);
    exit_ = makeButton(QStringLiteral("Exit System"), u'E', this);
    connect(update_, &QPushButton::clicked, this, &STRUCTUR::updateNow);
    connect(done_, &QPushButton::clicked, this, &STRUCTUR::accept);
    connect(exit_, &QPushButton::clicked, this, [] { endProgram(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update_);
    buttons->addWidget(done_);
    buttons->addStretch();
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(folder_);
    layout->addWidget(area_);
    layout->addLayout(buttons);

    const QString crlf = pv().crlf;
    message_->setText(QStringLiteral("System Version: ") + programStructureVersion() +
                      QStringLiteral("  Database Version:") + storedVersion);
    folder_->setText(pv().datalocation);
    // UPDATE_STRU opens this screen only when the versions differ, so a register that is not newer
    // is taken as one to update.
    if (registerIsNewer(storedVersion)) {
        addText(QStringLiteral("This copy of the system is out-of-date.") + crlf +
                QStringLiteral("Contact support to get it updated ASAP. ") + crlf +
                QStringLiteral("Your User Rights Have been set to View Only.") + crlf);
        // The rights change as soon as the screen is built, before the user presses anything.
        pv().userid = QStringLiteral("U");
        offer(done_);
    } else {
        addText(QStringLiteral("Database Structure Not up-to-date, Update It Now") + crlf);
        offer(update_);
    }
}

// QDialog calls this for Esc and when the window is closed; with an empty body the screen stays
// open.
void STRUCTUR::reject()
{
    // Only "Done" and "Exit System" leave this screen.
}

void STRUCTUR::offer(QPushButton* button)
{
    // The button must be one of these two, or both end up hidden. It is shown and enabled before
    // setFocus, since a disabled widget cannot take the focus.
    for (QPushButton* b : {update_, done_}) {
        b->setVisible(b == button);
        b->setEnabled(b == button);
    }
    button->setDefault(true);
    button->setFocus();
}

void STRUCTUR::updateNow()
{
    // Both stay disabled during the run, so a second click cannot start another one; offer()
    // enables one again at the end.
    done_->setEnabled(false);
    update_->setEnabled(false);
    const bool completed = runReported(kProcedure, [&] {
        // The screen passes itself as the progress receiver, which its private base allows only
        // from inside the class.
        switch (upgradeStructure(pv().datalocation, *this)) {
        case StructureUpgradeResult::Completed:
            return;
        case StructureUpgradeResult::Locked:
            ui().message(QStringLiteral("Unable to Lock System"), QStringLiteral("Error"), Buttons::Ok, Icon::None);
            // There is no break because endProgram is relied on not to return; otherwise control
            // would run on into the InUse message.
            endProgram(0);
        case StructureUpgradeResult::InUse:
            ui().message(QStringLiteral("Cannot Update - the Project is in use by another User"),
                         QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
            endProgram(0);
        }
    });
    // After a reported error the update is offered again, so the user can retry or exit.
    offer(completed ? done_ : update_);
}

void STRUCTUR::message(const QString& text)
{
    message_->setText(text);
    // The upgrade keeps the event loop busy, so without an immediate repaint the text would show
    // only after the run.
    message_->repaint();
}

void STRUCTUR::addText(const QString& text)
{
    text_ += text;
    // The whole text is converted again each time, so a "\r\n" split over two calls still shows as
    // one break.
    area_->setPlainText(shownLines(text_));
    area_->repaint();
}

void UPDATE_STRU()
{
    runReported(QStringLiteral("UPDATE_STRU"), [] {
        // The table opened for this reading is closed again before the screen appears, as the
        // upgrade needs VELPM for exclusive use.
        const QString stored = storedStructureVersion(pv().datalocation);
        if (!structureDiffers(stored))
            return;
        STRUCTUR screen(stored);
        screen.exec();
    });
}

}  // namespace velmora
