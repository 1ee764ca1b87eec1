/*
 * Runs the Renewals Due screen: days box, list, print button and offer check box. refresh() is the
 * one place that fills the model; it reads the current rules and the days in the box, and notes
 * those days in shownDays_ so that printing can tell whether the rows still match the box. Opening
 * a vehicle works from the list's current row, which refresh() tries to keep. The two functions at
 * the end show the screen, one of them only when the register asks for it and something is
 * overdue.
 */
#include "renewals_due.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "assets.h"
#include "program_variables.h"
#include "register_heading.h"
#include "register_settings.h"
#include "register_tables.h"
#include "renewals_due_model.h"
#include "renewals_due_report.h"
#include "schema.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_columns.h"
#include "widgets_number_box.h"
#include "window_state.h"

namespace velmora {

RENEWALS::RENEWALS(QWidget* parent, VehicleOpener opener)
    : Screen(QStringLiteral("RENEWALS"), renewalsDueTitle, parent), opener_(std::move(opener))
{
    // Filled in when the caller gave none, so openCurrentVehicle() can call it without a test.
    if (!opener_)
        opener_ = [](QWidget* over, const QString& code) { showVehicleRegister(over, code); };

    days_ = new NumberBox(QStringLiteral("9999"), this);
    days_->setObjectName(QStringLiteral("days"));
    days_->setValue(pv().warningperiod);
    days_->setMaximumWidth(days_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) * 2);
    connect(days_, &NumberBox::editingFinished, this, &RENEWALS::refresh);

    model_ = new RenewalsDueModel(this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("renewals"));
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter() see Enter before the list handles it.
    list_->installEventFilter(this);
    connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // openCurrentVehicle() goes by the current row, so the row clicked is made current first.
        list_->setCurrentIndex(index);
        openCurrentVehicle();
    });

    offer_ = new CheckBox(accessCaption(QStringLiteral("Offer this list when the register is opened"), u'O'), this);
    offer_->setObjectName(QStringLiteral("offer"));
    // Set before toggled is connected, so that showing the stored choice does not write it back.
    offer_->setChecked(renewalsListOffered(*openRegisterTable(schema::table::VELPM)));
    connect(offer_, &QCheckBox::toggled, this, &RENEWALS::storeOffer);

    print_ = makeButton(QStringLiteral("Print"), u'P', this);
    print_->setObjectName(QStringLiteral("print"));
    connect(print_, &QPushButton::clicked, this, &RENEWALS::printList);
    close_ = new CloseButton(this);
    close_->setObjectName(QStringLiteral("close"));

    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(QStringLiteral("Overdue, or due within"), u'D', days_, this));
    top->addWidget(days_);
    top->addWidget(new QLabel(QStringLiteral("days"), this));
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(offer_);
    bottom->addStretch();
    bottom->addWidget(print_);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);

    // The columns are fitted to their contents next, so the rows have to be there already.
    refresh();
    fitColumnsToContents(*list_, 60);
    // The rows first listed may have no date (service by mileage).
    keepDatesWhole(*list_, {RenewalsDueModel::Date});
    // A size and position kept from last time come first; 900 by 640 is used only when there are
    // none to restore.
    if (!WindowState::restoreGeometry(*this, objectName()))
        openFillingWhenTooSmall(*this, QSize(900, 640));
    list_->setFocus();
}

RENEWALS::~RENEWALS() = default;

int RENEWALS::days() const { return int(days_->value()); }

void RENEWALS::refresh()
{
    // Read once and given to both the query and the model, so rows, colours and reasons rest on
    // the same rules.
    const RenewalRules rules = RenewalRules::current();
    // The renewal at the current row stays current when it is still listed.
    const Renewal kept = model_->renewals().value(list_->currentIndex().row());
    // By now the current renewal has been copied, as setRenewals() replaces the rows it came from.
    shownDays_ = days();
    model_->setRenewals(renewalsDueWithin(shownDays_, rules), rules);
    const QVector<Renewal>& listed = model_->renewals();
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const Renewal& renewal) {
        return renewal.code == kept.code && renewal.type == kept.type;
    });
    // A renewal that moved from row 3 to row 1 stays current at row 1; one no longer listed gives
    // way to row 0. An empty list has no row to make current.
    if (!listed.isEmpty())
        list_->setCurrentIndex(model_->index(found == listed.end() ? 0 : int(found - listed.begin()), 0));
}

void RENEWALS::openCurrentVehicle()
{
    const int row = list_->currentIndex().row();
    // Without a current row the index is invalid and its row is -1.
    if (row < 0 || row >= model_->renewals().size())
        return;
    // The list is read again as soon as this returns, so an opener has to wait until the vehicle's
    // screen is closed for changes made there to show.
    opener_(this, model_->renewals()[row].code);
    refresh();
    list_->setFocus();
}

void RENEWALS::printList()
{
    // The box can hold a number not yet reported by editingFinished. If the rows were read for 14
    // days and the box says 30, they are read again, so that the report's heading and rows agree.
    if (days() != shownDays_)
        refresh();
    const Report report = renewalsDueReport(model_->renewals(), model_->rules(), shownDays_, readRegisterHeading());
    ui().previewReport(report);
}

void RENEWALS::storeOffer(bool offered) { setRenewalsListOffered(*openRegisterTable(schema::table::VELPM), offered); }

void RENEWALS::hideEvent(QHideEvent* event)
{
    // Kept under the same name the constructor restores from.
    WindowState::saveGeometry(*this, objectName());
    Screen::hideEvent(event);
}

bool RENEWALS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openCurrentVehicle();
            // True ends the key press here, so the list does not handle it as well.
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void showRenewalsDue(QWidget* parent)
{
    RENEWALS screen(parent);
    screen.exec();
}

bool offerRenewalsDue(QWidget* parent)
{
    // The rules are read and the renewals checked only when the list is offered. A renewal that is
    // merely due soon does not open the screen.
    if (!renewalsListOffered(*openRegisterTable(schema::table::VELPM)) || !anyRenewalOverdue(RenewalRules::current()))
        return false;
    showRenewalsDue(parent);
    return true;
}

}  // namespace velmora
