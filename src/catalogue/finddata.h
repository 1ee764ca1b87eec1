#pragma once

#include "widgets_screen.h"
#include "works_out.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace velmora {

class Table;
class TextBox;

// FINDDATA, the Find Project screen: searches the catalogue's descriptions
// in the order of its tag and makes the row found current. A search that
// finds nothing keeps the current row and the screen open.
class FINDDATA : public Screen {
    Q_OBJECT
public:
    explicit FINDDATA(Table& catalogue, QWidget* parent = nullptr);

    TextBox* descriptionBox() const { return description_; }
    QLabel* messageLine() const { return messageLine_; }
    QPushButton* fromFirstButton() const { return fromFirst_; }
    QPushButton* fromCurrentButton() const { return fromCurrent_; }
    void choose(MatchOption option);
    MatchOption chosenOption() const;

private:
    void search(bool fromFirst);

    Table& catalogue_;
    QLabel* messageLine_;
    TextBox* description_;
    QRadioButton* starts_;
    QRadioButton* ends_;
    QRadioButton* contains_;
    QPushButton* fromFirst_;
    QPushButton* fromCurrent_;
};

}  // namespace velmora
