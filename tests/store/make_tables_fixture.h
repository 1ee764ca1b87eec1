#pragma once

#include <QFile>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "make_tables.h"
#include "program_variables.h"
#include "qt_print.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"

namespace velmora::test {

// Every text the run shows, in order: "message: ...", "<box>: ...".
class RecordingProgress : public MakeTablesProgress {
public:
    QStringList shown;
    void message(const QString& text) override { shown.append(QStringLiteral("message: ") + text); }
    void tableText(const QString& table, const QString& text) override
    {
        shown.append(table + QStringLiteral(": ") + text);
    }
    void othersText(const QString& text) override { shown.append(QStringLiteral("Others: ") + text); }
};

// The live rows of a table in record order, every field's value.
using Rows = QVector<QVector<QVariant>>;

// A register folder of its own and the DEFAULTS folder of the program.
class MakeTablesTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        reg = folder(QStringLiteral("reg"));
        defaults = pv().whereami + QStringLiteral("DEFAULTS/");
    }

    MakeTablesResult make()
    {
        progress = RecordingProgress();
        return makeTables(reg, defaults, progress);
    }

    QString pathOf(const QString& table) const { return tablePath(reg, table); }
    // A table of the register, in its folder or on its server.
    std::unique_ptr<Table> open(const QString& table) const
    {
        return Table::open(registerLocation(reg), table, OpenMode::Exclusive);
    }
    QString lockFile() const { return reg + QStringLiteral("LOCKED.DCT"); }

    // Appends one row per entry, each setting the given fields.
    static void append(Table& table, const QVector<QMap<QString, QVariant>>& rows)
    {
        for (const auto& values : rows) {
            Record record = table.blankRecord();
            for (auto it = values.begin(); it != values.end(); ++it)
                record.set(it.key(), it.value());
            table.append(record);
        }
    }

    // Deletes the records with the given numbers.
    static void remove(Table& table, const QList<qint64>& recnos)
    {
        for (qint64 recno : recnos) {
            ASSERT_TRUE(table.goRecord(recno));
            table.deleteRecord();
        }
    }

    static Rows rowsOf(const Table& table)
    {
        Rows rows;
        for (const Record& record : table.rows())
            rows.append(record.values());
        return rows;
    }

    // The live rows of every register table.
    QMap<QString, Rows> registerRows() const
    {
        QMap<QString, Rows> all;
        for (const schema::RegisterTable& t : schema::registerTables())
            all.insert(t.name, rowsOf(*open(t.name)));
        return all;
    }

    // A field of each live record, trailing blanks removed.
    static QStringList texts(const Table& table, const QString& field, const QString& tag = {})
    {
        QStringList result;
        for (const Record& record : table.rows(tag)) {
            QString text = record.value(field).toString();
            while (text.endsWith(u' '))
                text.chop(1);
            result.append(text);
        }
        return result;
    }

    // A register made by a first run, with vehicles, some deleted, a
    // deleted header row and (in a folder) a back-up archive.
    void makeUsedRegister()
    {
        ASSERT_EQ(make(), MakeTablesResult::Done);
        {
            auto assets = open(QStringLiteral("VELASSET"));
            append(*assets, {{{"CODE", "         1"}, {"REGNO", "AB12CDE"}},
                             {{"CODE", "         2"}, {"REGNO", "GONE1"}},
                             {{"CODE", "         3"}, {"REGNO", "XY99ZZZ"}, {"DISPOSED", QDate(2024, 5, 1)}},
                             {{"CODE", "         4"}, {"REGNO", "GONE2"}},
                             {{"CODE", "         5"}, {"REGNO", "CD34EFG"}}});
            remove(*assets, {2, 4});
            auto header = open(QStringLiteral("VELPJ"));
            append(*header, {{{"PROJECTNO", "OLD"}}, {{"PROJECTNO", "FLEET1"}, {"PROJTITLE", "The fleet"}}});
            remove(*header, {1});
            auto events = open(QStringLiteral("VELEVENT"));
            append(*events, {{{"ASSETNO", "         1"}, {"ETYPE", "MOT"}, {"EDATE", QDate(2025, 3, 1)}},
                             {{"ASSETNO", "         1"}, {"ETYPE", "TAX"}, {"EDATE", QDate(2025, 4, 1)}}});
        }
        if (parseRegisterLocation(reg).isFolder())
            writeFile(reg + QStringLiteral("BACKUP.ZIP"), "archive");
    }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QString reg;
    QString defaults;
    RecordingProgress progress;
};

}  // namespace velmora::test
