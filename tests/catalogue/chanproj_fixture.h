#pragma once

#include <QDir>
#include <QStringList>

#include <memory>

#include "catalogue.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "text_helpers.h"

namespace velmora::test {

// A register folder with its container, a header row and a few member
// tables, made the open register; and the workstation's catalogue.
class ChanprojTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        savedCurrent_ = QDir::currentPath();
        pv().tempdir = folder(QStringLiteral("TEMP/Velmora"));
        pv().doclocation = folder(QStringLiteral("$WorkStation"));
    }
    void TearDown() override
    {
        QDir::setCurrent(savedCurrent_);
        TempRootTest::TearDown();
    }

    // Makes the register `number` in <root>/relative and opens it.
    QString makeRegister(const QString& relative, const QString& number)
    {
        return makeRegisterAt(folder(relative), number);
    }

    // Makes the register `number` at a Data Path (a folder or a server's)
    // and opens it.
    QString makeRegisterAt(const QString& path, const QString& number)
    {
        const TableLocation location = registerLocation(path);
        auto database = Database::create(location, schema::kDatabaseName);
        for (const QString& name : {QStringLiteral("VELPJ"), QStringLiteral("VELPM"), QStringLiteral("VELASSET")}) {
            Table::create(location, name, schema::registerTable(name).def());
            database->addTable(name);
        }
        auto velpj = Table::open(location, QStringLiteral("VELPJ"), OpenMode::Shared);
        Record header = velpj->blankRecord();
        header.set(QStringLiteral("PROJECTNO"), number);
        header.set(QStringLiteral("PROJTITLE"), QStringLiteral("FLEET ") + number);
        velpj->append(header);
        pv().project = number;
        pv().projtitle = QStringLiteral("FLEET ") + number;
        pv().datalocation = path;
        return path;
    }

    // The trimmed values of a field over a table's live rows, in record order.
    static QStringList column(const QString& folder, const QString& table, const QString& field)
    {
        QStringList values;
        for (const Record& row : Table::open(registerLocation(folder), table, OpenMode::ReadOnly)->rows())
            values.append(trimRight(row.text(field)));
        return values;
    }

    // The catalogue with one row per (description, path).
    void makeCatalogue(const QVector<QPair<QString, QString>>& rows)
    {
        createCatalogueWhenMissing();
        auto table = openCatalogueTable();
        for (const auto& [description, path] : rows)
            appendCatalogueRow(*table, description, path);
    }

    // The catalogue's paths in description order.
    static QStringList cataloguePaths()
    {
        QStringList paths;
        for (const Record& row : openCatalogueTable(OpenMode::ReadOnly)->rows(kCatalogueTag))
            paths.append(trimRight(row.text(kCataloguePath)));
        return paths;
    }

private:
    QString savedCurrent_;
};

}  // namespace velmora::test
