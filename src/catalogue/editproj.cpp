/*
 * Edits the header row of the current register in VELPJ together with its coded settings in VELPM.
 * The constructor builds the controls and then calls load, which fills them and keeps a snapshot
 * of the stored values in read_. save passes that snapshot, a function that reads the values
 * afresh and the writing step to saveGuarded, and the result decides whether the screen closes,
 * reloads or stays open. The methods share the record position of velpj_, so findHeader has to
 * succeed before a header field is read or replaced. Logo changes skip the guarded path and go
 * straight to the header row.
 */
#include "editproj.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chanproj_tables.h"
#include "edit_conflict.h"
#include "editproj_day_toggle.h"
#include "editproj_logo.h"
#include "menuproj_rules.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString kCaption = QStringLiteral("Edit Database Details");

// A button without an access key; an '&' of the caption stays plain.
QPushButton* plainButton(const QString& caption, QWidget* parent)
{
    return new QPushButton(accessCaption(caption, QChar()), parent);
}

}  // namespace

EDITPROJ::EDITPROJ(QWidget* parent)
    : Screen(QStringLiteral("EDITPROJ"), kCaption, parent),
      velpj_(openRegisterTable(schema::table::VELPJ, schema::tag::VELPJ)),
      velpm_(openRegisterTable(schema::table::VELPM, schema::tag::VELPM))
{
    auto* heading = makeHeading(kCaption, QStringLiteral("heading"), HeadingSize::Heading, this);

    number_ = new TextBox(this);
    number_->setObjectName(QStringLiteral("number"));
    // An empty number comes back padded to the full width of the number field, so its length is
    // the limit for the box.
    number_->setMaxChars(static_cast<int>(registerNumberKey(QString()).size()));
    // The text of this box is the key by which later calls find the header row, so it must not be
    // edited here.
    number_->setEnabled(false);
    title_ = new TextBox(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setMaxChars(80);

    auto* header = new QGridLayout;
    addLabelledRow(header, 0, {.caption = QStringLiteral("Database"), .box = number_, .boxAlignment = Qt::AlignLeft});
    addLabelledRow(header, 1, {.caption = QStringLiteral("Title"), .box = title_});

    pages_ = new QTabWidget(this);
    pages_->addTab(makeLogoPage(), accessCaption(QStringLiteral("Logo & Working Days"), QChar()));
    pages_->addTab(makeSettingsPage(), accessCaption(QStringLiteral("Labels & Dates"), QChar()));

    save_ = makeButton(QStringLiteral("Save Database Details"), u'S', this);
    save_->setObjectName(QStringLiteral("save"));
    connect(save_, &QPushButton::clicked, this, &EDITPROJ::save);
    close_ = new CloseButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addLayout(header);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Loading has to wait until both pages exist, because it fills controls that makeLogoPage and
    // makeSettingsPage create.
    load();
    title_->setFocus();
}

// Defined here, where table.h is included: the header only forward-declares Table, and unique_ptr
// needs the complete type to delete it.
EDITPROJ::~EDITPROJ() = default;

QWidget* EDITPROJ::makeLogoPage()
{
    auto* page = new QWidget(this);
    logo_ = new LogoBox(page);
    changeLogo_ = plainButton(QStringLiteral("Change Report Logo"), page);
    changeLogo_->setObjectName(QStringLiteral("changeLogo"));
    connect(changeLogo_, &QPushButton::clicked, this, &EDITPROJ::changeLogo);
    clearLogo_ = plainButton(QStringLiteral("Clear Report Logo"), page);
    clearLogo_->setObjectName(QStringLiteral("clearLogo"));
    connect(clearLogo_, &QPushButton::clicked, this, &EDITPROJ::clearLogo);

    count_ = new QLineEdit(page);
    count_->setObjectName(QStringLiteral("workingDays"));
    count_->setReadOnly(true);
    count_->setFocusPolicy(Qt::NoFocus);
    count_->setMaximumWidth(40);

    auto* logoButtons = new QVBoxLayout;
    logoButtons->addWidget(changeLogo_);
    logoButtons->addWidget(clearLogo_);
    logoButtons->addStretch();
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logo_, 1);
    logoRow->addLayout(logoButtons);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Normal Working Days :"), page));
    countRow->addWidget(count_);
    countRow->addStretch();

    auto* dayRow = new QHBoxLayout;
    // The toggles are appended in caption order, Sunday first, so an index into days_ is also an
    // index into WorkingWeek. countWorkingDays reads all seven, so no toggle may change state
    // before this loop has ended.
    for (const QString& caption : weekdayCaptions()) {
        auto* day = new DayToggle(caption, page);
        connect(day, &DayToggle::changed, this, &EDITPROJ::countWorkingDays);
        days_.append(day);
        dayRow->addWidget(day);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(logoRow);
    layout->addLayout(countRow);
    layout->addLayout(dayRow);
    return page;
}

QWidget* EDITPROJ::makeSettingsPage()
{
    auto* page = new QWidget(this);
    backupWarning_ = new CheckBox(QString(), page);
    backupWarning_->setObjectName(QStringLiteral("backupWarning"));
    european_ = new QRadioButton(QStringLiteral("European Format (dd/mm/yyyy)"), page);
    us_ = new QRadioButton(QStringLiteral("US Format (mm/dd/yyyy)"), page);
    auto* dateOrder = new QButtonGroup(page);
    dateOrder->addButton(european_);
    dateOrder->addButton(us_);
    warningPeriod_ = new NumberBox(QStringLiteral("99"), page);
    warningPeriod_->setObjectName(QStringLiteral("warningPeriod"));
    warningDistance_ = new NumberBox(QStringLiteral("99999"), page);
    warningDistance_->setObjectName(QStringLiteral("warningDistance"));

    auto* options = new QVBoxLayout;
    options->addWidget(european_);
    options->addWidget(us_);

    auto* layout = new QGridLayout(page);
    addLabelledRow(layout, 0,
                   {.caption = QStringLiteral("Display warning if not backed up after 7 Days"), .box = backupWarning_});
    layout->addWidget(new QLabel(QStringLiteral("Date Format"), page), 1, 0, Qt::AlignTop);
    layout->addLayout(options, 1, 1);
    addLabelledRow(
        layout, 2,
        {.caption = QStringLiteral("'Warning Period' (days)"), .box = warningPeriod_, .boxAlignment = Qt::AlignLeft});
    addLabelledRow(layout, 3,
                   {.caption = QStringLiteral("'Warning Distance' (Miles/Km)"),
                    .box = warningDistance_,
                    .boxAlignment = Qt::AlignLeft});
    layout->setRowStretch(4, 1);
    return page;
}

// Runs at construction and again after a save that ended in TakenTheirs, when it replaces whatever
// was typed. If the header row is not found, the number, title and logo boxes keep what they held.
void EDITPROJ::load()
{
    ProgramVariables& v = pv();
    if (findHeader(v.project)) {
        const Record header = velpj_->record();
        number_->setText(trimRight(header.text(schema::field::PROJECTNO)));
        title_->setText(trimRight(header.text(schema::field::PROJTITLE)));
        logo_->setPicture(header.bytes(schema::field::LOGO));
    }

    // The text goes into the program variables as well as to the toggles. With "SUN,SAT," the
    // toggles for Monday to Friday end up pressed and the count is 5.
    v.inhibitdays = nonWorkingDaysInForce(*velpm_);
    const WorkingWeek week = workingWeek(v.inhibitdays);
    for (int day = 0; day < kWeekdays; ++day)
        days_[day]->setWorking(week[day]);
    // Needed although the toggles report changes themselves: they signal only when their state
    // differs. On first load a text naming all seven days changes none of them, and the count box
    // would stay blank instead of showing 0.
    countWorkingDays();

    backupWarning_->setChecked(GETFLAGBYREF(*velpm_, schema::setting::designator, schema::setting::backup));
    (registerUsesUsDates(*velpm_) ? us_ : european_)->setChecked(true);
    // The stored text passes through the same warningPeriodFrom that write applies to the box, so
    // reading and saving follow one rule. The distance below is treated likewise with its own
    // function.
    warningPeriod_->setValue(warningPeriodFrom(
        codeNumber(GETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::warningPeriod))));
    warningDistance_->setValue(warningDistanceFrom(
        codeNumber(GETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::warningDistance))));
    // What is shown is what Save may write over.
    read_ = storedNow().value_or(StoredFields{});
}

