/*
 * Finds a register's header row by its number and turns it into the heading of a report. A missing
 * row travels through as an empty heading, which ends as a report with no heading line and a null
 * logo.
 */
#include "register_heading.h"

#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// The number as the header's key stores it: padded with blanks, or cut, to
// the field's width, so that a number is not found by a longer one it begins.
QString numberKey(const Table& velpj, const QString& number)
{
    // With a field width of 6, "12" becomes "12" and four blanks, which "123" does not match,
    // while "1234567" is cut to "123456".
    for (const FieldDef& field : velpj.fields()) {
        if (field.name.compare(schema::field::PROJECTNO, Qt::CaseInsensitive) == 0)
            return number.left(field.width).leftJustified(field.width, u' ');
    }
    return number;
}

}  // namespace

RegisterHeading readRegisterHeading(const Table& velpj, const QString& number)
{
    const QVector<Record> found = velpj.rows(schema::tag::VELPJ, numberKey(velpj, number), 1);
    if (found.isEmpty())
        return {};
    const Record& header = found.front();
    return {trimRight(header.text(schema::field::PROJECTNO)), trimRight(header.text(schema::field::PROJTITLE)),
            QImage::fromData(header.bytes(schema::field::LOGO))};
}

RegisterHeading readRegisterHeading()
{
    const auto velpj = openRegisterTable(schema::table::VELPJ, schema::tag::VELPJ);
    return readRegisterHeading(*velpj, pv().project);
}

QString registerHeadingLine(const RegisterHeading& heading)
{
    // A title alone still makes a line: an empty number with the title "Vans" gives "Database :
    // Vans".
    if (heading.number.isEmpty() && heading.title.isEmpty())
        return QString();
    QString line = QStringLiteral("Database ") + heading.number;
    if (!heading.title.isEmpty())
        line += QStringLiteral(": ") + heading.title;
    return line;
}

void setReportHeading(Report& report, const QString& reportTitle, const RegisterHeading& heading)
{
    report.title = reportTitle;
    const QString line = registerHeadingLine(heading);
    // Replaces the list instead of adding to it, so a second call leaves no line of the first
    // heading.
    report.headingLines = line.isEmpty() ? QStringList() : QStringList{line};
    report.logo = heading.logo;
}

}  // namespace velmora
