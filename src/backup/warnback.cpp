/*
 * Builds the back-up reminder's text and window and, when Ok is pressed with the box ticked,
 * switches the reminder off. The function that installBackupReminder registers runs the window
 * modally, so the table the window refers to must stay open until that call returns. Closing the
 * window without Ok changes no setting here.
 */
#include "warnback.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "program_variables.h"
#include "register_settings.h"
#include "schema.h"
#include "system_codes.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_edit_box.h"

namespace velmora {

// With lastBackup "01/02/2024" the first sentence ends "backed up since 01/02/2024."; with an
// empty one it ends "backed up."
QString WARNBACK::reminderText(const QString& lastBackup)
{
    const QString crlf = pv().crlf;
    QString text = QStringLiteral("This project has not been backed up");
    if (!lastBackup.isEmpty())
        text += QStringLiteral(" since ") + lastBackup;
    text += QStringLiteral(".") + crlf + crlf + QStringLiteral("You should back it up as soon as possible.") + crlf +
            crlf + QStringLiteral("The back-up and restore features can be selected from the utilities menu.") + crlf;
    return text;
}

WARNBACK::WARNBACK(Table& velpm, const QString& lastBackup, QWidget* parent)
    : Screen(QStringLiteral("WARNBACK"), QStringLiteral("Back Up Not Done"), parent), velpm_(velpm)
{
    auto* text = new EditBox(this);
    text->setObjectName(QStringLiteral("reminder"));
    text->setPlainText(reminderText(lastBackup));
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setMinimumSize(420, 130);

    dontShow_ = new CheckBox(accessCaption(QStringLiteral("Don't show me this again"), u'D'), this);
    ok_ = makeButton(QStringLiteral("Ok"), u'O', this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &WARNBACK::confirm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(dontShow_);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    ok_->setFocus();
}

void WARNBACK::confirm()
{
    if (dontShow_->isChecked()) {
        // The flag is set through the register's table and the program variable follows, so that
        // the running program agrees with the setting.
        SETFLAGBYREF(velpm_, schema::setting::designator, schema::setting::backup, false);
        pv().backupwarning = false;
    }
    accept();
}

void installBackupReminder()
{
    setBackupReminder([](Table& velpm, const QString& lastBackup) {
        WARNBACK screen(velpm, lastBackup);
        screen.exec();
    });
}

}  // namespace velmora
