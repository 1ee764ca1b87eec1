#pragma once

#include <memory>

#include "widgets_screen.h"

class QPushButton;
class QTableView;
class QToolButton;

namespace velmora {

class CloseButton;
class DriversModel;
class EditBox;
class Table;

// The drivers register: every driver in name order, with the current
// driver's convictions and comments in two boxes below the list. Text
// typed into a box is stored for the driver it shows when the box is left.
class DRIVERS : public Screen {
    Q_OBJECT
public:
    explicit DRIVERS(QWidget* parent = nullptr);
    ~DRIVERS() override;

    QTableView* list() const { return list_; }
    DriversModel* model() const { return model_; }
    EditBox* convictionsBox() const { return convictions_; }
    EditBox* commentsBox() const { return comments_; }
    QToolButton* convictionsSpellButton() const { return convictionsSpell_; }
    QToolButton* commentsSpellButton() const { return commentsSpell_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    CloseButton* closeButton() const { return close_; }

    // The driver at the list's current row; 0 when the list is empty.
    qint64 currentRecno() const;

    void addDriver();
    void editDriver();
    void deleteDriver();
    // The two boxes' texts into the driver they show, where changed.
    void storeBoxes();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // Reads the list again, makes the row of recno current (the first when
    // it is not listed) and gives the list the focus.
    void reload(qint64 recno);
    void showCurrentDriver();
    void storeBox(EditBox* box, const QString& field);

    std::unique_ptr<Table> veldrive_;
    DriversModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    EditBox* convictions_ = nullptr;
    EditBox* comments_ = nullptr;
    QToolButton* convictionsSpell_ = nullptr;
    QToolButton* commentsSpell_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    CloseButton* close_ = nullptr;
    qint64 shownRecno_ = 0;  // the driver the boxes show
};

// Opens DRIVERS modal over parent, on the register at datalocation.
void showDrivers(QWidget* parent);

}  // namespace velmora
