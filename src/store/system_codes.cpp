/*
 * Reads and writes single fields of VELPM rows addressed by a designator and a code. The readers
 * seek the row and give back a default when it is missing; the writers, inside one transaction,
 * seek or append it and then replace one field of the row that is now current. A bookmark taken
 * first restores the table's place when the function returns. The number reader at the end works
 * on text alone.
 */
#include "system_codes.h"

#include "schema.h"
#include "table.h"
#include "table_bookmark.h"

namespace velmora {

namespace {

const QString kTag = schema::tag::VELPM;

// Each procedure puts VELPM's order and record back when it is done; from
// end of file the table is left on the row sought.
constexpr auto fromEnd = TableBookmark::AtEnd::Stay;

// The tag is searched with fixed widths, one character and then two: "0" with "-1" gives "0-1",
// and "0" with "7" gives "07" and a blank. Longer values are cut to fit.
QString key(const QString& designator, const QString& code)
{
    return designator.leftJustified(1, u' ', true) + code.leftJustified(2, u' ', true);
}

bool seekCode(Table& velpm, const QString& designator, const QString& code)
{
    velpm.setOrder(kTag);
    return velpm.seek(key(designator, code));
}

void seekOrAppend(Table& velpm, const QString& designator, const QString& code)
{
    if (seekCode(velpm, designator, code))
        return;
    Record row = velpm.blankRecord();
    row.set(schema::field::DESIGNATOR, designator);
    row.set(schema::field::CODE, code);
    velpm.append(row);
}

}  // namespace

QString GETDESCBYREF(Table& velpm, const QString& designator, const QString& code)
{
    const TableBookmark keep(velpm, fromEnd);
    // A missing row reads as thirty blanks, not as an empty string.
    if (!seekCode(velpm, designator, code))
        return QString(30, u' ');
    return velpm.record().text(schema::field::DESCRIP);
}

bool GETFLAGBYREF(Table& velpm, const QString& designator, const QString& code)
{
    const TableBookmark keep(velpm, fromEnd);
    if (!seekCode(velpm, designator, code))
        return false;
    return velpm.record().logical(schema::field::FLAG);
}

QString SETDESCBYREF(Table& velpm, const QString& designator, const QString& code, const QString& text)
{
    const TableBookmark keep(velpm, fromEnd);
    velpm.inTransaction([&] {
        seekOrAppend(velpm, designator, code);
        velpm.replace(schema::field::DESCRIP, text);
    });
    // The value is read before the bookmark is destroyed, so it still comes from the row just
    // written.
    return velpm.record().text(schema::field::DESCRIP);
}

bool SETFLAGBYREF(Table& velpm, const QString& designator, const QString& code, bool flag)
{
    const TableBookmark keep(velpm, fromEnd);
    velpm.inTransaction([&] {
        seekOrAppend(velpm, designator, code);
        velpm.replace(schema::field::FLAG, flag);
    });
    return velpm.record().logical(QStringLiteral("FLAG"));
}

QString codeComment(Table& velpm, const QString& designator, const QString& code)
{
    const TableBookmark keep(velpm, fromEnd);
    if (!seekCode(velpm, designator, code))
        return QString();
    return velpm.record().text(schema::field::COMMENT);
}

void setCodeComment(Table& velpm, const QString& designator, const QString& code, const QString& text)
{
    const TableBookmark keep(velpm, fromEnd);
    velpm.inTransaction([&] {
        seekOrAppend(velpm, designator, code);
        velpm.replace(schema::field::COMMENT, text);
    });
}

// "12.5 kg" gives 12.5, "1.2.3" stops at the second point and gives 1.2, and "-" alone fails the
// conversion and gives 0. An exponent is not read, so "1e5" gives 1.
double codeNumber(const QString& text)
{
    // Like a numeric conversion of text: the leading number, 0 when none.
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace velmora
