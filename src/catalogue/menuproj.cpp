/*
 * Shows the header row of the opened register and settles which register the program goes on with.
 * activate() is the hub: it looks for the row that pv().project names, or takes the first one, and
 * switches the screen between entering a new header and confirming an existing one. Saving and
 * editing both end in activate(), so the screen follows the tables. selectDatabase() loads the
 * register's settings and accepts, while closing goes through reject(), which can apply the shown
 * header after a question. modified_ records that a header was saved or the details screen was
 * opened.
 */
#include "menuproj.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "chanproj_tables.h"
#include "editproj.h"
#include "error_report.h"
#include "menuproj_rules.h"
#include "program_places.h"
#include "program_variables.h"
#include "register_settings.h"
#include "register_tables.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

// The header new registers start from: the last row of the DEFAULTS folder's
// VELPJ (it carries the saved logo). A defaults table that cannot be read
// is passed over: the register then starts from a blank header.
std::optional<Record> defaultHeader()
{
    const TableLocation defaults = TableLocation::folder(defaultsFolder());
    std::optional<Record> header;
    if (!Table::exists(defaults, schema::table::VELPJ))
        return header;
    FILEERR([&] {
        const QVector<Record> rows = Table::open(defaults, schema::table::VELPJ, OpenMode::ReadOnly)->rows();
        if (!rows.isEmpty())
            header = rows.back();
    });
    return header;
}

}  // namespace

// Separators at the end are dropped first, else the last part would be empty. "C:/data/depot2/"
// becomes "C:/data/depot2", its last separator is at 7 and mid(8) gives "depot2". Without a
// separator cut is -1 and the whole text is returned.
QString proposedRegisterNumber(const QString& datalocation)
{
    QString folder = datalocation;
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    const qsizetype cut = qMax(folder.lastIndexOf(u'/'), folder.lastIndexOf(u'\\'));
    return folder.mid(cut + 1);
}

MENUPROJ::MENUPROJ(QWidget* parent)
    : Screen(QStringLiteral("MENUPROJ"), QStringLiteral("Select Database"), parent),
      velpj_(openRegisterTable(schema::table::VELPJ, schema::tag::VELPJ)),
      velpm_(openRegisterTable(schema::table::VELPM, schema::tag::VELPM))
{
    auto* heading =
        makeHeading(QStringLiteral("Database Selection Menu"), QStringLiteral("heading"), HeadingSize::Heading, this);

    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("message"));

    number_ = new TextBox(this);
    number_->setObjectName(QStringLiteral("number"));
    number_->setUpperCase(true);
    // The key of an empty number is padded to the width of the header's number field, so its
    // length is the longest number that fits.
    number_->setMaxChars(static_cast<int>(registerNumberKey(QString()).size()));
    number_->installEventFilter(this);
    title_ = new TextBox(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setUpperCase(true);
    title_->setMaxChars(80);

    save_ = makeButton(QStringLiteral("Save Database Details"), u'S', this);
    save_->setObjectName(QStringLiteral("save"));
    connect(save_, &QPushButton::clicked, this, &MENUPROJ::saveDetails);
    edit_ = makeButton(QStringLiteral("Edit Database Details"), u'E', this);
    edit_->setObjectName(QStringLiteral("edit"));
    connect(edit_, &QPushButton::clicked, this, &MENUPROJ::editDetails);
    // Has the same 'S' as the save button; the two are not shown together, for activate() hides
    // one of them.
    select_ = makeButton(QStringLiteral("Select Database"), u'S', this);
    select_->setObjectName(QStringLiteral("select"));
    connect(select_, &QPushButton::clicked, this, &MENUPROJ::selectDatabase);
    close_ = new CloseButton(this);

    auto* boxes = new QGridLayout;
    addLabelledRow(boxes, 0, {.caption = QStringLiteral("Database"), .box = number_, .boxAlignment = Qt::AlignLeft});
    addLabelledRow(boxes, 1, {.caption = QStringLiteral("Title"), .box = title_});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(edit_);
    buttons->addWidget(select_);
    buttons->addStretch();
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(messageLine_);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // Comes last because it fills, enables and focuses the widgets made above.
    activate();
}

// Defined here, where Table is a complete type, as the unique_ptr members need to destroy their
// tables.
MENUPROJ::~MENUPROJ() = default;

void MENUPROJ::activate()
{
    const QString& project = pv().project;
    if (project.isEmpty())
        velpj_->goTop();
    else
        velpj_->seek(registerNumberKey(project));
    const Record header = velpj_->record();
    const QString number = trimRight(header.text(schema::field::PROJECTNO));
    const QString title = trimRight(header.text(schema::field::PROJTITLE));
    number_->setText(number);
    title_->setText(title);
    // A blank number in the row read stands for a register without a header; its title, if there
    // is one, is still offered.
    if (number.isEmpty())
        showNewRegister(title);
    else
        showExistingRegister();
}

void MENUPROJ::showExistingRegister()
{
    messageLine_->setText(QStringLiteral("Click 'Select Database' to continue, or 'Edit Database' to set Defaults "));
    number_->setEnabled(false);
    title_->setEnabled(false);
    save_->hide();
    edit_->show();
    select_->show();
    edit_->setEnabled(pv().userid != QLatin1String("U"));
    select_->setEnabled(true);
    select_->setFocus();
}

