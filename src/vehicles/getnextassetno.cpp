#include "getnextassetno.h"

#include "schema.h"
#include "table.h"

namespace velmora {

namespace {

constexpr int kCodeWidth = 10;

// The number at the start of a code, leading blanks skipped; 0 without one.
qint64 codeNumber(const QString& code)
{
    const QString text = code.trimmed();
    qint64 number = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

// Puts the table back on the record it was on (end of file when it was there).
void restorePosition(Table& table, const QString& order, qint64 recno)
{
    table.setOrder(order);
    if (recno == 0 || !table.goRecord(recno)) {
        table.goBottom();
        table.skip();
    }
}

}  // namespace

QString vehicleCodeText(qint64 number) { return QString::number(number).rightJustified(kCodeWidth, u' '); }

QString GETNEXTASSETNO(Table& velasset)
{
    const QString order = velasset.order();
    const qint64 recno = velasset.recno();
    velasset.setOrder(schema::tag::VELASS1);
    velasset.goBottom();
    const qint64 last = velasset.eof() ? 0 : codeNumber(velasset.record().text(schema::field::CODE));
    restorePosition(velasset, order, recno);
    return vehicleCodeText(last + 1);
}

}  // namespace velmora
