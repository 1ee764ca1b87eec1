/*
 * Holds the layout of the register's tables in one place: their fields, widths and tags, and the
 * structure version each field came with. The list is built once, on first use, and the lookups
 * hand out references into it. Filtering by version gives either a whole table as one version has
 * it or just the fields one version added, which is what a structure upgrade needs.
 */
#include "schema.h"

#include <stdexcept>

namespace velmora::schema {

namespace {

// No version is passed, so the field counts as part of 1.00. Of these helpers only num can name a
// later one.
RegisterField chr(const QString& name, int width) { return {{name, FieldType::Character, width, 0}}; }
RegisterField num(const QString& name, int width, int decimals = 0, const QString& since = kStructure100)
{
    return {{name, FieldType::Numeric, width, decimals}, since};
}
// Types whose width is not chosen per field pass 0 for both width and decimals.
RegisterField date(const QString& name) { return {{name, FieldType::Date, 0, 0}}; }
RegisterField logical(const QString& name) { return {{name, FieldType::Logical, 0, 0}}; }
RegisterField memo(const QString& name) { return {{name, FieldType::Memo, 0, 0}}; }
RegisterField picture(const QString& name) { return {{name, FieldType::Picture, 0, 0}}; }
// The key expression is SQL over the fields named above; the engine refuses
// one that names a field the table lacks.
TagDef tagDef(const QString& name, const char* expression) { return {name, QString::fromLatin1(expression), false}; }

QVector<RegisterTable> buildTables()
{
    using namespace field;
    // The order of tables and fields here is the order callers get. Fields new in 1.01 stand last
    // in their table, so the 1.00 layout is the start of the 1.01 one. The version belongs to the
    // table's field, not to the name: MILEAGE is in VELEVENT from 1.00 but in VELASSET from 1.01.
    // The upgrade fills added fields with 0 and looks for them as Numeric. VELASS4 puts ' ' or 'Y'
    // before REGNO, which sorts the two groups apart.
    return {
        {table::VELPJ,
         {chr(PROJECTNO, 10), chr(PROJTITLE, 80), picture(LOGO), logical(FLAG)},
         {tagDef(tag::VELPJ, "PROJECTNO")}},
        {table::VELPM,
         {chr(DESIGNATOR, 1), chr(CODE, 2), chr(MAPPEDTO, 2), chr(DESCRIP, 30), logical(DEFAULT), memo(COMMENT),
          logical(FLAG)},
         {tagDef(tag::VELPM, "DESIGNATOR || CODE")}},
        {table::VELASSET,
         {chr(CODE, 10),
          chr(VIN, 17),
          chr(REGNO, 10),
          chr(ORIGREGNO, 10),
          date(DATEREG),
          chr(MANUFACT, 30),
          chr(MODEL, 30),
          chr(CARTYPE, 30),
          chr(SUPPLIER, 30),
          chr(POWERTYPE, 10),
          date(FIRSTREG),
          date(NEXTMOT),
          date(NEXTTAX),
          date(NEXTINS),
          date(NEXTSRV),
          date(ACQUIRED),
          date(DISPOSED),
          chr(SOLDTO, 30),
          picture(PHOTO),
          memo(COMMENTS),
          logical(FLAG),
          num(MILEAGE, 12, 0, kStructure101),
          num(NXTMILEAGE, 12, 0, kStructure101),
          num(MNRSRVMNTH, 2, 0, kStructure101),
          num(MJRSRVMNTH, 2, 0, kStructure101),
          num(MNRSRVDIST, 2, 0, kStructure101),
          num(MJRSRVDIST, 2, 0, kStructure101)},
         {tagDef(tag::VELASS1, "CODE"), tagDef(tag::VELASS2, "VIN"), tagDef(tag::VELASS3, "REGNO"),
          tagDef(tag::VELASS4, "CASE WHEN DISPOSED = '' THEN ' ' ELSE 'Y' END || REGNO")}},
        {table::VELEVENT,
         {chr(ASSETNO, 10), date(EDATE), chr(ETYPE, 3), num(COST, 12, 2), num(MILEAGE, 12), date(RENEWAL),
          memo(COMMENTS), picture(PHOTO), logical(FLAG), num(NXTMILEAGE, 12, 0, kStructure101)},
         {tagDef(tag::VELEVNT1, "ASSETNO || ETYPE || dtos(EDATE)")}},
        {table::VELATT,
         {chr(ASSETNO, 10), date(EDATE), chr(ETYPE, 3), chr(ATTFILE, 100), chr(ATTEXT, 3), logical(ACCEPTABLE),
          memo(COMMENTS), logical(FLAG)},
         {tagDef(tag::VELATT1, "ASSETNO || ETYPE || dtos(EDATE) || ATTFILE || ATTEXT")}},
        {table::VELDRIVE,
         {chr(NAMEREF, 30), chr(LICENCENO, 30), memo(CONVICTS), memo(COMMENTS), logical(FLAG)},
         {tagDef(tag::VELDRIV1, "NAMEREF")}},
        {table::VELUSER,
         {chr(ASSETNO, 10), chr(NAMEREF, 30), date(STARTDT), date(ENDDT), memo(COMMENTS), logical(FLAG)},
         {tagDef(tag::VELUSER1, "ASSETNO || dtos(STARTDT) || NAMEREF"),
          tagDef(tag::VELUSER2, "NAMEREF || dtos(STARTDT)")}},
        {table::VELHOL, {date(HDATE)}, {tagDef(tag::VELHOL, "dtos(HDATE)")}},
    };
}

}  // namespace

TableDef RegisterTable::def(const QString& structure) const
{
    // Tags carry no version and are all kept, so a key expression may use only fields that the
    // oldest structure has.
    TableDef d{name, {}, tags};
    for (const RegisterField& f : fields) {
        // Versions are compared as text, which works while they share one form such as "1.00";
        // "1.10" would sort before "1.9". For "1.00", VELASSET gets 21 of its 27 fields.
        if (f.since <= structure)
            d.fields.push_back(f.def);
    }
    return d;
}

QVector<FieldDef> RegisterTable::fieldsAddedIn(const QString& structure) const
{
    QVector<FieldDef> added;
    for (const RegisterField& f : fields) {
        // An exact match, so one step only: "1.01" gives six fields for VELASSET, NXTMILEAGE alone
        // for VELEVENT, and an empty list for the other tables.
        if (f.since == structure)
            added.push_back(f.def);
    }
    return added;
}

const TagDef& RegisterTable::tagNamed(const QString& tagName) const
{
    // Names are matched with letter case. The reference returned points into this table's own tags
    // and lasts no longer than the table.
    for (const TagDef& t : tags) {
        if (t.name == tagName)
            return t;
    }
    throw std::out_of_range("not a tag of " + name.toStdString() + ": " + tagName.toStdString());
}

const QVector<RegisterTable>& registerTables()
{
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // The language makes this first build happen once even with several threads.
    static const QVector<RegisterTable> tables = buildTables();
    return tables;
}

const RegisterTable& registerTable(const QString& name)
{
    // Letter case counts here too, so callers should pass the names from schema::table.
    for (const RegisterTable& t : registerTables()) {
        if (t.name == name)
            return t;
    }
    throw std::out_of_range("not a register table: " + name.toStdString());
}

}  // namespace velmora::schema
