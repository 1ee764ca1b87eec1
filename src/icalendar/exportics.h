#pragma once

#include "widgets_screen.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;
class DateBox;
class DateField;

// The export of the renewals as a calendar file: the date they fall due
// from (today to start with) and the Export button, which asks for the
// file to write and writes every renewal of the vehicles in service due
// on or after that date.
class EXPORTICS : public Screen {
    Q_OBJECT
public:
    explicit EXPORTICS(QWidget* parent = nullptr);

    DateBox* fromBox() const;
    QPushButton* exportButton() const { return export_; }
    CloseButton* closeButton() const { return close_; }

    // The Export button. A missing date, no renewals from it, a cancelled
    // file chooser or a file that cannot be written leave the screen open
    // (each but the chooser saying why); a written file is reported and
    // closes the screen. An existing file is replaced whole or left as it was.
    void exportCalendar();

private:
    DateField* from_;
    QLineEdit* message_;
    QPushButton* export_;
    CloseButton* close_;
};

// The entry point of the export, for the menu that offers it.
void exportRenewalsCalendar(QWidget* parent = nullptr);

}  // namespace velmora
