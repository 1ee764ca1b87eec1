#pragma once

#include <memory>

#include "pg_server.h"
#include "pg_table_engine.h"
#include "table_fixture.h"

namespace velmora::test {

// A schema of its own on the run's server for each test, with helpers to
// make tables in it.
class PgTableTest : public TableTest {
protected:
    TableLocation where() const { return TableLocation::server(PgServer::shared().conninfo(), schema_.name()); }
    std::unique_ptr<PgTableEngine> makePg(const TableDef& def) const
    {
        return PgTableEngine::create(where(), def.name, def);
    }
    std::unique_ptr<PgTableEngine> openPg(const QString& name, OpenMode mode = OpenMode::Shared) const
    {
        return PgTableEngine::open(where(), name, mode);
    }
    // The reason a TableError gives for what work does, or "done".
    template <typename Work>
    static QString failure(Work&& work)
    {
        try {
            work();
        } catch (const TableError& error) {
            return error.reason();
        }
        return QStringLiteral("done");
    }

    // Appends one record per entry of values, each setting field.
    static void appendEach(PgTableEngine& table, const QString& field, const QVariantList& values)
    {
        for (const QVariant& value : values) {
            Record record = table.blankRecord();
            record.set(field, value);
            table.append(record);
        }
    }

    // Walks the cursor from the top to end of file in the current order.
    static QList<qint64> walk(PgTableEngine& table)
    {
        QList<qint64> seen;
        for (table.goTop(); !table.eof(); table.skip(1))
            seen.append(table.recno());
        return seen;
    }

private:
    PgSchema schema_;
};

}  // namespace velmora::test
