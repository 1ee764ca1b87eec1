#pragma once

#include <QString>
#include <QVector>

#include "table.h"

namespace velmora::schema {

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
};

// The eight register tables in the order the table make handles them.
const QVector<RegisterTable>& registerTables();
// Throws std::out_of_range for a name that is not a register table.
const RegisterTable& registerTable(const QString& name);

// File name of the register's database container.
inline const QString kDatabaseFile = QStringLiteral("Velmora.DBC");

}  // namespace velmora::schema
