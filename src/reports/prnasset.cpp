/*
 * Lets the user choose a renewal range and the kinds of date to check, then extracts the matching
 * vehicles and previews the report. Printing reads the controls once into a selection and gives
 * that same value to the extraction and to the report, so both work from one choice. The
 * extraction runs inside the click handler, so a key press is found by polling between vehicles,
 * not through key events. The last key is kept in a member that is set back to Enter on activation
 * and before each run.
 */
#include "prnasset.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "error_report.h"
#include "keyboard_poll.h"
#include "prnallasset.h"
#include "program_variables.h"
#include "register_heading.h"
#include "register_tables.h"
#include "schema.h"
#include "summary_extraction.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_date_box.h"
#include "widgets_display.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_layout.h"
#include "widgets_pictures.h"

namespace velmora {

namespace {

const QString title = QStringLiteral("Vehicle Summary Report");

struct PeriodButton {
    SummaryPeriod period;
    const char* caption;
};
// The order counts: the constructor creates the buttons in this order and names them by index, and
// periodButton uses an index into this table as an index into the created buttons.
constexpr PeriodButton periodButtons[] = {{SummaryPeriod::ThisMonth, "This Month"},
                                          {SummaryPeriod::NextMonth, "Next Month"},
                                          {SummaryPeriod::ThisWeek, "This Week"},
                                          {SummaryPeriod::NextWeek, "Next Week"}};

// The register's tables besides VELASSET and VELPJ that stay open with the screen.
const QStringList otherTableNames{schema::table::VELEVENT, schema::table::VELATT, schema::table::VELDRIVE,
                                  schema::table::VELUSER,  schema::table::VELPM,  schema::table::VELHOL};

CheckBox* checkBox(const QString& caption, const QString& name, bool checked, QWidget* parent)
{
    auto* box = new CheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// The object name goes on the inner box, not on the field around it, so a lookup by name finds the
// control that holds the date.
DateField* dateField(const QString& name, QWidget* parent)
{
    auto* field = new DateField(parent);
    field->box()->setObjectName(name);
    return field;
}

}  // namespace

PRNASSET::PRNASSET(QWidget* parent) : Screen(QStringLiteral("PRNASSET"), title, parent), lastKey_(Qt::Key_Return)
{
    // The screen owns these tables through unique pointers, so they stay open until it is
    // destroyed.
    velasset_ = openRegisterTable(schema::table::VELASSET);
    velpj_ = openRegisterTable(schema::table::VELPJ);
    for (const QString& name : otherTableNames)
        otherTables_.push_back(openRegisterTable(name));

    // A default selection supplies the starting ticks: MOT, TAX and Service on, Insurance off.
    // Changing the defaults in the struct changes the screen too.
    const SummarySelection initial;
    auto* heading = makeHeading(title, QStringLiteral("heading"), HeadingSize::Heading, this);
    from_ = dateField(QStringLiteral("from"), this);
    to_ = dateField(QStringLiteral("to"), this);
    for (const PeriodButton& button : periodButtons) {
        auto* push = new QPushButton(QString::fromLatin1(button.caption), this);
        // The period is copied into the lambda, because the loop variable is gone by the time the
        // button is clicked.
        connect(push, &QPushButton::clicked, this, [this, period = button.period] { choosePeriod(period); });
        periods_.append(push);
    }
    periods_[0]->setObjectName(QStringLiteral("thisMonth"));
    periods_[1]->setObjectName(QStringLiteral("nextMonth"));
    periods_[2]->setObjectName(QStringLiteral("thisWeek"));
    periods_[3]->setObjectName(QStringLiteral("nextWeek"));
    mot_ = checkBox(QStringLiteral("Check MOT records"), QStringLiteral("checkMot"), initial.checkMot, this);
    tax_ = checkBox(QStringLiteral("Check TAX records"), QStringLiteral("checkTax"), initial.checkTax, this);
    service_ = checkBox(QStringLiteral("Check Service records"), QStringLiteral("checkSrv"), initial.checkSrv, this);
    insurance_ =
        checkBox(QStringLiteral("Check Insurance records"), QStringLiteral("checkIns"), initial.checkIns, this);
    print_ = new PictureButton(printPicture(), QStringLiteral("Print"), this);
    print_->setObjectName(QStringLiteral("print"));
    connect(print_, &QToolButton::clicked, this, &PRNASSET::print);
    message_ = makeMessageLine(this);
    showDateRefusals(this, message_);
    close_ = new CloseButton(this);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("Renewal Due"), this), 0, 0, 1, 2);
    addLabelledRow(range, 1, {.caption = QStringLiteral("From"), .box = from_});
    addLabelledRow(range, 2, {.caption = QStringLiteral("To"), .box = to_});
    auto* periodRow = new QHBoxLayout;
    for (QPushButton* push : periods_)
        periodRow->addWidget(push);
    auto* kinds = new QVBoxLayout;
    for (CheckBox* box : {mot_, tax_, service_, insurance_})
        kinds->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(range);
    layout->addLayout(periodRow);
    layout->addLayout(kinds);
    layout->addWidget(message_);
    layout->addLayout(makeActionRow(print_, close_));
    from_->box()->setFocus();
}

