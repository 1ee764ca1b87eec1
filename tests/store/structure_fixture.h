#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "structure_upgrade.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"

namespace velmora::test {

// Every text the upgrade shows, in order: "message: ...", "text: ...".
class RecordingUpgradeProgress : public StructureUpgradeProgress {
public:
    QStringList shown;
    QStringList added;  // "TABLE.FIELD"
    void message(const QString& text) override { shown.append(QStringLiteral("message: ") + text); }
    void addText(const QString& text) override { shown.append(QStringLiteral("text: ") + text); }
    void fieldAdded(const QString& table, const QString& field) override { added.append(table + u'.' + field); }
};

using Rows = QVector<QVector<QVariant>>;

// A register folder, `datalocation`, holding a register made at structure
// 1.00 on request.
class StructureTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        reg = folder(QStringLiteral("FLEET1"));
        pv().datalocation = reg;
    }

    QString pathOf(const QString& table) const { return tablePath(reg, table); }
    QString lockFile() const { return reg + QStringLiteral("LOCKED.DCT"); }
    std::unique_ptr<Table> open(const QString& table) const { return openTableFile(pathOf(table), OpenMode::Shared); }

    // The container and the eight tables at structure 1.00; VELPM holds the
    // given version, or no version row at all.
    void makeRegister(const std::optional<QString>& version = schema::kStructure100)
    {
        auto database = createDatabaseFile(reg + schema::kDatabaseFile);
        for (const schema::RegisterTable& t : schema::registerTables()) {
            createTableFile(pathOf(t.name), t.def(schema::kStructure100));
            database->addTable(t.name);
        }
        if (version)
            UPDATE_STPM(*open(QStringLiteral("VELPM")), *version);
    }

    // Vehicles and events with a value in every kind of field, and one
    // deleted vehicle.
    void addRecords()
    {
        auto assets = openTableFile(pathOf(QStringLiteral("VELASSET")), OpenMode::Exclusive);
        for (int i = 1; i <= 4; ++i) {
            Record v = assets->blankRecord();
            v.set(QStringLiteral("CODE"), QString::number(i).rightJustified(10));
            v.set(QStringLiteral("REGNO"), QStringLiteral("AB%1CDE").arg(i));
            v.set(QStringLiteral("NEXTMOT"), QDate(2026, i, 10));
            v.set(QStringLiteral("COMMENTS"), QStringLiteral("Serviced at the depot, van %1").arg(i));
            v.set(QStringLiteral("PHOTO"), QByteArray("\x89PNG picture ") + QByteArray::number(i));
            v.set(QStringLiteral("FLAG"), i % 2 == 0);
            assets->append(v);
        }
        ASSERT_TRUE(assets->goRecord(3));
        assets->deleteRecord();
        auto events = openTableFile(pathOf(QStringLiteral("VELEVENT")), OpenMode::Exclusive);
        for (const char* type : {"MOT", "TAX", "SRV"}) {
            Record e = events->blankRecord();
            e.set(QStringLiteral("ASSETNO"), QStringLiteral("         1"));
            e.set(QStringLiteral("ETYPE"), QString::fromLatin1(type));
            e.set(QStringLiteral("EDATE"), QDate(2025, 6, 1));
            e.set(QStringLiteral("COST"), 54.85);
            e.set(QStringLiteral("MILEAGE"), 40125);
            e.set(QStringLiteral("RENEWAL"), QDate(2026, 6, 1));
            events->append(e);
        }
    }

    QString storedVersion() const { return storedStructureVersion(reg); }

    // Field names with type, width and decimals, for comparing structures.
    static QStringList describe(const QVector<FieldDef>& fields)
    {
        QStringList result;
        for (const FieldDef& f : fields)
            result.append(QStringLiteral("%1 %2 %3 %4").arg(f.name).arg(int(f.type)).arg(f.width).arg(f.decimals));
        return result;
    }
    QStringList fieldsOf(const QString& table) const { return describe(open(table)->fields()); }
    static QStringList schemaFields(const QString& table, const QString& structure)
    {
        return describe(schema::registerTable(table).def(structure).fields);
    }

    // The live rows of a table, only the fields it has at structure 1.00.
    Rows oldValues(const QString& table) const
    {
        const auto t = open(table);
        Rows rows;
        for (const Record& record : t->rows()) {
            QVector<QVariant> values;
            for (const FieldDef& f : schema::registerTable(table).def(schema::kStructure100).fields)
                values.append(record.value(f.name));
            rows.append(values);
        }
        return rows;
    }

    // The values of one field in every live row.
    QVector<double> numbers(const QString& table, const QString& field) const
    {
        QVector<double> result;
        for (const Record& record : open(table)->rows())
            result.append(record.number(field));
        return result;
    }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString reg;
};

// Acts on the screen named `name` when it appears as the active modal
// window; rejects any other modal window and fails the test. Counts the
// screens it acted on.
class ModalScreenDriver {
public:
    ModalScreenDriver(QString name, std::function<void(QWidget&)> act) : name_(std::move(name)), act_(std::move(act))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    int shown() const { return shown_; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            last_ = nullptr;
        if (!modal || modal == last_)
            return;
        if (modal->objectName() == name_) {
            last_ = modal;
            ++shown_;
            act_(*modal);
        } else {
            ADD_FAILURE() << "unexpected modal window " << modal->objectName().toStdString();
            modal->close();
        }
    }

    QString name_;
    std::function<void(QWidget&)> act_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    int shown_ = 0;
};

}  // namespace velmora::test
