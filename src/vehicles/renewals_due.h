#pragma once

#include <functional>

#include "renewals.h"
#include "widgets_screen.h"

class QPushButton;
class QTableView;

namespace velmora {

class CheckBox;
class CloseButton;
class NumberBox;
class RenewalsDueModel;

// Renewals Due: every renewal of the vehicles in service that is overdue
// or falls due within the days in its box (the register's warning period
// to start with), one row each by date, coloured as the vehicle list
// colours them, with the reason in words. Enter or a double click on a row
// opens the Main Vehicle Register on its vehicle; the list is read again
// when that closes and whenever the days change. Print previews the list
// as a report; the check box keeps whether the list is offered when the
// register is opened.
class RENEWALS : public Screen {
    Q_OBJECT
public:
    // How a row's vehicle is shown (the Main Vehicle Register by default).
    using VehicleOpener = std::function<void(QWidget* parent, const QString& code)>;

    explicit RENEWALS(QWidget* parent = nullptr, VehicleOpener opener = {});
    ~RENEWALS() override;

    NumberBox* daysBox() const { return days_; }
    QTableView* list() const { return list_; }
    RenewalsDueModel* model() const { return model_; }
    CheckBox* offerBox() const { return offer_; }
    QPushButton* printButton() const { return print_; }
    CloseButton* closeButton() const { return close_; }

    // The days in the box; the list read afresh.
    int days() const;
    void refresh();
    // Opens the vehicle of the list's current row.
    void openCurrentVehicle();
    void printList();
    void storeOffer(bool offered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The size and position left are kept for next time.
    void hideEvent(QHideEvent* event) override;

private:
    VehicleOpener opener_;
    NumberBox* days_;
    QTableView* list_;
    RenewalsDueModel* model_;
    CheckBox* offer_;
    QPushButton* print_;
    CloseButton* close_;
    int shownDays_ = -1;
};

// Opens Renewals Due over parent; returns when it is closed.
void showRenewalsDue(QWidget* parent);

// When the open register offers the list and a renewal of a vehicle in
// service is overdue, opens Renewals Due over parent; returns true when it
// did.
bool offerRenewalsDue(QWidget* parent);

}  // namespace velmora
