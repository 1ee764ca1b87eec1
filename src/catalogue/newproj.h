#pragma once

#include "widgets_screen.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace velmora {

class Table;
class TextBox;

// NEWPROJ, the New Database screen, opened from Add on the Pick Database
// screen over the open catalogue. It sets `option`: 1 a row was added for
// a new folder (and is current), 2 the user will enter the row by hand,
// 3 the folder scan is done, 0 closed without a choice (`datalocation`
// emptied too).
class NEWPROJ : public Screen {
    Q_OBJECT
public:
    explicit NEWPROJ(Table& catalogue, QWidget* parent = nullptr);

    QLabel* messageLine() const { return messageLine_; }
    QLabel* explanation() const { return explanation_; }
    QRadioButton* optionButton(int option) const { return options_[option - 1]; }
    TextBox* abbreviationBox() const { return abbreviation_; }
    TextBox* descriptionBox() const { return description_; }
    TextBox* pathBox() const { return path_; }
    QPushButton* actionButton() const { return action_; }
    QPushButton* browseButton() const { return browse_; }
    int chosenOption() const;

    // The close button and Esc: leaves without a choice.
    void reject() override;

    // The folder of a new register under base: the abbreviation with the
    // characters a folder name cannot hold made into underscores.
    static QString folderFor(const QString& base, const QString& abbreviation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionChosen();
    void leaveAbbreviation();
    void browseForFolder();
    void act();
    void addNewFolderRow();
    void scanFolder();
    void showMessage(const QString& text);

    Table& catalogue_;
    QLabel* messageLine_;
    QLabel* explanation_;
    QRadioButton* options_[3];
    TextBox* abbreviation_;
    TextBox* description_;
    TextBox* path_;
    QPushButton* browse_;
    QPushButton* action_;
};

}  // namespace velmora
