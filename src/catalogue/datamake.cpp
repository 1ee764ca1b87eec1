/*
 * Asks whether a register may be created at pv().datalocation and leaves the answer in
 * pv().warning; no table or folder is touched here. Both buttons set the flag before they close
 * the dialog, so a caller reads it once showCreateNewDatabase has returned.
 */
#include "datamake.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "program_variables.h"
#include "register_location.h"
#include "widgets_buttons.h"

namespace velmora {

DATAMAKE::DATAMAKE(QWidget* parent) : Screen(QStringLiteral("DATAMAKE"), QStringLiteral("Data Location"), parent)
{
    auto* messageLine = new QLabel(QStringLiteral("Create New Database"), this);
    messageLine->setObjectName(QStringLiteral("messageLine"));
    const QString where = parseRegisterLocation(pv().datalocation).isServer() ? QStringLiteral("ON SERVER: ")
                                                                              : QStringLiteral("IN FOLDER: ");
    auto* explanation = new QLabel(QStringLiteral("Are You Sure You Want To Create A New Velmora Database") +
                                       pv().crlf + where + pv().datalocation,
                                   this);
    explanation->setObjectName(QStringLiteral("explanation"));
    // Plain text keeps characters such as "<" or "&" in a path from being taken as markup.
    explanation->setTextFormat(Qt::PlainText);
    create_ = makeButton(QStringLiteral("Ok - Create The New Database"), u'O', this);
    decline_ =
        makeButton(QStringLiteral("No - Do Not Create The New Database\n(take me back to locate one)"), u'N', this);
    connect(create_, &QPushButton::clicked, this, [this] {
        pv().warning = true;
        accept();
    });
    connect(decline_, &QPushButton::clicked, this, [this] {
        pv().warning = false;
        // The base version is named outright because this class's reject() clicks this same button
        // and would lead back here.
        Screen::reject();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLine);
    layout->addWidget(explanation);
    layout->addWidget(create_);
    layout->addWidget(decline_);
    create_->setFocus();
}

// Closing through the button sets warning to false, so an older value cannot pass for the answer.
void DATAMAKE::reject() { decline_->click(); }

void showCreateNewDatabase()
{
    DATAMAKE screen;
    screen.exec();
}

}  // namespace velmora