// The number box holds the number without its trailing blanks, so it is brought to the stored
// width before the search. If the field were eight wide, "A12" would be sought as "A12" followed
// by five blanks. A successful call also moves velpj_, which the callers rely on.
bool EDITPROJ::findHeader(const QString& number) { return velpj_->seek(registerNumberKey(number)); }

WorkingWeek EDITPROJ::shownWeek() const
{
    WorkingWeek week{};
    for (int day = 0; day < kWeekdays; ++day)
        week[day] = days_[day]->working();
    return week;
}

// Counts afresh from the toggles instead of adding or subtracting one, so extra calls do no harm.
void EDITPROJ::countWorkingDays() { count_->setText(QString::number(workingDayCount(shownWeek()))); }

// The file is read before the table is searched, so a choice that yields no picture leaves both
// the row and the screen unchanged. The search then places velpj_ on this register's row for the
// replacement.
void EDITPROJ::changeLogo()
{
    const QString chosen = ui().chooseFile(QStringLiteral("Select Logo file"), pv().whereami, logoFileFilter());
    const std::optional<QByteArray> picture = readLogoFile(chosen);
    if (!picture || !findHeader(number_->text()))
        return;
    velpj_->replace(schema::field::LOGO, *picture);
    // Shown only after the row has been written, so an error thrown by replace leaves the old
    // picture on screen.
    logo_->setPicture(*picture);
}

