#pragma once

#include <QVector>

#include <memory>
#include <optional>

#include "edit_conflict.h"
#include "editproj_days.h"
#include "widgets_screen.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velmora {

class CheckBox;
class CloseButton;
class DayToggle;
class LogoBox;
class NumberBox;
class Table;
class TextBox;

// The Edit Database Details screen: the title, logo, working weekdays,
// back-up warning, date order and warning period and distance of the
// register whose number is `project`. The logo is stored as soon as it is
// changed; everything else only by "Save Database Details".
class EDITPROJ : public Screen {
    Q_OBJECT
public:
    explicit EDITPROJ(QWidget* parent = nullptr);
    ~EDITPROJ() override;

    TextBox* numberBox() const { return number_; }
    TextBox* titleBox() const { return title_; }
    QTabWidget* pages() const { return pages_; }
    LogoBox* logoBox() const { return logo_; }
    QPushButton* changeLogoButton() const { return changeLogo_; }
    QPushButton* clearLogoButton() const { return clearLogo_; }
    QLineEdit* workingDayCountBox() const { return count_; }
    DayToggle* dayToggle(int day) const { return days_[day]; }  // 0 Sunday .. 6 Saturday
    CheckBox* backupWarningBox() const { return backupWarning_; }
    QRadioButton* europeanDatesOption() const { return european_; }
    QRadioButton* usDatesOption() const { return us_; }
    NumberBox* warningPeriodBox() const { return warningPeriod_; }
    NumberBox* warningDistanceBox() const { return warningDistance_; }
    QPushButton* saveButton() const { return save_; }
    CloseButton* closeButton() const { return close_; }

    // The week as the toggles show it.
    WorkingWeek shownWeek() const;

    void save();
    void changeLogo();
    void clearLogo();

private:
    QWidget* makeLogoPage();
    QWidget* makeSettingsPage();
    // Shows the register's details as stored and remembers them as read.
    void load();
    // The details Save writes, as stored now; nothing when the header is gone.
    std::optional<StoredFields> storedNow();
    void write(const WorkingWeek& week);
    // Goes to the header row of the number; false when there is none.
    bool findHeader(const QString& number);
    void countWorkingDays();
    void refuse(const QString& text);

    std::unique_ptr<Table> velpj_;
    std::unique_ptr<Table> velpm_;
    TextBox* number_;
    TextBox* title_;
    QTabWidget* pages_;
    LogoBox* logo_ = nullptr;
    QPushButton* changeLogo_ = nullptr;
    QPushButton* clearLogo_ = nullptr;
    QLineEdit* count_ = nullptr;
    QVector<DayToggle*> days_;
    CheckBox* backupWarning_ = nullptr;
    QRadioButton* european_ = nullptr;
    QRadioButton* us_ = nullptr;
    NumberBox* warningPeriod_ = nullptr;
    NumberBox* warningDistance_ = nullptr;
    QPushButton* save_;
    CloseButton* close_;
    StoredFields read_;
};

// Opens the screen over parent for the register `project` and waits until
// it closes.
void showEditDatabaseDetails(QWidget* parent = nullptr);

}  // namespace velmora
