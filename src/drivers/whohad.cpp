/*
 * Answers who had a vehicle on a date. find() checks the two fields, asks whoHadVehicle() and
 * keeps the result in answer_; showAnswer() then turns answer_ into the rows of both lists and the
 * text of the message line. print() goes through find() again, so the statement follows what the
 * fields hold at that moment and not an earlier search. build() has to run before anything else
 * touches the widgets, because it sets the pointers the other methods use.
 */
#include "whohad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "date_text.h"
#include "program_variables.h"
#include "register_heading.h"
#include "ui.h"
#include "whohad_statement.h"
#include "widgets_buttons.h"
#include "widgets_date_box.h"
#include "widgets_display.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const int registrationWidth = 10;

// Gives a read-only list in which a whole row is selected at a time. Tab leaves the list instead
// of walking through its cells, which the tab order set in build() depends on. The parent owns the
// table.
QTableWidget* makeList(const QString& name, const QStringList& headings, QWidget* parent)
{
    auto* list = new QTableWidget(0, int(headings.size()), parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(headings);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

// Replaces what the list showed: setRowCount drops surplus rows, and setItem takes ownership of
// the new item and deletes the one it replaces. A row's texts go to the columns by position, so
// they must be in the order of the headings.
void fillList(QTableWidget* list, const QVector<QStringList>& rows)
{
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            list->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    list->resizeColumnsToContents();
    list->horizontalHeader()->setStretchLastSection(true);
}

// An assignment without an end date leaves its "To" cell blank.
QString until(const QDate& end) { return end.isValid() ? dateText(end) : QString(); }

}  // namespace

WHOHAD::WHOHAD(const QString& registration, QWidget* parent)
    : Screen(QStringLiteral("WHOHAD"), QStringLiteral("Who Had the Vehicle"), parent)
{
    build();
    registration_->setText(registration.trimmed());
    date_->setDate(ui().today());
    registration_->setFocus(Qt::OtherFocusReason);
}

void WHOHAD::build()
{
    message_ = makeMessageLine(this);
    QPalette red = message_->palette();
    red.setColor(QPalette::Text, Qt::red);
    message_->setPalette(red);

    registration_ = new TextBox(this);
    registration_->setObjectName(QStringLiteral("registration"));
    registration_->setUpperCase(true);
    registration_->setMaxChars(registrationWidth + 4);  // room for blanks typed
    auto* dateField = new DateField(this);
    date_ = dateField->box();
    date_->setObjectName(QStringLiteral("date"));
    showDateRefusals(this, message_);

    find_ = makeButton(QStringLiteral("Find"), u'F', this);
    find_->setObjectName(QStringLiteral("find"));
    find_->setDefault(true);  // Enter in either box finds
    connect(find_, &QPushButton::clicked, this, &WHOHAD::find);
    print_ = makeButton(QStringLiteral("Print"), u'P', this);
    print_->setObjectName(QStringLiteral("print"));
    connect(print_, &QPushButton::clicked, this, &WHOHAD::print);
    quit_ = new CloseButton(this);
    quit_->setObjectName(QStringLiteral("quit"));

    drivers_ = makeList(QStringLiteral("drivers"),
                        {QStringLiteral("Driver"), QStringLiteral("Licence No."), QStringLiteral("Reg No."),
                         QStringLiteral("From"), QStringLiteral("To")},
                        this);
    around_ = makeList(
        QStringLiteral("around"),
        {QStringLiteral("Driver"), QStringLiteral("Reg No."), QStringLiteral("From"), QStringLiteral("To")}, this);

    auto* grid = new QGridLayout;
    addLabelledRow(grid, 0, {.caption = QStringLiteral("Registration"), .box = registration_, .key = u'R'});
    // The grid takes the whole date field, while the access key gets the box inside it as its
    // buddy.
    addLabelledRow(grid, 1, {.caption = QStringLiteral("Date"), .box = dateField, .key = u'D', .buddy = date_});
    grid->addWidget(find_, 0, 2);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(quit_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(message_);
    layout->addWidget(makeLabel(QStringLiteral("Drivers assigned on the date"), u'A', drivers_, this));
    layout->addWidget(drivers_, 1);
    layout->addWidget(makeLabel(QStringLiteral("Other assignments around the date"), u'O', around_, this));
    layout->addWidget(around_, 1);
    layout->addLayout(buttons);
    // Each call places its second widget straight after its first, so the pairs have to follow on
    // from one another in the order wanted.
    setTabOrder(registration_, date_);
    setTabOrder(date_, dateField->button());
    setTabOrder(dateField->button(), find_);
    setTabOrder(find_, drivers_);
    setTabOrder(drivers_, around_);
    setTabOrder(around_, print_);
    setTabOrder(print_, quit_);
    resize(760, 520);
}

void WHOHAD::refuse(const QString& text, QWidget* field)
{
    ui().message(text, QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
}

bool WHOHAD::find()
{
    // The old answer is cleared from the screen before the checks, so that a refused search does
    // not leave drivers listed for a registration or date that has since been changed.
    answer_ = WhoHad{};
    showAnswer();
    // The test is on the key and not on the text, so an entry that yields an empty key counts as
    // missing even if something was typed.
    if (registrationKey(registration_->text()).isEmpty()) {
        refuse(QStringLiteral("You must complete the 'Registration'"), registration_);
        return false;
    }
    if (date_->date().isNull()) {
        refuse(QStringLiteral("You must complete the 'Date'"), date_);
        return false;
    }
    answer_ = whoHadVehicle(registration_->text(), date_->date());
    showAnswer();
    // Only an unknown vehicle is refused here. A known vehicle that no driver had on the date
    // still returns true, so its statement can be printed.
    if (answer_.finding == WhoHad::Finding::NoVehicle) {
        refuse(whoHadWarning(answer_), registration_);
        return false;
    }
    drivers_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Works from answer_ alone, so a fresh WhoHad empties the lists. The lower list gathers the other
// assignments of each driver found, followed by the vehicle's nearest ones: two drivers with 2 and
// 1 others, and no nearest, give 2 rows above and 3 below.
void WHOHAD::showAnswer()
{
    QVector<QStringList> drivers;
    QVector<QStringList> around;
    const auto aroundRow = [](const KeeperAssignment& a) {
        return QStringList{a.driver, a.regno, dateText(a.start), until(a.end)};
    };
    for (const KeeperOnDay& k : answer_.keepers) {
        drivers.append({k.assignment.driver, k.licence, k.assignment.regno, dateText(k.assignment.start),
                        until(k.assignment.end)});
        for (const KeeperAssignment& a : k.around)
            around.append(aroundRow(a));
    }
    for (const KeeperAssignment& a : answer_.nearest)
        around.append(aroundRow(a));
    fillList(drivers_, drivers);
    fillList(around_, around);
    // Gives the arrow keys a row to start from when find() moves the focus to this list.
    if (!drivers.isEmpty())
        drivers_->setCurrentCell(0, 0);
    // With no vehicle in the answer the line stays blank; find() puts that warning in a message
    // box instead.
    message_->setText(answer_.vehicles.isEmpty() ? QString() : whoHadWarning(answer_));
}

void WHOHAD::print()
{
    // find() has already told the user what was wrong, so a failed search ends here without a
    // second message.
    if (!find())
        return;
    ui().previewReport(whoHadStatement(answer_, readRegisterHeading(), ui().today()));
    print_->setFocus(Qt::OtherFocusReason);
}

void showWhoHad(const QString& registration, QWidget* parent)
{
    // exec() returns only when the screen is closed, so the screen can live on the stack.
    WHOHAD screen(registration, parent);
    screen.exec();
}

}  // namespace velmora
