/*
 * Holds the fixed choices and the checks behind vehicle entry, free of any widget. The checks
 * return what is wrong as text and leave showing it to the caller. The registration checks reorder
 * the table and move its cursor, while missingVehicleField just reads the record it is given.
 */
#include "vehicle_entry_rules.h"

#include <QVector>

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
    // seek searches the order in force, so the registration tag must be set first; it stays set
    // after the return.
    velasset.setOrder(schema::tag::VELASS3);
    // With a width of 10, AB12 is sought with six blanks after it and so misses AB12 CDE. The last
    // argument cuts a longer number to the width.
    return velasset.seek(number.leftJustified(width, u' ', true));
}

std::optional<RefusedRegistration> newRegistrationRefused(Table& velasset, const QString& regno)
{
    // Tested first because registrationInUse answers false for an empty number, which would
    // otherwise be accepted.
    if (regno.trimmed().isEmpty())
        return RefusedRegistration{QStringLiteral("You must complete the Reg. No. to add a vehicle"),
                                   QStringLiteral("Complete Reg. No.")};
    if (registrationInUse(velasset, regno))
        return RefusedRegistration{QStringLiteral("A vehicle with that Reg. No. already exists."),
                                   QStringLiteral("Existing Vehicle")};
    return std::nullopt;
}

std::optional<MissingVehicleField> missingVehicleField(const Record& values, bool firstRegisteredRequired)
{
    using namespace schema::field;
    const auto textEmpty = [&](const QString& field) { return values.text(field).trimmed().isEmpty(); };
    // The list order decides which message appears: with Model and Vehicle Type both blank, Model
    // is returned. When First Registered is not required its entry is false and is passed over.
    const QVector<std::pair<bool, MissingVehicleField>> required{
        {textEmpty(MANUFACT), {MANUFACT, QStringLiteral("You must complete the 'Manufacturer'")}},
        {textEmpty(MODEL), {MODEL, QStringLiteral("You must complete the 'Model'")}},
        {textEmpty(POWERTYPE), {POWERTYPE, QStringLiteral("You must complete the 'Power Type'")}},
        {textEmpty(CARTYPE), {CARTYPE, QStringLiteral("You must complete the 'Vehicle Type'")}},
        {firstRegisteredRequired && values.date(FIRSTREG).isNull(),
         {FIRSTREG, QStringLiteral("You must complete 'First Registered'")}},
    };
    for (const auto& [empty, missing] : required) {
        if (empty)
            return missing;
    }
    return std::nullopt;
}

}  // namespace velmora
