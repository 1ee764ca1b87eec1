/*
 * Puts register numbers and codes into the form the tables hold, and reads settings with a
 * fallback for a value that is missing or too small.
 */
#include "menuproj_rules.h"

#include "chanproj_tables.h"
#include "program_variables.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

QString cleanRegisterNumber(const QString& typed)
{
    // Trailing blanks go first, or the loop would turn them into '_': "A 1  " becomes "A_1", not
    // "A_1__".
    QString number = trimRight(typed);
    for (QChar& c : number) {
        if (c == u' ' || c == u'&' || c == u'/' || c == u'\\' || c == u'+' || c == u'.')
            c = u'_';
    }
    return registerNumberKey(number);
}

bool hasSystemCode(const Table& velpm, const QString& designator, const QString& code)
{
    // The key has a fixed width of 1 + 2 characters: "A" and "B" give "AB " with a blank at the
    // end.
    const QString key = designator.leftJustified(1, u' ', true) + code.leftJustified(2, u' ', true);
    return !velpm.rows(schema::tag::VELPM, key, 1).isEmpty();
}

QString nonWorkingDaysInForce(Table& velpm)
{
    if (!pv().fixdays.isEmpty())
        return pv().fixdays;
    const QString stored = trimRight(GETDESCBYREF(velpm, schema::setting::designator, schema::setting::workingDays));
    return stored.isEmpty() ? QStringLiteral("SAT,SUN,") : stored;
}

// The fraction is cut off: 0.9 gives 14, 20.7 gives 20.
int warningPeriodFrom(double stored) { return stored < 1 ? 14 : static_cast<int>(stored); }

int warningDistanceFrom(double stored) { return stored < 1 ? 1000 : static_cast<int>(stored); }

QString systemCodeNumber(int number) { return QString::number(number).rightJustified(10, u' '); }

bool registerUsesUsDates(Table& velpm)
{
    return GETDESCBYREF(velpm, schema::setting::designator, schema::setting::dateOrder).startsWith(QLatin1String("US"));
}

}  // namespace velmora
