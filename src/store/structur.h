#pragma once

#include "structure_upgrade.h"
#include "widgets_screen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// The structure upgrade screen for the register in `datalocation`. A
// register older than the program is brought up to date by "Update
// Structure Now"; a newer one is only announced, and the user goes on with
// view-only rights. The screen is left by "Done" (once it is offered) or
// "Exit System", which ends the program; Esc does not leave it.
class STRUCTUR : public Screen, private StructureUpgradeProgress {
    Q_OBJECT
public:
    // storedVersion: the register's structure version as read by the
    // structure check, trailing blanks removed, empty when it has none.
    explicit STRUCTUR(const QString& storedVersion, QWidget* parent = nullptr);

    QLabel* messageLine() const { return message_; }
    QLabel* folderLine() const { return folder_; }
    QPlainTextEdit* textArea() const { return area_; }
    // The text area's content as written, line ends included.
    const QString& text() const { return text_; }
    QPushButton* updateButton() const { return update_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* exitButton() const { return exit_; }

    void reject() override;

private:
    void updateNow();
    // Shows and enables one of "Update Structure Now" and "Done", hides and
    // disables the other.
    void offer(QPushButton* button);

    void message(const QString& text) override;
    void addText(const QString& text) override;

    QLabel* message_;
    QLabel* folder_;
    QPlainTextEdit* area_;
    QString text_;
    QPushButton* update_;
    QPushButton* done_;
    QPushButton* exit_;
};

// UPDATE_STRU: the structure check of the register in `datalocation`. When
// its stored structure version is not the program's, shows STRUCTUR and
// waits until it closes.
void UPDATE_STRU();

}  // namespace velmora
