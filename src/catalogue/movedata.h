#pragma once

#include "widgets_screen.h"

class QLabel;
class QPushButton;

namespace velmora {

class CloseButton;
class TextBox;

// The Move Database screen: moves the open register from its folder to a
// server or from its server to a folder, points this workstation's
// catalogue at the new place and ends the program when done.
class MOVEDATA : public Screen {
    Q_OBJECT
public:
    explicit MOVEDATA(QWidget* parent = nullptr);

    QLabel* messageLine() const { return messageLine_; }
    TextBox* dataPathBox() const { return dataPath_; }
    TextBox* moveToBox() const { return moveTo_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* moveButton() const { return move_; }
    CloseButton* closeButton() const { return close_; }

    // "...": a folder for the register.
    void chooseFolder();
    // "Move Database": refuses, or moves the register and ends the program.
    void moveDatabase();

private:
    void showStatus(const QString& text);

    QLabel* messageLine_;
    TextBox* dataPath_;
    TextBox* moveTo_;
    QPushButton* choose_;
    QPushButton* move_;
    CloseButton* close_;
};

// Opens the screen over parent and waits until it closes.
void showMoveDatabase(QWidget* parent = nullptr);

}  // namespace velmora
