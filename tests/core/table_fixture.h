#pragma once

#include <QStringList>

#include <memory>
#include <ostream>

#include "qt_print.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"

namespace velmora::test {

inline FieldDef charField(const QString& name, int width) { return {name, FieldType::Character, width, 0}; }
inline FieldDef numField(const QString& name, int width, int decimals)
{
    return {name, FieldType::Numeric, width, decimals};
}
inline FieldDef dateField(const QString& name) { return {name, FieldType::Date, 8, 0}; }
inline FieldDef logicalField(const QString& name) { return {name, FieldType::Logical, 1, 0}; }
inline FieldDef memoField(const QString& name) { return {name, FieldType::Memo, 4, 0}; }
inline FieldDef pictureField(const QString& name) { return {name, FieldType::Picture, 4, 0}; }

// What tests of tables share: filling and reading them.
struct TableHelpers {
    // Appends one record per entry of values, each setting field.
    static void appendEach(Table& table, const QString& field, const QVariantList& values)
    {
        for (const QVariant& value : values) {
            Record record = table.blankRecord();
            record.set(field, value);
            table.append(record);
        }
    }

    // A field of each record, trailing blanks removed.
    static QStringList texts(const QVector<Record>& records, const QString& field)
    {
        QStringList result;
        for (const Record& record : records) {
            QString text = record.value(field).toString();
            while (text.endsWith(u' '))
                text.chop(1);
            result.append(text);
        }
        return result;
    }

    static QList<qint64> recnos(const QVector<Record>& records)
    {
        QList<qint64> result;
        for (const Record& record : records)
            result.append(record.recno());
        return result;
    }

    // Walks the cursor from the top to end of file in the current order.
    static QList<qint64> walk(Table& table)
    {
        QList<qint64> seen;
        for (table.goTop(); !table.eof(); table.skip())
            seen.append(table.recno());
        return seen;
    }
};

// A fresh register folder for each test, with helpers to make tables in it:
// for the tests of the SQLite engine's files.
class TableTest : public TempRootTest, public TableHelpers {
protected:
    QString dataFolder() const { return folder(QStringLiteral("data")); }
    QString pathOf(const QString& name) const { return tablePath(dataFolder(), name); }
    TableLocation location() const { return TableLocation::folder(dataFolder()); }
    std::unique_ptr<Table> make(const TableDef& def) const { return createTableFile(pathOf(def.name), def); }
    std::unique_ptr<Table> open(const QString& name, OpenMode mode = OpenMode::Shared) const
    {
        return Table::open(location(), name, mode);
    }
};

}  // namespace velmora::test
