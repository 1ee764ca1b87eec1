#pragma once

#include <QImage>
#include <QString>

#include "report.h"
#include "table.h"

namespace velmora {

// What a report of the register shows of the register itself: its number,
// title and report logo, from the header table VELPJ.
struct RegisterHeading {
    QString number;  // without trailing blanks
    QString title;  // without trailing blanks
    QImage logo;  // null when there is none or it cannot be read
};

// The header row of the register numbered `number` in velpj (the cursor is
// not moved); all empty when there is no such row.
RegisterHeading readRegisterHeading(const Table& velpj, const QString& number);
// The open register's heading: its VELPJ opened for shared use, the row of
// pv().project.
RegisterHeading readRegisterHeading();

// The heading line of a report: "Database <number>: <title>", without the
// title part when the title is empty; empty for an empty heading (a register
// without its header row).
QString registerHeadingLine(const RegisterHeading& heading);

// The report's title, a first heading line naming the register (none for
// an empty heading), and the register's logo.
void setReportHeading(Report& report, const QString& reportTitle, const RegisterHeading& heading);

}  // namespace velmora
