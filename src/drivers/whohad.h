#pragma once

#include "who_had.h"
#include "widgets_screen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class CloseButton;
class DateBox;
class TextBox;

// Who had the vehicle: a registration (any letter case, blanks anywhere)
// and a date give the drivers whose assignments cover the date, with their
// licence numbers now, their other assignments around it, and a warning in
// the message line when none or more than one covers it. "Print" previews
// the one-page statement.
class WHOHAD : public Screen {
    Q_OBJECT
public:
    // Opens with the registration given (may be empty) and today's date.
    explicit WHOHAD(const QString& registration = {}, QWidget* parent = nullptr);

    TextBox* registrationBox() const { return registration_; }
    DateBox* dateBox() const { return date_; }
    QPushButton* findButton() const { return find_; }
    QPushButton* printButton() const { return print_; }
    QTableWidget* driversList() const { return drivers_; }
    QTableWidget* aroundList() const { return around_; }
    QLineEdit* messageLine() const { return message_; }
    CloseButton* quitButton() const { return quit_; }
    const WhoHad& answer() const { return answer_; }

    // Looks the registration and date up and shows the answer; false (with
    // a message) when a field is missing or no vehicle has the registration.
    bool find();
    // Finds afresh, then previews the statement.
    void print();

private:
    void build();
    void refuse(const QString& text, QWidget* field);
    void showAnswer();

    TextBox* registration_ = nullptr;
    DateBox* date_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* print_ = nullptr;
    QTableWidget* drivers_ = nullptr;
    QTableWidget* around_ = nullptr;
    QLineEdit* message_ = nullptr;
    CloseButton* quit_ = nullptr;
    WhoHad answer_;
};

// Opens WHOHAD modal over parent with the registration filled in.
void showWhoHad(const QString& registration, QWidget* parent);

}  // namespace velmora
