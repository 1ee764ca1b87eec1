#pragma once

#include "widgets_screen.h"

class QCheckBox;
class QPushButton;

namespace velmora {

class Table;

// The back-up reminder: says since when the register has not been backed
// up; "Don't show me this again" switches the reminder off for the register.
class WARNBACK : public Screen {
    Q_OBJECT
public:
    // velpm: the register's system codes, open; lastBackup: the stored date
    // of the last back-up as text, empty when never.
    WARNBACK(Table& velpm, const QString& lastBackup, QWidget* parent = nullptr);

    static QString reminderText(const QString& lastBackup);

    QCheckBox* dontShowAgain() const { return dontShow_; }
    QPushButton* okButton() const { return ok_; }

private:
    void confirm();

    Table& velpm_;
    QCheckBox* dontShow_;
    QPushButton* ok_;
};

// Makes RELOAD_PROJECT show WARNBACK when a back-up is due.
void installBackupReminder();

}  // namespace velmora
