#pragma once

#include <memory>

#include "widgets_screen.h"

class QLabel;
class QPushButton;

namespace velmora {

class CloseButton;
class Table;
class TextBox;

// The Database Selection Menu: shown each time a register has been opened.
// For a register without a header it asks for the number and title; for an
// existing one it shows them and lets the user select the register (which
// loads its settings) or edit its details first.
class MENUPROJ : public Screen {
    Q_OBJECT
public:
    explicit MENUPROJ(QWidget* parent = nullptr);
    ~MENUPROJ() override;

    QLabel* messageLine() const { return messageLine_; }
    TextBox* numberBox() const { return number_; }
    TextBox* titleBox() const { return title_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* selectButton() const { return select_; }
    CloseButton* closeButton() const { return close_; }
    bool modified() const { return modified_; }

    // Shows the register's header row and the state that goes with it; run
    // when the screen opens and whenever the details screen closes.
    void activate();
    // Cleans the number in the box, as on leaving it.
    void leaveNumberBox();

    void saveDetails();
    void editDetails();
    void selectDatabase();

    // The close button and Esc: asks whether to apply the details when they
    // may have changed, then closes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showExistingRegister();
    void showNewRegister(const QString& title);
    void applyCurrentHeader();
    void refuse(const QString& text, const QString& title);

    std::unique_ptr<Table> velpj_;
    std::unique_ptr<Table> velpm_;
    QLabel* messageLine_;
    TextBox* number_;
    TextBox* title_;
    QPushButton* save_;
    QPushButton* edit_;
    QPushButton* select_;
    CloseButton* close_;
    bool modified_ = false;
};

// Opens the Database Selection Menu over parent and waits until it closes;
// `project` is empty afterwards when no register was confirmed.
void showDatabaseSelectionMenu(QWidget* parent = nullptr);

// The number a new register is offered: the name of its own folder, the
// last folder of the given path; for a register on a server, its schema.
QString proposedRegisterNumber(const QString& datalocation);

}  // namespace velmora