void MENUPROJ::showNewRegister(const QString& title)
{
    messageLine_->setText(
        QStringLiteral("Complete Database No. & Title - Then Click on 'Save Database Details' to Save."));
    number_->setText(proposedRegisterNumber(pv().datalocation).toUpper());
    // A title from the header row wins; projtitle only fills an empty one.
    if (title.isEmpty() && !pv().projtitle.isEmpty())
        title_->setText(pv().projtitle.toUpper());
    number_->setEnabled(true);
    title_->setEnabled(true);
    save_->show();
    save_->setEnabled(true);
    edit_->hide();
    select_->hide();
    number_->setFocus();
}

bool MENUPROJ::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled box shows the number of a saved header, which is left as it is.
    if (watched == number_ && event->type() == QEvent::FocusOut && number_->isEnabled())
        leaveNumberBox();
    return Screen::eventFilter(watched, event);
}

// Cleaning pads the number to the field's width; the padding is taken off again so that the box
// shows just the number.
void MENUPROJ::leaveNumberBox() { number_->setText(trimRight(cleanRegisterNumber(number_->text()))); }

void MENUPROJ::refuse(const QString& text, const QString& title)
{
    ui().message(text, title, Buttons::Ok, Icon::Exclamation);
}

void MENUPROJ::saveDetails()
{
    // Saving can be asked for while the number box still has the focus, before the event filter
    // has cleaned its text.
    leaveNumberBox();
    const QString number = number_->text();
    if (number.isEmpty()) {
        refuse(QStringLiteral("Database Must Be Entered"), QStringLiteral("Error"));
        number_->setFocus();
        return;
    }
    const QString key = registerNumberKey(number);
    // One row is enough to prove that the number is taken.
    if (!velpj_->rows(schema::tag::VELPJ, key, 1).isEmpty()) {
        refuse(QStringLiteral("Database Already Exists"), QStringLiteral("Error"));
        number_->setFocus();
        return;
    }

    // The other fields of the defaults row carry over to the new header; the number and title are
    // replaced.
    Record header = defaultHeader().value_or(velpj_->blankRecord());
    header.set(schema::field::PROJECTNO, key);
    header.set(schema::field::PROJTITLE, title_->text());
    velpj_->append(header);
    // Needed by activate() below, which seeks this number in order to show the saved row as an
    // existing register.
    pv().project = number;

    // Codes the register already has are kept; only missing ones get a first value.
    if (!hasSystemCode(*velpm_, schema::setting::designator, schema::setting::backup))
        SETFLAGBYREF(*velpm_, schema::setting::designator, schema::setting::backup, pv().backupwarning);
    if (!hasSystemCode(*velpm_, schema::setting::designator, schema::setting::dateOrder))
        SETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::dateOrder, QStringLiteral("UK"));

    modified_ = true;
    activate();
}

void MENUPROJ::editDetails()
{
    // The details screen works on `project`, which names the shown row for
    // the duration of the call.
    const QString previous = pv().project;
    pv().project = number_->text();
    showEditDatabaseDetails(this);
    // Put back before activate(), which picks its row by this variable.
    pv().project = previous;
    modified_ = true;
    activate();
}

void MENUPROJ::selectDatabase()
{
    if (trimRight(velpj_->record().text(schema::field::PROJECTNO)).isEmpty()) {
        refuse(QStringLiteral("Sorry, You Must have a Database to go further"), QStringLiteral("Select a Database"));
        return;
    }
    RELOAD_PROJECT(velpj_.get(), velpm_.get());
    accept();
}

// Without a saved header the number read is blank, so project stays empty even when the user chose
// to apply the details.
void MENUPROJ::applyCurrentHeader()
{
    ProgramVariables& v = pv();
    const Record header = velpj_->record();
    v.project = trimRight(header.text(schema::field::PROJECTNO));
    v.projtitle = trimRight(header.text(schema::field::PROJTITLE));
    v.inhibitdays = nonWorkingDaysInForce(*velpm_);
    v.americanDates = registerUsesUsDates(*velpm_);
    v.backupwarning = GETFLAGBYREF(*velpm_, schema::setting::designator, schema::setting::backup);
}

void MENUPROJ::reject()
{
    // An empty project means that no register has been confirmed, so the question comes even when
    // nothing was changed. Either answer closes the screen; No leaves the variables as they are.
    if (modified_ || pv().project.isEmpty()) {
        const Answer answer = ui().message(QStringLiteral("You May Have Modified The Database Details.") + pv().crlf +
                                               QStringLiteral("Do you want to apply them from Now"),
                                           QStringLiteral("Modified Details"), Buttons::YesNo, Icon::Exclamation);
        if (answer == Answer::Yes)
            applyCurrentHeader();
    }
    Screen::reject();
}

void showDatabaseSelectionMenu(QWidget* parent)
{
    MENUPROJ screen(parent);
    screen.exec();
}

}  // namespace velmora