// Stores an empty value at once, and closing the screen without saving does not bring the picture
// back. The logo is not among the fields storedNow returns, so neither this nor changeLogo makes a
// later save differ from its snapshot.
void EDITPROJ::clearLogo()
{
    if (!findHeader(number_->text()))
        return;
    velpj_->replace(schema::field::LOGO, QByteArray());
    logo_->setPicture(QByteArray());
}

// Only shows the message; the caller has to return by itself.
void EDITPROJ::refuse(const QString& text)
{
    ui().message(text, QStringLiteral("Error"), Buttons::Ok, Icon::Exclamation);
}

void EDITPROJ::save()
{
    const WorkingWeek week = shownWeek();
    // Checked before any table is touched, so a week without a working day never reaches write.
    if (workingDayCount(week) == 0) {
        refuse(QStringLiteral("You will need to set some days of the week as being 'Working Days'."));
        // The toggles are on the first tab, which has to be in front before Sunday's button can
        // usefully take the focus.
        pages_->setCurrentIndex(0);
        days_.front()->button()->setFocus();
        return;
    }
    // The row may have been removed since the screen was loaded. storedNow reports the same
    // condition by returning nothing.
    if (!findHeader(number_->text())) {
        refuse(QStringLiteral("Database Has Vanished"));
        return;
    }

    // The VELPM transaction runs inside the VELPJ one, so an error thrown during the work leaves
    // through both, and the title is not kept without the settings.
    const GuardedWrite guarded{
        [this](const std::function<void()>& work) { velpj_->inTransaction([&] { velpm_->inTransaction(work); }); },
        [this] { return storedNow(); },
        [this, week](bool) {
            // The week is the one that passed the check above, captured by value; the other values
            // are read from the controls when write runs.
            write(week);
            return true;
        },
        false,
    };
    switch (saveGuarded(guarded, read_, windowTitle()).result) {
    case GuardedSaveResult::Written:
        accept();
        break;
    case GuardedSaveResult::TakenTheirs:
        // Reloading also renews read_, so the next save is compared with the values now shown.
        load();
        break;
    // The screen stays open with the edits and the earlier snapshot intact, so another attempt is
    // measured against the same reading.
    case GuardedSaveResult::BackToEditing:
    case GuardedSaveResult::NotWritten:
        break;
    }
}

// Serves both for the snapshot in load and for the later comparison, so the two have the same
// fields in the same order. A field added to write belongs here too, or another user's change to
// it would go unnoticed.
std::optional<StoredFields> EDITPROJ::storedNow()
{
    if (!findHeader(number_->text()))
        return std::nullopt;
    // Takes the description text as stored, without converting it. The backup setting is a flag,
    // so it is read separately below.
    auto code = [this](const QString& ref, const QString& caption) {
        return StoredField{ref, caption, GETDESCBYREF(*velpm_, schema::setting::designator, ref)};
    };
    return StoredFields{
        {schema::field::PROJTITLE, QStringLiteral("Title"), velpj_->value(schema::field::PROJTITLE)},
        code(schema::setting::workingDays, QStringLiteral("Working Days")),
        {schema::setting::backup, QStringLiteral("Display warning if not backed up after 7 Days"),
         GETFLAGBYREF(*velpm_, schema::setting::designator, schema::setting::backup)},
        code(schema::setting::dateOrder, QStringLiteral("Date Format")),
        code(schema::setting::warningPeriod, QStringLiteral("'Warning Period' (days)")),
        code(schema::setting::warningDistance, QStringLiteral("'Warning Distance' (Miles/Km)")),
    };
}

void EDITPROJ::write(const WorkingWeek& week)
{
    ProgramVariables& v = pv();
    // Puts velpj_ back on the header row, since the replacement below acts on the current record.
    findHeader(number_->text());
    velpj_->replace(schema::field::PROJTITLE, title_->text());
    v.project = number_->text();
    // Read back from the row rather than from the box, so the program variable holds the title as
    // the field stores it.
    v.projtitle = trimRight(velpj_->record().text(schema::field::PROJTITLE));

    // A Monday to Friday week is written as "SUN,SAT,", and a week with no day off as "NONE".
    SETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::workingDays, nonWorkingDaysText(week));
    SETFLAGBYREF(*velpm_, schema::setting::designator, schema::setting::backup, backupWarning_->isChecked());
    SETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::dateOrder,
                 us_->isChecked() ? QStringLiteral("US") : QStringLiteral("UK"));
    const int period = warningPeriodFrom(warningPeriod_->value());
    const int distance = warningDistanceFrom(warningDistance_->value());
    // The converted numbers go back into the boxes, so the screen shows the values that are being
    // stored.
    warningPeriod_->setValue(period);
    warningDistance_->setValue(distance);
    SETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::warningPeriod, systemCodeNumber(period));
    SETDESCBYREF(*velpm_, schema::setting::designator, schema::setting::warningDistance, systemCodeNumber(distance));
}

void showEditDatabaseDetails(QWidget* parent)
{
    // The screen is a local object that owns both table objects, so they are released when this
    // function returns.
    EDITPROJ screen(parent);
    screen.exec();
}

}  // namespace velmora