PRNASSET::~PRNASSET() = default;

void PRNASSET::setKeyPoll(KeyPoll poll) { keyPoll_ = std::move(poll); }

DateBox* PRNASSET::fromBox() const { return from_->box(); }
DateBox* PRNASSET::toBox() const { return to_->box(); }

// Gives null for a period that has no entry in the button table.
QPushButton* PRNASSET::periodButton(SummaryPeriod period) const
{
    for (int i = 0; i < periods_.size(); ++i) {
        if (periodButtons[i].period == period)
            return periods_[i];
    }
    return nullptr;
}

SummarySelection PRNASSET::selection() const
{
    return {.renewDate = fromBox()->date(),
            .renewDateTo = toBox()->date(),
            .checkMot = mot_->isChecked(),
            .checkTax = tax_->isChecked(),
            .checkSrv = service_->isChecked(),
            .checkIns = insurance_->isChecked()};
}

// ActivationChange arrives both when the window gains and when it loses activation; the
// isActiveWindow test leaves only the gain. The base class still receives each event afterwards.
void PRNASSET::changeEvent(QEvent* event)
{
    // Only an Esc pressed during an extraction stops it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lastKey_ = Qt::Key_Return;
    Screen::changeEvent(event);
}

void PRNASSET::choosePeriod(SummaryPeriod period)
{
    // An invalid date leaves the lower end open, so renewals already overdue are taken along with
    // those up to the period's end.
    fromBox()->setDate(QDate());
    toBox()->setDate(periodEnd(period, ui().today()));
}

void PRNASSET::showMessage(const QString& text)
{
    // The extraction blocks the event loop; the line is drawn at once.
    message_->setText(text);
    message_->repaint();
}

qint64 PRNASSET::extract(const SummarySelection& selection)
{
    // The working table is held exclusively by this local pointer and released on return, before
    // the report opens it again for reading.
    auto tmpasset = makeSummaryTable();
    showMessage(QStringLiteral("Extracting Data..."));
    // Declared outside the block below because the poll lambda refers to it for the whole
    // extraction. It stays empty when a replacement poll has been set, so the real keyboard is
    // then not polled.
    std::optional<KeyboardPoll> keyboard;
    KeyPoll poll = keyPoll_;
    if (!poll) {
        keyboard.emplace();
        poll = [&keyboard] { return keyboard->pressed(); };
    }
    // An Esc left over from an earlier run does not stop this one.
    lastKey_ = Qt::Key_Return;
    // The callback runs once before each vehicle. A poll of 0 leaves the recorded key as it is,
    // while Esc is recorded and returns true in the same call, so the vehicle about to be examined
    // is no longer taken.
    return extractSummary(*velasset_, *tmpasset, selection, [&] {
        if (const int key = poll())
            lastKey_ = key;
        return lastKey_ == Qt::Key_Escape;
    });
}

void PRNASSET::print()
{
    runReported(objectName(), [&] {
        const SummarySelection chosen = selection();
        // Reset first, so that a run that fails inside the extraction leaves 0 and not the count
        // of the run before.
        count_ = 0;
        count_ = extract(chosen);
        // A run stopped by Esc is not told apart from a complete one: if 3 vehicles were copied
        // before the stop, those 3 are previewed.
        if (count_ > 0) {
            ui().previewReport(PRNALLASSET(chosen, readRegisterHeading(*velpj_, pv().project)));
        } else {
            ui().message(QStringLiteral("Sorry No Records found matching your criteria."),
                         QStringLiteral("No Data to Report On"), Buttons::Ok, Icon::Exclamation);
        }
    });
    // The extraction text stays on the line until here; clearing it after the reported block
    // covers both the preview and the no-data outcome.
    showMessage(QString());
}

void showSummaryReportSelection(QWidget* parent)
{
    // The screen lives on the stack, so its tables are closed as soon as exec has returned and
    // this function ends.
    PRNASSET screen(parent);
    screen.exec();
}

}  // namespace velmora
