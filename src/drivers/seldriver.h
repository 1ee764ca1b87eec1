#pragma once

#include <QString>

#include "widgets_screen.h"

class QPushButton;
class QTableWidget;

namespace velmora {

class CloseButton;
class Table;

// The driver picker: every driver of the register in name order, in one
// list. It opens on the driver named as passed in; on the first driver
// when none has that name, on the last when the name passed in is empty.
// "Select Driver" or a double click takes the highlighted name; quit takes
// none.
class SELDRIVER : public Screen {
    Q_OBJECT
public:
    // veldrive is VELDRIVE as the caller holds it open; only read.
    SELDRIVER(const Table& veldrive, const QString& name, QWidget* parent = nullptr);

    QTableWidget* list() const { return list_; }
    QPushButton* selectButton() const { return select_; }
    CloseButton* quitButton() const { return quit_; }

    // The name taken: the highlighted driver's after Select, else empty.
    const QString& chosenName() const { return chosen_; }

    void selectHighlighted();

private:
    void build();
    void fill(const Table& veldrive, const QString& name);

    QTableWidget* list_ = nullptr;
    QPushButton* select_ = nullptr;
    CloseButton* quit_ = nullptr;
    QString chosen_;
};

// Opens SELDRIVER modal over parent; returns the name taken, empty when
// the picker was quitted or the register has no drivers.
QString showSelDriver(const Table& veldrive, const QString& name, QWidget* parent);

}  // namespace velmora
