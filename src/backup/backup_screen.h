#pragma once

#include "widgets_screen.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;
class TextBox;

// The layout the Back-Up Data and Restore Data screens share: heading and
// message line, the folder to copy to or from with its "..." folder picker,
// the register's number and folder (all display only), the action button
// and the close button.
class BackupScreen : public Screen {
    Q_OBJECT
public:
    TextBox* folderBox() const { return folder_; }
    TextBox* projectBox() const { return project_; }
    TextBox* dataBox() const { return data_; }
    QPushButton* pickButton() const { return pick_; }
    QPushButton* actionButton() const { return action_; }
    CloseButton* closeButton() const { return close_; }
    QLineEdit* messageLine() const { return message_; }

    // "...": the folder picker replaces the folder box; a cancelled picker
    // empties it.
    void pickFolder();

protected:
    BackupScreen(const QString& name, const QString& caption, const QString& folderLabel, QWidget* parent);

    void showMessage(const QString& text);

    // The boxes as the action reads them: the folder trimmed, the number
    // with trailing blanks removed, the register's folder trimmed.
    QString chosenFolder() const;
    QString number() const;
    QString shownDataFolder() const;

private:
    TextBox* folder_;
    TextBox* project_;
    TextBox* data_;
    QPushButton* pick_;
    QPushButton* action_;
    CloseButton* close_;
    QLineEdit* message_;
};

}  // namespace velmora
