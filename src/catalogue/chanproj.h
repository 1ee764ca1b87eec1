#pragma once

#include "chanproj_location.h"
#include "widgets_screen.h"

class QLabel;
class QPushButton;

namespace velmora {

class CloseButton;
class TextBox;

// The Change Database Number screen: gives the open register a new number,
// offers to rename its folder to match, and ends the program when done.
class CHANPROJ : public Screen {
    Q_OBJECT
public:
    explicit CHANPROJ(QWidget* parent = nullptr);

    QLabel* messageLine() const { return messageLine_; }
    TextBox* newNumberBox() const { return newNumber_; }
    TextBox* dataPathBox() const { return dataPath_; }
    QPushButton* changeButton() const { return change_; }
    CloseButton* closeButton() const { return close_; }

    // How the folder is renamed; tests replace the operating system's rename.
    void setFolderRenamer(FolderRenamer renamer) { renamer_ = std::move(renamer); }

    // "Change Database Number": refuses, or changes the number and ends
    // the program.
    void changeNumber();

private:
    void showStatus(const QString& text);

    QLabel* messageLine_;
    TextBox* newNumber_;
    TextBox* dataPath_;
    QPushButton* change_;
    CloseButton* close_;
    FolderRenamer renamer_ = renameFolderOnDisk;
};

// Opens the screen over parent and waits until it closes.
void showChangeNumberScreen(QWidget* parent = nullptr);

}  // namespace velmora
