/*
 * Asks for a start date and a file name, then writes the renewals due from that date as an
 * iCalendar file. The screen gathers the date, renewalsCalendar turns it into events,
 * writeCalendar turns those into text and writeWholeFile stores the text. The calendar is built
 * before a file name is asked for, so an empty result ends the export early. The screen closes
 * itself after a successful write; on the other paths it stays open for another try.
 */
#include "exportics.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "date_text.h"
#include "error_report.h"
#include "file_helpers.h"
#include "program_variables.h"
#include "register_location.h"
#include "renewals_calendar.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_date_box.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"

namespace velmora {

namespace {

const QString title = QStringLiteral("Export Renewals Calendar");

void tell(const QString& text, const QString& caption, Icon icon = Icon::Exclamation)
{
    ui().message(text, caption, Buttons::Ok, icon);
}

// Where the file chooser opens: the export folder when it is a folder
// here, else the home folder, with a name after the register.
QString proposedFile()
{
    // An empty folder has to be caught before QDir sees it, because QDir takes an empty path for
    // the current directory, which would pass the exists test. The file name is joined on without
    // a separator, so the home path, which has none at its end, is given one here.
    QString folder = linuxFolderOrEmpty(pv().export_path);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath() + u'/';
    return folder + DOS_FILE(pv().project.trimmed()).trimmed() + QStringLiteral(" renewals.ics");
}

}  // namespace

EXPORTICS::EXPORTICS(QWidget* parent) : Screen(QStringLiteral("EXPORTICS"), title, parent)
{
    auto* heading = makeHeading(title, QStringLiteral("heading"), HeadingSize::Heading, this);
    from_ = new DateField(this);
    from_->box()->setObjectName(QStringLiteral("from"));
    from_->box()->setDate(ui().today());
    message_ = makeMessageLine(this);
    // Needs message_ to exist already, as refused dates are shown on that line.
    showDateRefusals(this, message_);
    export_ = makeButton(QStringLiteral("Export"), u'E', this);
    export_->setObjectName(QStringLiteral("export"));
    connect(export_, &QPushButton::clicked, this, &EXPORTICS::exportCalendar);
    close_ = new CloseButton(this);

    auto* grid = new QGridLayout;
    addLabelledRow(grid, 0,
                   {.caption = QStringLiteral("Renewals Due From"), .box = from_, .key = u'R', .buddy = from_->box()});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(message_);
    layout->addLayout(makeActionRow(export_, close_));
    from_->box()->setFocus();
}

DateBox* EXPORTICS::fromBox() const { return from_->box(); }

void EXPORTICS::exportCalendar()
{
    const QDate from = fromBox()->date();
    if (!from.isValid()) {
        tell(QStringLiteral("Please enter the date the renewals fall due from."), QStringLiteral("Problem"));
        fromBox()->setFocus();
        return;
    }
    // The returns inside the lambda leave the lambda and not exportCalendar, so nothing that must
    // be skipped after a failure may be placed behind this call.
    runReported(objectName(), [&] {
        const CalendarFile calendar = renewalsCalendar(from);
        if (calendar.events.isEmpty()) {
            tell(QStringLiteral("No renewal falls due on or after %1.").arg(dateText(from)),
                 QStringLiteral("No Data to Export"));
            return;
        }
        const QString path = ui().chooseSaveFile(title, proposedFile(), QStringLiteral("iCalendar files (*.ics)"),
                                                 QStringLiteral("ics"));
        // An empty path means the chooser was cancelled, which needs no message.
        if (path.isEmpty())
            return;
        const QString failure = writeWholeFile(path, writeCalendar(calendar));
        if (!failure.isEmpty()) {
            // Both texts go into one arg call, so a path that itself contains "%2" is not filled
            // in with the failure.
            tell(QStringLiteral("The calendar could not be written to %1:\r\n%2").arg(path, failure),
                 QStringLiteral("Problem"));
            return;
        }
        // The path is put in last, so a percent sign and digit in it cannot be taken for a place
        // still to be filled.
        tell(QStringLiteral("%1 renewal%2 written to %3.")
                 .arg(calendar.events.size())
                 .arg(calendar.events.size() == 1 ? "" : "s")
                 .arg(path),
             title, Icon::Information);
        accept();
    });
}

void exportRenewalsCalendar(QWidget* parent)
{
    EXPORTICS screen(parent);
    screen.exec();
}

}  // namespace velmora
