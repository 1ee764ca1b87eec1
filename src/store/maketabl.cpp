/*
 * Runs the table make behind a modal screen and shows its progress. The screen object is itself
 * the progress receiver: makeTables calls back into it, and each text goes to a box found by name.
 * The make runs in the thread of the user interface, so texts are painted by hand. A maintenance
 * run starts from the button; an automatic run starts from the first show event and closes the
 * screen by a second pass through the same click handler. pv().doitnow is set before the screen is
 * built and cleared here once an automatic run is done or a run is locked out.
 */
#include "maketabl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "error_report.h"
#include "program_end.h"
#include "program_places.h"
#include "program_variables.h"
#include "schema.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

// Shares the map of boxes with the table names, so it must differ from each of them.
const QString othersBox = QStringLiteral("Others");

struct BoxLabel {
    QString box;
    QString label;
};

// The progress boxes in the order the run fills them.
const QVector<BoxLabel>& boxLabels()
{
    // A table reported through tableText needs an entry here, because its box is found by this
    // key. The order of the entries is also the order of the rows on the screen.
    static const QVector<BoxLabel> labels = {
        {schema::table::VELPJ, QStringLiteral("Project General Details")},
        {schema::table::VELPM, QStringLiteral("System Codes")},
        {schema::table::VELASSET, QStringLiteral("Cars")},
        {schema::table::VELEVENT, QStringLiteral("Events")},
        {schema::table::VELATT, QStringLiteral("Attachments")},
        {schema::table::VELDRIVE, QStringLiteral("Drivers")},
        {schema::table::VELUSER, QStringLiteral("Car Users")},
        {schema::table::VELHOL, QStringLiteral("Calendar")},
        {othersBox, QStringLiteral("Others")},
    };
    return labels;
}

void showUnableToLock()
{
    ui().message(QStringLiteral("Unable to Lock System"), QStringLiteral("Error"), Buttons::Ok, Icon::None);
}

}  // namespace

MAKETABL::MAKETABL(bool automatic, QWidget* parent)
    : Screen(QStringLiteral("MAKETABL"), QStringLiteral("Make Tables"), parent), automatic_(automatic)
{
    auto* title = makeHeading(QStringLiteral("Make/Index Tables"), QStringLiteral("title"), HeadingSize::Heading, this);

    messageLine_ = new QLabel(QStringLiteral("Database in: ") + pv().datalocation, this);
    messageLine_->setObjectName(QStringLiteral("message"));

    auto* grid = new QGridLayout;
    int row = 0;
    for (const BoxLabel& entry : boxLabels()) {
        auto* box = new TextBox(this);
        box->setObjectName(entry.box);
        box->setReadOnly(true);
        box->setMaxChars(30);
        addLabelledRow(grid, row, {.caption = entry.label, .box = box});
        boxes_.insert(entry.box, box);
        ++row;
    }

    doIt_ = new QPushButton(QStringLiteral("Do It!"), this);
    doIt_->setObjectName(QStringLiteral("doIt"));
    doIt_->setDefault(true);
    connect(doIt_, &QPushButton::clicked, this, &MAKETABL::doIt);
    close_ = new CloseButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(doIt_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(messageLine_);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    doIt_->setFocus();
}

void MAKETABL::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // A window can be shown more than once, for instance when restored; started_ lets only the
    // first show event start the run.
    if (!automatic_ || started_)
        return;
    started_ = true;
    close_->hide();
    doIt_->hide();
    // The zero timer starts the run from the event loop, after this show event has been dealt
    // with. A direct call would hold up the handler until the whole make had ended.
    QTimer::singleShot(0, this, &MAKETABL::doIt);
}

// Serves two clicks: while finished_ is false it runs the make, and after finishAutomaticRun has
// set it, it closes the screen instead.
void MAKETABL::doIt()
{
    if (finished_) {
        accept();
        return;
    }
    run();
}

void MAKETABL::run()
{
    // Filled by the lambda through its reference. When runReported gives false the method leaves
    // without looking at it, so the initial Done is not taken for success.
    MakeTablesResult result = MakeTablesResult::Done;
    const QString defaults = defaultsFolder();
    if (!runReported(QStringLiteral("MAKETABL"),
                     [&] { result = makeTables(makeTablesFolder(pv().datalocation), defaults, *this); }))
        return;
    switch (result) {
    case MakeTablesResult::Locked:
        pv().doitnow = false;
        showUnableToLock();
        // An automatic run hid its buttons; the user needs a way out.
        close_->show();
        close_->setFocus();
        return;
    case MakeTablesResult::LockNotCreated:
        showUnableToLock();
        endProgram(1);
    case MakeTablesResult::Done:
        break;
    }
    if (!automatic_) {
        ui().message(QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"), QStringLiteral("Quit"),
                     Buttons::Ok, Icon::None);
        endProgram(0);
    }
    finishAutomaticRun();
}

void MAKETABL::finishAutomaticRun()
{
    pv().doitnow = false;
    // Must be set before the click below: click() calls doIt at once, which would otherwise start
    // a second make.
    finished_ = true;
    doIt_->setText(QStringLiteral("Continue"));
    doIt_->show();
    doIt_->setFocus();
    doIt_->click();
}

void MAKETABL::write(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setFocus();
    // The run blocks the event loop; paint the progress now.
    box->repaint();
}

void MAKETABL::message(const QString& text)
{
    messageLine_->setText(text);
    messageLine_->repaint();
}

void MAKETABL::tableText(const QString& table, const QString& text) { write(boxes_.value(table), text); }

void MAKETABL::othersText(const QString& text) { write(boxes_.value(othersBox), text); }

void showMakeTables(bool automatic)
{
    // Set before the screen exists, so it already holds during the run. exec() returns only when
    // the screen has closed.
    pv().doitnow = automatic;
    MAKETABL screen(automatic);
    screen.exec();
}

}  // namespace velmora
