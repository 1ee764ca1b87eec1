/*
 * Holds the two fixed lists of fields an import can fill and matches a file's headings against
 * them. importFields() picks the list by kind, and both the lookup by name and matchHeader() walk
 * that list, so a field added to it is known to both. Headings and names are compared only in the
 * reduced form that comparable() gives.
 */
#include "import_fields.h"

#include <QSet>

#include <algorithm>

#include "schema.h"
#include "vehicle_entry_rules.h"

namespace velmora {

namespace {

// A heading as it is compared: letters and digits only, in capitals.
QString comparable(const QString& heading)
{
    // "Reg. No." and "REG NO" both become REGNO, and "V.I.N." becomes VIN; a heading of
    // punctuation alone becomes empty text.
    QString letters;
    for (const QChar c : heading) {
        if (c.isLetterOrNumber())
            letters += c.toUpper();
    }
    return letters;
}

const QVector<ImportField>& vehicleFields()
{
    using namespace schema::field;
    const QString& intervalPattern = serviceIntervalPattern;
    const QString& mileagePattern = vehicleMileagePattern;
    // Built on the first call and kept until the program ends, so the references and the pointers
    // from importField() stay valid. Entries that stop after the caption take the defaults of
    // ImportField: no other headings, letter case kept, no pattern.
    static const QVector<ImportField> fields{
        {REGNO, "Vehicle Registration No.", {"Reg No.", "Registration"}, true},
        {MANUFACT, "Manufacturer", {"Maker"}, true},
        {MODEL, "Model", {}, true},
        {VIN, "V.I.N.", {}, true},
        {SUPPLIER, "Supplier", {}, true},
        {POWERTYPE, "Power Type", {}, true},
        {CARTYPE, "Vehicle Type", {}, true},
        {ORIGREGNO, "Original Reg. No.", {}, true},
        {DATEREG, "Reg. Changed"},
        {FIRSTREG, "First Registered"},
        {ACQUIRED, "Acquired"},
        {DISPOSED, "Disposed"},
        {SOLDTO, "Disposed of to", {}, true},
        {MJRSRVDIST, "Major Service - Mileage", {}, false, intervalPattern},
        {MJRSRVMNTH, "Major Service - Months", {}, false, intervalPattern},
        {MNRSRVDIST, "Minor Service - Mileage", {}, false, intervalPattern},
        {MNRSRVMNTH, "Minor Service - Months", {}, false, intervalPattern},
        {COMMENTS, "Comments", {"Comments / Notes:", "Notes"}},
        {MILEAGE, "Mileage", {}, false, mileagePattern},
        {NEXTMOT, "Next MOT"},
        {NEXTTAX, "Next TAX"},
        {NEXTSRV, "Next Service"},
        {NEXTINS, "Next Insurance"},
        {NXTMILEAGE, "Next Mileage", {}, false, mileagePattern},
    };
    return fields;
}

const QVector<ImportField>& eventFields()
{
    using namespace schema::field;
    static const QVector<ImportField> fields{
        {REGNO, "Reg No.", {"Vehicle Registration No.", "Registration"}, true},
        {ETYPE, "Type", {"Event Type"}, true},
        {EDATE, "Date"},
        {RENEWAL, "Renewal Date", {"Renewal", "Next Service Due"}},
        {MILEAGE, "Mileage"},
        {NXTMILEAGE, "Next Service at Mileage", {"Next Mileage"}},
        {COST, "Total Cost", {"Cost"}},
        {COMMENTS, "Comments", {"Notes"}},
    };
    return fields;
}

}  // namespace

const QVector<ImportField>& importFields(CsvImportKind kind)
{
    return kind == CsvImportKind::Vehicles ? vehicleFields() : eventFields();
}

const ImportField* importField(CsvImportKind kind, const QString& name)
{
    for (const ImportField& field : importFields(kind)) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

// The result has exactly one entry for each heading, in the same order, since callers index it by
// column. Headings "Reg No.", "Colour", "Registration" for vehicles give REGNO, empty, empty: the
// third names REGNO too, but the first column has taken it.
QStringList matchHeader(CsvImportKind kind, const QStringList& header)
{
    QStringList matching;
    QSet<QString> taken;
    for (const QString& heading : header) {
        const QString wanted = comparable(heading);
        QString found;
        for (const ImportField& field : importFields(kind)) {
            QStringList names{field.name, field.caption};
            names += field.otherHeadings;
            const bool named = std::any_of(names.begin(), names.end(),
                                           [&](const QString& name) { return comparable(name) == wanted; });
            // A field already taken does not end the search, so the heading may still go to a
            // later field that it names.
            if (named && !taken.contains(field.name)) {
                found = field.name;
                break;
            }
        }
        if (!found.isEmpty())
            taken.insert(found);
        matching.append(found);
    }
    return matching;
}

}  // namespace velmora
