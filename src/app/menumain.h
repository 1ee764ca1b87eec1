#pragma once

#include <QPointer>

#include <functional>

#include "widgets_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;

// The Main Menu: the user's home while a register is open. It returns to
// the main loop only through "Switch to an Alternative Database"; quitting
// ends the program.
class MENUMAIN : public Screen {
    Q_OBJECT
public:
    explicit MENUMAIN(QWidget* parent = nullptr);

    QLabel* productName() const { return product_; }
    QLabel* versionText() const { return version_; }
    QLabel* projectText() const { return project_; }
    QLineEdit* messageLine() const { return messageLine_; }
    QPushButton* switchButton() const { return switch_; }
    QPushButton* vehicleRegisterButton() const { return vehicleRegister_; }
    QPushButton* reportsButton() const { return reports_; }
    QPushButton* renewalsButton() const { return renewals_; }
    QPushButton* otherUtilitiesButton() const { return otherUtilities_; }
    QPushButton* overviewButton() const { return overview_; }
    QPushButton* whoHadButton() const { return whoHad_; }
    CloseButton* quitButton() const { return quit_; }

    // When the menu is created: the main window's caption becomes the
    // product name, and a register just opened (`project` empty) is
    // confirmed on the Database Selection Menu. Ends the program when no
    // register number results.
    void confirmRegister();

    // Each time the menu becomes active (first shown, and whenever a screen
    // opened from it closes): the caption, today's date, and the register's
    // non-working days and warning period read afresh. Ends the program
    // when no register is open.
    void activate();

    void switchRegister();
    // Makes the working tables afresh, then opens the Main Vehicle Register.
    void openVehicleRegister();
    void openReports();
    void openRenewals();
    // Opens Renewals Due when the register offers it and anything is
    // overdue; once, after the register is opened.
    void offerRenewals();
    void openOtherUtilities();
    void openOverview();
    // Who had a vehicle on a date, from any registration.
    void openWhoHad();

    // The quit button and Esc: "Quit System"; Yes ends the program.
    void reject() override;

private:
    void showMessage(const QString& text);
    void setMainCaption(const QString& caption);
    // Opens a screen over the menu; the menu becomes active again after.
    void openOver(const std::function<void()>& screen);

    QPointer<QWidget> mainWindow_;
    QLabel* product_;
    QLabel* version_;
    QLabel* project_;
    QLineEdit* messageLine_;
    QPushButton* switch_;
    QPushButton* vehicleRegister_;
    QPushButton* reports_;
    QPushButton* renewals_;
    QPushButton* otherUtilities_;
    QPushButton* overview_;
    QPushButton* whoHad_;
    CloseButton* quit_;
};

// MENUMAIN as the main loop shows it: created over the main window (parent;
// without one the program's main window is looked up), the register
// confirmed, Renewals Due offered, then shown until the user switches
// register.
void showMainMenu(QWidget* parent = nullptr);

}  // namespace velmora
