/*
 * Drives an online update from the button click to the hand-over. A click fetches the version
 * document, weighs it against the running version and, if the user agrees, streams the archive to
 * disk under a size limit while the progress area follows. The finished download goes to
 * installUpdate, which checks it before it is unpacked. Problems met on the way are shown in a
 * message box and leave the screen open, so the check can be run again.
 */
#include "online_update.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "http_client.h"
#include "online_update_install.h"
#include "online_update_progress.h"
#include "online_update_rules.h"
#include "online_update_server.h"
#include "program_variables.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_layout.h"
#include "ziploc.h"

namespace velmora {

ONLINEUPDATE::ONLINEUPDATE(QWidget* parent)
    : Screen(QStringLiteral("ONLINEUPDATE"), QStringLiteral("Online Update Check"), parent)
{
    auto* heading =
        makeHeading(QStringLiteral("Online Update Check"), QStringLiteral("heading"), HeadingSize::Heading, this);
    message_ = makeMessageLine(this);
    message_->setMinimumWidth(360);
    check_ = makeButton(QStringLiteral("Check On-Line for an Update Now"), u'C', this);
    connect(check_, &QPushButton::clicked, this, &ONLINEUPDATE::checkNow);
    close_ = new CloseButton(this);
    progress_ = new UpdateProgressArea(this);
    progress_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(message_);
    // The buttons stay below the progress area; while it is hidden the
    // screen is the shorter by its height.
    layout->addWidget(progress_);
    layout->addLayout(makeActionRow(check_, close_));
    // Ties the window to the layout's size hint, so it grows when the progress area appears and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    check_->setFocus();
}

void ONLINEUPDATE::checkNow()
{
    progress_->setFileSize(0);
    // Disabled for the whole run, so a second click cannot start another check while this one is
    // still waiting for the server or the user.
    check_->setEnabled(false);
    check();
    check_->setEnabled(true);
}

void ONLINEUPDATE::check()
{
    // Without the zip program an update could not be unpacked, so the check ends before anything
    // is fetched.
    if (!zipProgramReady(QStringLiteral("Can't Check for Updates Without DEZAR"), this))
        return;
    progress_->startTiming(ui().timeOfDay());
    const QString received = fetchVersionDocument();
    // After a failed fetch this parses the client's error text as if it were a document, so a
    // failure takes the same path through the verdict as a real reply.
    const VersionDocument document = readVersionDocument(received);
    if (updateVerdict(document) != UpdateVerdict::Available) {
        tellNoUpdate(document, received);
        return;
    }
    const Answer answer = ui().message(QStringLiteral("There is an Update available (in Zip format)") + pv().crlf +
                                           QStringLiteral("Do you want to install it"),
                                       QStringLiteral("Download Update"), Buttons::YesNo, Icon::Exclamation);
    if (answer == Answer::Yes)
        downloadAndInstall(document);
}

QString ONLINEUPDATE::fetchVersionDocument()
{
    HttpClient client;
    // An empty body counts as a failure, the same as no reply.
    const QByteArray body = client.get(versionDocumentUrl(), versionDocumentLimit);
    if (!body.isEmpty())
        return QString::fromUtf8(body);
    problem(QStringLiteral("Error:") + pv().crlf + client.errorText());
    // The error text stands for the document from here on, so it is what
    // the user is shown with the verdict.
    return client.errorText();
}

// Shows the received text unparsed under a heading that depends on the verdict. check() has
// already dealt with Available, which is listed only to complete the switch.
void ONLINEUPDATE::tellNoUpdate(const VersionDocument& document, const QString& received)
{
    const QString crlf = pv().crlf;
    switch (updateVerdict(document)) {
    case UpdateVerdict::NoInformation:
        ui().message(QStringLiteral("No Update Information found:") + crlf + received, QStringLiteral("Problem?"),
                     Buttons::Ok, Icon::Exclamation);
        break;
    case UpdateVerdict::WrongProduct:
        ui().message(QStringLiteral("Update for WRONG PRODUCT found:") + crlf + received, QStringLiteral("Problem"),
                     Buttons::Ok, Icon::Exclamation);
        break;
    case UpdateVerdict::UpToDate:
        ui().message(QStringLiteral("No Update found:") + crlf + received, QStringLiteral("System up-to-date"),
                     Buttons::Ok, Icon::Exclamation);
        break;
    case UpdateVerdict::Available:
        break;
    }
}

void ONLINEUPDATE::showProgressArea()
{
    progress_->clearBlocks();
    progress_->show();
    adjustSize();
}

void ONLINEUPDATE::downloadAndInstall(const VersionDocument& document)
{
    // Settled before the screen changes or a file is opened, so a document with an unusable size
    // costs no download.
    const ArchiveLimit limit = archiveLimit(document);
    if (!limit.refusal.isEmpty()) {
        problem(limit.refusal);
        return;
    }
    showProgressArea();
    message_->setText(QStringLiteral("Downloading, please wait..."));
    // Restarts the clock that check() started, because the time spent on the version document and
    // the user's answer would distort the estimate of the time remaining.
    progress_->startTiming(ui().timeOfDay());
    // Written to the temporary folder as it arrives, never held whole.
    ArchiveDownload download(updateArchivePath());
    if (!download.open()) {
        message_->clear();
        problem(cannotWriteArchive());
        return;
    }
    // A client of its own, so the failure flags and error text read below belong to this download
    // and not to the version check.
    HttpClient client;
    const bool received =
        client.fetch(updateArchiveUrl(document), limit.bytes, download.sink(),
                     [this](qint64 bytes, qint64 total) { progress_->showProgress(bytes, total, ui().timeOfDay()); });
    // Cleared on success and failure alike, before any message box can open over a stale "please
    // wait".
    message_->clear();
    if (!received) {
        if (client.tooLarge())
            problem(tooLargeRefusal(limit));
        else if (client.sinkRefused())
            problem(cannotWriteArchive());
        else
            problem(QStringLiteral("Error:") + pv().crlf + client.errorText());
        return;
    }
    // An empty result means there is nothing left to tell: the user has already seen the reason.
    const QString trouble = installUpdate(download, document);
    if (!trouble.isEmpty())
        problem(trouble);
}

void ONLINEUPDATE::problem(const QString& text)
{
    ui().message(text, QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
}

void showOnlineUpdate(QWidget* parent)
{
    ONLINEUPDATE screen(parent);
    screen.exec();
}

}  // namespace velmora
