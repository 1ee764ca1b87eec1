#pragma once

#include <QString>
#include <QVector>

#include "table.h"

namespace velmora::schema {

// The names of the register's tables, tags and fields, spelt as they are
// stored. Code names them through these, so a misspelt name does not build.
// They are QStrings because the table engine takes const QString&: passing
// one builds nothing. The tags' key expressions are in schema.cpp.
namespace table {
inline const QString VELPJ = QStringLiteral("VELPJ");
inline const QString VELPM = QStringLiteral("VELPM");
inline const QString VELASSET = QStringLiteral("VELASSET");
inline const QString VELEVENT = QStringLiteral("VELEVENT");
inline const QString VELATT = QStringLiteral("VELATT");
inline const QString VELDRIVE = QStringLiteral("VELDRIVE");
inline const QString VELUSER = QStringLiteral("VELUSER");
inline const QString VELHOL = QStringLiteral("VELHOL");
}  // namespace table

namespace tag {
inline const QString VELPJ = QStringLiteral("VELPJ");
inline const QString VELPM = QStringLiteral("VELPM");
inline const QString VELASS1 = QStringLiteral("VELASS1");
inline const QString VELASS2 = QStringLiteral("VELASS2");
inline const QString VELASS3 = QStringLiteral("VELASS3");
inline const QString VELASS4 = QStringLiteral("VELASS4");
inline const QString VELEVNT1 = QStringLiteral("VELEVNT1");
inline const QString VELATT1 = QStringLiteral("VELATT1");
inline const QString VELDRIV1 = QStringLiteral("VELDRIV1");
inline const QString VELUSER1 = QStringLiteral("VELUSER1");
inline const QString VELUSER2 = QStringLiteral("VELUSER2");
inline const QString VELHOL = QStringLiteral("VELHOL");
}  // namespace tag

// Each field once, under the first table above that has it.
namespace field {
// VELPJ
inline const QString PROJECTNO = QStringLiteral("PROJECTNO");
inline const QString PROJTITLE = QStringLiteral("PROJTITLE");
inline const QString LOGO = QStringLiteral("LOGO");
inline const QString FLAG = QStringLiteral("FLAG");
// VELPM
inline const QString DESIGNATOR = QStringLiteral("DESIGNATOR");
inline const QString CODE = QStringLiteral("CODE");
inline const QString MAPPEDTO = QStringLiteral("MAPPEDTO");
inline const QString DESCRIP = QStringLiteral("DESCRIP");
inline const QString DEFAULT = QStringLiteral("DEFAULT");
inline const QString COMMENT = QStringLiteral("COMMENT");
// VELASSET
inline const QString VIN = QStringLiteral("VIN");
inline const QString REGNO = QStringLiteral("REGNO");
inline const QString ORIGREGNO = QStringLiteral("ORIGREGNO");
inline const QString DATEREG = QStringLiteral("DATEREG");
inline const QString MANUFACT = QStringLiteral("MANUFACT");
inline const QString MODEL = QStringLiteral("MODEL");
inline const QString CARTYPE = QStringLiteral("CARTYPE");
inline const QString SUPPLIER = QStringLiteral("SUPPLIER");
inline const QString POWERTYPE = QStringLiteral("POWERTYPE");
inline const QString FIRSTREG = QStringLiteral("FIRSTREG");
inline const QString NEXTMOT = QStringLiteral("NEXTMOT");
inline const QString NEXTTAX = QStringLiteral("NEXTTAX");
inline const QString NEXTINS = QStringLiteral("NEXTINS");
inline const QString NEXTSRV = QStringLiteral("NEXTSRV");
inline const QString ACQUIRED = QStringLiteral("ACQUIRED");
inline const QString DISPOSED = QStringLiteral("DISPOSED");
inline const QString SOLDTO = QStringLiteral("SOLDTO");
inline const QString PHOTO = QStringLiteral("PHOTO");
inline const QString COMMENTS = QStringLiteral("COMMENTS");
inline const QString MILEAGE = QStringLiteral("MILEAGE");
inline const QString NXTMILEAGE = QStringLiteral("NXTMILEAGE");
inline const QString MNRSRVMNTH = QStringLiteral("MNRSRVMNTH");
inline const QString MJRSRVMNTH = QStringLiteral("MJRSRVMNTH");
inline const QString MNRSRVDIST = QStringLiteral("MNRSRVDIST");
inline const QString MJRSRVDIST = QStringLiteral("MJRSRVDIST");
// VELEVENT
inline const QString ASSETNO = QStringLiteral("ASSETNO");
inline const QString EDATE = QStringLiteral("EDATE");
inline const QString ETYPE = QStringLiteral("ETYPE");
inline const QString COST = QStringLiteral("COST");
inline const QString RENEWAL = QStringLiteral("RENEWAL");
// VELATT
inline const QString ATTFILE = QStringLiteral("ATTFILE");
inline const QString ATTEXT = QStringLiteral("ATTEXT");
inline const QString ACCEPTABLE = QStringLiteral("ACCEPTABLE");
// VELDRIVE
inline const QString NAMEREF = QStringLiteral("NAMEREF");
inline const QString LICENCENO = QStringLiteral("LICENCENO");
inline const QString CONVICTS = QStringLiteral("CONVICTS");
// VELUSER
inline const QString STARTDT = QStringLiteral("STARTDT");
inline const QString ENDDT = QStringLiteral("ENDDT");
// VELHOL
inline const QString HDATE = QStringLiteral("HDATE");
}  // namespace field

// The register's settings: rows of VELPM with designator "0" and these codes.
namespace setting {
inline const QString designator = QStringLiteral("0");
inline const QString structureVersion = QStringLiteral("-1");  // text: the structure, "1.00", "1.01"
inline const QString workingDays = QStringLiteral("-2");  // text: the days off, "SAT,SUN,"
inline const QString warningPeriod = QStringLiteral("-3");  // text: days
inline const QString warningDistance = QStringLiteral("-4");  // text: miles or km
inline const QString backup = QStringLiteral("BK");  // flag: warn when not backed up; text: last back-up
inline const QString autoIds = QStringLiteral("AI");  // flag: automatic vehicle codes
inline const QString dateOrder = QStringLiteral("DT");  // text: "UK" or "US"
inline const QString renewalsNotOffered = QStringLiteral("RL");  // flag: no Renewals Due list on opening
inline const QString movedTo = QStringLiteral("MV");  // comment: the Data Path a moved register went to
}  // namespace setting

// Register structure versions this program knows.
inline const QString kStructure100 = QStringLiteral("1.00");
inline const QString kStructure101 = QStringLiteral("1.01");

// One register table: its fields in order, each with the structure version
// that introduced it, and its tags.
struct RegisterField {
    FieldDef def;
    QString since = kStructure100;
};

struct RegisterTable {
    QString name;
    QVector<RegisterField> fields;
    QVector<TagDef> tags;

    // The table as the given structure version has it.
    TableDef def(const QString& structure = kStructure101) const;
    // The fields a step to the given version adds, in order.
    QVector<FieldDef> fieldsAddedIn(const QString& structure) const;
    // Throws std::out_of_range for a tag the table does not have.
    const TagDef& tagNamed(const QString& tagName) const;
};

// The eight register tables in the order the table make handles them.
const QVector<RegisterTable>& registerTables();
// Throws std::out_of_range for a name that is not a register table.
const RegisterTable& registerTable(const QString& name);

// File name of the register's database container.
inline const QString kDatabaseFile = QStringLiteral("Velmora.DBC");
inline const QString kDatabaseName = QStringLiteral("Velmora");  // the container kept as kDatabaseFile

}  // namespace velmora::schema
