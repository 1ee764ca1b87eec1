#include "register_settings.h"

#include <QDate>

#include "date_text.h"
#include "program_variables.h"
#include "system_codes.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "register_tables.h"

namespace velmora {

namespace {

BackupReminder& installedReminder()
{
    static BackupReminder reminder;
    return reminder;
}

const QString kSettings = QStringLiteral("0");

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
    return *made < today.addDays(-7);
}

void RELOAD_PROJECT(Table* velpjGiven, Table* velpmGiven)
{
    ProgramVariables& v = pv();
    {
        TableInUse velpj(velpjGiven, QStringLiteral("VELPJ"));
        if (!velpjGiven)
            velpj->goTop();
        const Record header = velpj->record();
        v.project = trimRight(header.text(QStringLiteral("PROJECTNO")));
        v.projtitle = trimRight(header.text(QStringLiteral("PROJTITLE")));
    }

    TableInUse velpm(velpmGiven, QStringLiteral("VELPM"));
    if (v.fixdays.isEmpty()) {
        v.inhibitdays = trimRight(GETDESCBYREF(*velpm, kSettings, QStringLiteral("-2")));
        if (v.inhibitdays.isEmpty())
            v.inhibitdays = QStringLiteral("SAT,SUN,");
    } else {
        v.inhibitdays = v.fixdays;
    }

    v.backupwarning = GETFLAGBYREF(*velpm, kSettings, QStringLiteral("BK"));
    v.autoids = GETFLAGBYREF(*velpm, kSettings, QStringLiteral("AI"));
    v.americanDates = GETDESCBYREF(*velpm, kSettings, QStringLiteral("DT")).startsWith(QLatin1String("US"));

    const QString lastBackup = trimRight(GETDESCBYREF(*velpm, kSettings, QStringLiteral("BK")));
    if (v.backupwarning && backupIsOverdue(lastBackup, ui().today()) && installedReminder())
        installedReminder()(*velpm, lastBackup);

    v.warningperiod = codeNumber(GETDESCBYREF(*velpm, kSettings, QStringLiteral("-3")));
    if (v.warningperiod < 1)
        v.warningperiod = 14;
    v.warningdistance = codeNumber(GETDESCBYREF(*velpm, kSettings, QStringLiteral("-4")));
    if (v.warningdistance < 1)
        v.warningdistance = 1000;
}

}  // namespace velmora
