#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace velmora {

class Table;

// RELOAD_PROJECT: loads the open register's number, title and settings into
// the program-wide variables and shows the back-up reminder when it is due.
// Uses the given tables at their current rows, or opens them from
// `datalocation` (VELPJ then at its first row).
void RELOAD_PROJECT(Table* velpj = nullptr, Table* velpm = nullptr);

// The back-up reminder screen, shown with the register's VELPM open and the
// stored date of the last back-up (empty when never backed up). The back-up
// part of the program installs it; while none is installed no reminder shows.
using BackupReminder = std::function<void(Table& velpm, const QString& lastBackup)>;
void setBackupReminder(BackupReminder reminder);

// True when a back-up made on lastBackup (text in the display date order,
// empty when never) is more than seven days before today.
bool backupIsOverdue(const QString& lastBackup, const QDate& today);

// Whether the Renewals Due list is offered when the register is opened:
// yes unless its setting row in VELPM says no, so a register without the
// row offers it.
bool renewalsListOffered(Table& velpm);
void setRenewalsListOffered(Table& velpm, bool offered);

}  // namespace velmora
