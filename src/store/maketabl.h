#pragma once

#include <QMap>

#include "make_tables.h"
#include "widgets_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;
class TextBox;

// The Make Tables screen: makes, packs and re-indexes the register in
// `datalocation`. An automatic run (a new register) starts as soon as the
// screen is shown and closes it when done; a maintenance run starts on
// "Do It!" and ends the program when done.
class MAKETABL : public Screen, private MakeTablesProgress {
    Q_OBJECT
public:
    explicit MAKETABL(bool automatic, QWidget* parent = nullptr);

    // "Do It!": runs the make; once it shows "Continue", closes the screen.
    void doIt();

    QLabel* messageLine() const { return messageLine_; }
    // The progress box of a register table, or of "Others".
    QLineEdit* box(const QString& table) const { return boxes_.value(table); }
    QPushButton* doItButton() const { return doIt_; }
    CloseButton* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run();
    void finishAutomaticRun();
    void write(QLineEdit* box, const QString& text);

    void message(const QString& text) override;
    void tableText(const QString& table, const QString& text) override;
    void othersText(const QString& text) override;

    bool automatic_;
    bool started_ = false;
    bool finished_ = false;
    QLabel* messageLine_;
    QMap<QString, QLineEdit*> boxes_;
    QPushButton* doIt_;
    CloseButton* close_;
};

// Shows the Make Tables screen modally; automatic: a new register's run.
void showMakeTables(bool automatic);

}  // namespace velmora
