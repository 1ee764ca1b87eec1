#pragma once

#include "widgets_screen.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;
class TextBox;

// Location to Check for System Updates: the folder the start-up check
// looks in for a newer program (`updatelocation`); Save keeps it in the INI
// file. The new setting takes effect at the next start.
class CHECKUPDATELOCATION : public Screen {
    Q_OBJECT
public:
    explicit CHECKUPDATELOCATION(QWidget* parent = nullptr);

    QLineEdit* messageLine() const { return message_; }
    TextBox* locationBox() const { return location_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* saveButton() const { return save_; }
    CloseButton* closeButton() const { return close_; }

    // "...": the folder picker; a picked folder replaces the box.
    void chooseFolder();
    // "Save".
    void save();

private:
    QLineEdit* message_;
    TextBox* location_;
    QPushButton* choose_;
    QPushButton* clear_;
    QPushButton* save_;
    CloseButton* close_;
};

// Opens the screen over parent and waits until it closes.
void showCheckUpdateLocation(QWidget* parent = nullptr);

}  // namespace velmora
