#pragma once

#include <QStringList>

#include "program_variables.h"
#include "widgets_screen.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;
class TextBox;

// What "..." picks on a location screen.
enum class LocationChoice {
    ProgramFile,  // a file: its folder goes to the location box, its name to the file name box
    Folder  // a folder, shown with its trailing separator
};

// What differs between the location screens (ZIPLOC, CHECKUPDATELOCATION).
struct LocationScreenKind {
    QString name = {};  // the screen's system name, its objectName
    QString caption = {};  // also its heading
    QString locationLabel = {};
    QString ProgramVariables::*location = nullptr;  // the setting in the location box
    QString fileNameLabel = {};  // empty: the screen has no file name box
    QString ProgramVariables::*fileName = nullptr;  // the setting in the file name box
    int boxWidth = 0;  // the boxes' least width
    LocationChoice choice = LocationChoice::Folder;
    QString chooserCaption = {};
    QString fileTypes = {};  // the file chooser's filter
    QString acceptLabel = {};  // the file chooser's confirm button
    bool clearable = false;  // a "Clear" button empties the location box
    QStringList explanations = {};  // word-wrapped texts below the boxes
};

// A screen that shows where a program setting points, in display-only
// boxes: "..." picks another place, Save keeps the boxes in their settings
// and writes the INI file, the close button leaves without saving. The
// screen itself checks nothing: a new setting is used where it is read.
class LocationScreen : public Screen {
    Q_OBJECT
public:
    explicit LocationScreen(LocationScreenKind kind, QWidget* parent = nullptr);

    const LocationScreenKind& kind() const { return kind_; }

    QLineEdit* messageLine() const { return message_; }
    TextBox* locationBox() const { return location_; }
    TextBox* fileNameBox() const { return fileName_; }  // nullptr without a file name box
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* clearButton() const { return clear_; }  // nullptr unless clearable
    QPushButton* saveButton() const { return save_; }
    CloseButton* closeButton() const { return close_; }

    // "...": the file chooser or the folder picker, starting in the location
    // shown; a cancelled one keeps the boxes.
    void choose();
    // "Save".
    void save();

private:
    void build(QWidget* heading);
    void chooseProgramFile();
    void chooseFolder();

    const LocationScreenKind kind_;
    QLineEdit* message_ = nullptr;
    TextBox* location_ = nullptr;
    TextBox* fileName_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
    CloseButton* close_ = nullptr;
};

}  // namespace velmora
