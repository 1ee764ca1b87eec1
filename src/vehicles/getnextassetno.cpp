/*
 * Gives out vehicle codes: the last code in code order is read as a number, raised by one and
 * padded back to text.
 */
#include "getnextassetno.h"

#include "schema.h"
#include "table.h"
#include "table_bookmark.h"

namespace velmora {

namespace {

constexpr int kCodeWidth = 10;

// The number at the start of a code, leading blanks skipped; 0 without one.
qint64 codeNumber(const QString& code)
{
    const QString text = code.trimmed();
    qint64 number = 0;
    // Stops at the first character that is no digit: "12A7" gives 12.
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

}  // namespace

// The leading blanks make text order follow number order: "         9" sorts before "        10",
// so the last row holds the highest number.
QString vehicleCodeText(qint64 number) { return QString::number(number).rightJustified(kCodeWidth, u' '); }

QString GETNEXTASSETNO(Table& velasset)
{
    qint64 last = 0;
    {
        // The inner block ends the bookmark's life before the code is returned.
        const TableBookmark kept(velasset);
        velasset.setOrder(schema::tag::VELASS1);
        velasset.goBottom();
        last = velasset.eof() ? 0 : codeNumber(velasset.record().text(schema::field::CODE));
    }
    return vehicleCodeText(last + 1);
}

QString appendWithNextCode(Table& velasset, Record vehicle)
{
    QString code;
    velasset.inTransaction([&] {
        code = GETNEXTASSETNO(velasset);
        vehicle.set(schema::field::CODE, code);
        velasset.append(vehicle);
    });
    return code;
}

}  // namespace velmora
