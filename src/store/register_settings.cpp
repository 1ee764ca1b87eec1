/*
 * Loads the open register's title and settings into the program-wide variables and shows the
 * back-up reminder when it is due. Number and title come from the header row, the rest from the
 * system codes, with defaults for values that are blank or too small. The reminder is a callback,
 * so it has to be installed before the reload that should show it.
 */
#include "register_settings.h"

#include <QDate>

#include "date_text.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"

namespace velmora {

namespace {

BackupReminder& installedReminder()
{
    // Built on first use, so a reminder can be installed even while other static objects are still
    // being set up.
    static BackupReminder reminder;
    return reminder;
}

// The table given, or one opened from the register folder for this call.
class TableInUse {
public:
    TableInUse(Table* given, const QString& name)
    {
        if (given) {
            table_ = given;
        } else {
            owned_ = openRegisterTable(name);
            table_ = owned_.get();
        }
    }
    Table& operator*() const { return *table_; }
    Table* operator->() const { return table_; }

private:
    // Empty when the table was given: the caller then keeps ownership, and table_ only points to
    // it. Otherwise the table lives as long as this object.
    std::unique_ptr<Table> owned_;
    Table* table_ = nullptr;
};

}  // namespace

void setBackupReminder(BackupReminder reminder) { installedReminder() = std::move(reminder); }

bool backupIsOverdue(const QString& lastBackup, const QDate& today)
{
    // An empty date, or text that is no date, is earlier than every date.
    const std::optional<QDate> made = parseDateText(trimRight(lastBackup));
    if (!made || made->isNull())
        return true;
    // Exactly seven days is not overdue: with today the 15th, a back-up of the 8th passes and one
    // of the 7th does not.
    return *made < today.addDays(-7);
}

void RELOAD_PROJECT(Table* velpjGiven, Table* velpmGiven)
{
    ProgramVariables& v = pv();
    {
        // The enclosing block ends the use of VELPJ, and closes it if opened here, before VELPM is
        // needed.
        TableInUse velpj(velpjGiven, schema::table::VELPJ);
        if (!velpjGiven)
            velpj->goTop();
        const Record header = velpj->record();
        v.project = trimRight(header.text(schema::field::PROJECTNO));
        v.projtitle = trimRight(header.text(schema::field::PROJTITLE));
    }

    TableInUse velpm(velpmGiven, schema::table::VELPM);
    // A value in fixdays takes precedence, and the register's own working days are then not read.
    if (v.fixdays.isEmpty()) {
        v.inhibitdays = trimRight(GETDESCBYREF(*velpm, schema::setting::designator, schema::setting::workingDays));
        if (v.inhibitdays.isEmpty())
            v.inhibitdays = QStringLiteral("SAT,SUN,");
    } else {
        v.inhibitdays = v.fixdays;
    }

    v.backupwarning = GETFLAGBYREF(*velpm, schema::setting::designator, schema::setting::backup);
    v.autoids = GETFLAGBYREF(*velpm, schema::setting::designator, schema::setting::autoIds);
    // Set before the overdue test below, because the stored back-up date is text in the display
    // date order.
    v.americanDates =
        GETDESCBYREF(*velpm, schema::setting::designator, schema::setting::dateOrder).startsWith(QLatin1String("US"));

    // The same row serves twice: its flag switches the reminder on, its description holds the date
    // of the last back-up.
    const QString lastBackup = trimRight(GETDESCBYREF(*velpm, schema::setting::designator, schema::setting::backup));
    if (v.backupwarning && backupIsOverdue(lastBackup, ui().today()) && installedReminder())
        installedReminder()(*velpm, lastBackup);

    v.warningperiod = codeNumber(GETDESCBYREF(*velpm, schema::setting::designator, schema::setting::warningPeriod));
    // Zero and negative numbers give way to the default; 1 is the smallest period kept.
    if (v.warningperiod < 1)
        v.warningperiod = 14;
    v.warningdistance = codeNumber(GETDESCBYREF(*velpm, schema::setting::designator, schema::setting::warningDistance));
    if (v.warningdistance < 1)
        v.warningdistance = 1000;
}

bool renewalsListOffered(Table& velpm)
{
    // The row stores the refusal, hence the negation here and in the setter.
    return !GETFLAGBYREF(velpm, schema::setting::designator, schema::setting::renewalsNotOffered);
}

void setRenewalsListOffered(Table& velpm, bool offered)
{
    SETFLAGBYREF(velpm, schema::setting::designator, schema::setting::renewalsNotOffered, !offered);
}

}  // namespace velmora
