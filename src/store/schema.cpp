#include "schema.h"

#include <stdexcept>

namespace velmora::schema {

namespace {

RegisterField chr(const char* name, int width) { return {{QString::fromLatin1(name), FieldType::Character, width, 0}}; }
RegisterField num(const char* name, int width, int decimals = 0, const QString& since = kStructure100)
{
    return {{QString::fromLatin1(name), FieldType::Numeric, width, decimals}, since};
}
RegisterField date(const char* name) { return {{QString::fromLatin1(name), FieldType::Date, 0, 0}}; }
RegisterField logical(const char* name) { return {{QString::fromLatin1(name), FieldType::Logical, 0, 0}}; }
RegisterField memo(const char* name) { return {{QString::fromLatin1(name), FieldType::Memo, 0, 0}}; }
RegisterField picture(const char* name) { return {{QString::fromLatin1(name), FieldType::Picture, 0, 0}}; }
TagDef tag(const char* name, const char* expression) { return {QString::fromLatin1(name), QString::fromLatin1(expression), false}; }

QVector<RegisterTable> buildTables()
{
    return {
        {QStringLiteral("VELPJ"),
         {chr("PROJECTNO", 10), chr("PROJTITLE", 80), picture("LOGO"), logical("FLAG")},
         {tag("VELPJ", "PROJECTNO")}},
        {QStringLiteral("VELPM"),
         {chr("DESIGNATOR", 1), chr("CODE", 2), chr("MAPPEDTO", 2), chr("DESCRIP", 30), logical("DEFAULT"),
          memo("COMMENT"), logical("FLAG")},
         {tag("VELPM", "DESIGNATOR || CODE")}},
        {QStringLiteral("VELASSET"),
         {chr("CODE", 10), chr("VIN", 17), chr("REGNO", 10), chr("ORIGREGNO", 10), date("DATEREG"),
          chr("MANUFACT", 30), chr("MODEL", 30), chr("CARTYPE", 30), chr("SUPPLIER", 30), chr("POWERTYPE", 10),
          date("FIRSTREG"), date("NEXTMOT"), date("NEXTTAX"), date("NEXTINS"), date("NEXTSRV"), date("ACQUIRED"),
          date("DISPOSED"), chr("SOLDTO", 30), picture("PHOTO"), memo("COMMENTS"), logical("FLAG"),
          num("MILEAGE", 12, 0, kStructure101), num("NXTMILEAGE", 12, 0, kStructure101),
          num("MNRSRVMNTH", 2, 0, kStructure101), num("MJRSRVMNTH", 2, 0, kStructure101),
          num("MNRSRVDIST", 2, 0, kStructure101), num("MJRSRVDIST", 2, 0, kStructure101)},
         {tag("VELASS1", "CODE"), tag("VELASS2", "VIN"), tag("VELASS3", "REGNO"),
          tag("VELASS4", "CASE WHEN DISPOSED = '' THEN ' ' ELSE 'Y' END || REGNO")}},
        {QStringLiteral("VELEVENT"),
         {chr("ASSETNO", 10), date("EDATE"), chr("ETYPE", 3), num("COST", 12, 2), num("MILEAGE", 12),
          date("RENEWAL"), memo("COMMENTS"), picture("PHOTO"), logical("FLAG"),
          num("NXTMILEAGE", 12, 0, kStructure101)},
         {tag("VELEVNT1", "ASSETNO || ETYPE || dtos(EDATE)")}},
        {QStringLiteral("VELATT"),
         {chr("ASSETNO", 10), date("EDATE"), chr("ETYPE", 3), chr("ATTFILE", 100), chr("ATTEXT", 3),
          logical("ACCEPTABLE"), memo("COMMENTS"), logical("FLAG")},
         {tag("VELATT1", "ASSETNO || ETYPE || dtos(EDATE) || ATTFILE || ATTEXT")}},
        {QStringLiteral("VELDRIVE"),
         {chr("NAMEREF", 30), chr("LICENCENO", 30), memo("CONVICTS"), memo("COMMENTS"), logical("FLAG")},
         {tag("VELDRIV1", "NAMEREF")}},
        {QStringLiteral("VELUSER"),
         {chr("ASSETNO", 10), chr("NAMEREF", 30), date("STARTDT"), date("ENDDT"), memo("COMMENTS"), logical("FLAG")},
         {tag("VELUSER1", "ASSETNO || dtos(STARTDT) || NAMEREF"), tag("VELUSER2", "NAMEREF || dtos(STARTDT)")}},
        {QStringLiteral("VELHOL"), {date("HDATE")}, {tag("VELHOL", "dtos(HDATE)")}},
    };
}

}  // namespace

TableDef RegisterTable::def(const QString& structure) const
{
    TableDef d{name, {}, tags};
    for (const RegisterField& f : fields) {
        if (f.since <= structure)
            d.fields.push_back(f.def);
    }
    return d;
}

QVector<FieldDef> RegisterTable::fieldsAddedIn(const QString& structure) const
{
    QVector<FieldDef> added;
    for (const RegisterField& f : fields) {
        if (f.since == structure)
            added.push_back(f.def);
    }
    return added;
}

const QVector<RegisterTable>& registerTables()
{
    static const QVector<RegisterTable> tables = buildTables();
    return tables;
}

const RegisterTable& registerTable(const QString& name)
{
    for (const RegisterTable& t : registerTables()) {
        if (t.name == name)
            return t;
    }
    throw std::out_of_range("not a register table: " + name.toStdString());
}

}  // namespace velmora::schema
