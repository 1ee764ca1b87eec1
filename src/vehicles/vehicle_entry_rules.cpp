#include "vehicle_entry_rules.h"

#include "schema.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

const QStringList& powerTypeChoices()
{
    static const QStringList choices{QStringLiteral("PETROL"),   QStringLiteral("DIESEL"), QStringLiteral("LPG"),
                                     QStringLiteral("ELECTRIC"), QStringLiteral("MIXED"),  QStringLiteral("OTHER")};
    return choices;
}

const QStringList& vehicleTypeChoices()
{
    static const QStringList choices{QStringLiteral("CAR"),   QStringLiteral("VAN"),     QStringLiteral("MPV"),
                                     QStringLiteral("COACH"), QStringLiteral("M.CYCLE"), QStringLiteral("CYCLE")};
    return choices;
}

bool registrationInUse(Table& velasset, const QString& regno)
{
    const QString number = trimRight(regno);
    if (number.isEmpty())
        return false;
    // The key is the stored, padded field, so a key of full width matches
    // the whole number only.
    int width = 0;
    for (const FieldDef& field : velasset.fields()) {
        if (field.name.compare(schema::field::REGNO, Qt::CaseInsensitive) == 0)
            width = field.width;
    }
    velasset.setOrder(schema::tag::VELASS3);
    return velasset.seek(number.leftJustified(width, u' ', true));
}

}  // namespace velmora
