#pragma once

#include <QVector>

#include <functional>

#include "widgets_screen.h"

class QPushButton;
class QVBoxLayout;
class QTabWidget;

namespace velmora {

class CloseButton;

// Other Utilities: the register's settings and upkeep on four pages. With
// view-only rights (`userid` "U") the first page cannot be chosen. An
// installed program says on the System Updates page that the package manager
// brings its updates, and its update buttons are disabled.
class OTHUTILS : public Screen {
    Q_OBJECT
public:
    explicit OTHUTILS(QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    QPushButton* selectPrinterButton() const { return selectPrinter_; }
    QPushButton* changeNumberButton() const { return changeNumber_; }
    QPushButton* packButton() const { return pack_; }
    QPushButton* moveButton() const { return move_; }
    QPushButton* changeDetailsButton() const { return changeDetails_; }
    QPushButton* driversButton() const { return drivers_; }
    QPushButton* saveDefaultsButton() const { return saveDefaults_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* backupButton() const { return backup_; }
    QPushButton* zipLocationButton() const { return zipLocation_; }
    QPushButton* updateLocationButton() const { return updateLocation_; }
    QPushButton* onlineUpdateButton() const { return onlineUpdate_; }
    // The buttons of "Import and Export", in the order of interchangeActions().
    const QVector<QPushButton*>& interchangeButtons() const { return interchange_; }
    CloseButton* closeButton() const { return close_; }

    // Each time the screen becomes active: view-only rights disable the
    // first page (bringing the second to the front when it was shown) and
    // the imports of "Import and Export".
    void applyRights();

    // "Change Project Details": the register details, then the register's
    // settings loaded afresh.
    void changeProjectDetails();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSettingsPage();
    QWidget* makeBackupPage();
    QWidget* makeUpdatesPage();
    QWidget* makeInterchangePage();
    // The button's work; the screen becomes active again after it.
    QPushButton* addButton(QVBoxLayout* column, const QString& caption, QChar key, std::function<void()> work);

    QTabWidget* pages_;
    QPushButton* selectPrinter_ = nullptr;
    QPushButton* changeNumber_ = nullptr;
    QPushButton* pack_ = nullptr;
    QPushButton* move_ = nullptr;
    QPushButton* changeDetails_ = nullptr;
    QPushButton* drivers_ = nullptr;
    QPushButton* saveDefaults_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* backup_ = nullptr;
    QPushButton* zipLocation_ = nullptr;
    QPushButton* updateLocation_ = nullptr;
    QPushButton* onlineUpdate_ = nullptr;
    QVector<QPushButton*> interchange_;
    CloseButton* close_;
};

// Opens the screen over parent and waits until it closes.
void showOtherUtilities(QWidget* parent = nullptr);

}  // namespace velmora
