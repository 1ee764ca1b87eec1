#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

#include "file_tree.h"
#include "get_datalocation.h"
#include "make_tables.h"
#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "script_runner.h"
#include "scripted_ui.h"
#include "sound_resources.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"

namespace velmora::test {

// A made register AB12 in <root>/VELDATA/AB12/ that is open, the real zip
// program written from the resource table into the program folder, and
// console scripts run for real (directly, with no input).
class BackupTest : public TempRootTest {
protected:
    class QuietProgress : public MakeTablesProgress {
    public:
        void message(const QString&) override {}
        void tableText(const QString&, const QString&) override {}
        void othersText(const QString&) override {}
    };

    void SetUp() override
    {
        TempRootTest::SetUp();
        reg = folder(QStringLiteral("VELDATA/AB12"));
        makeRegister(reg);
        pv().datalocation = reg;
        pv().project = QStringLiteral("AB12      ");
        pv().tempdir = folder(QStringLiteral("TEMP/Velmora"));
        ASSERT_TRUE(writeSoundRow(QStringLiteral("DEZAR"), pv().whereami + QStringLiteral("DEZAR.EXE"),
                                  SoundWrite::WhenMissing, programPermissions()));
        pv().zippath = pv().whereami;
        pv().zipexe = QStringLiteral("DEZAR.EXE");
        target = folder(QStringLiteral("backups"));
        pv().export_path = target;
        ui.scriptRunner = [](const QString& script) { return runShellScript(script, ScriptConsole{}); };
        setIniWriter([this] {
            iniExportPaths << pv().export_path;
            return true;
        });
    }

    void TearDown() override
    {
        setIniWriter({});
        TempRootTest::TearDown();
    }

    static void makeRegister(const QString& folder)
    {
        QuietProgress progress;
        ASSERT_EQ(makeTables(folder, QString(), progress), MakeTablesResult::Done);
    }

    std::unique_ptr<Table> open(const QString& table) const
    {
        return openTableFile(tablePath(reg, table), OpenMode::Shared);
    }

    // Vehicles with every kind of field filled, each one different, in the
    // register's folder or at the location given.
    void addVehicles(int count, const QString& prefix = QStringLiteral("V"), const TableLocation& where = {}) const
    {
        const auto assets =
            where.isEmpty() ? open(QStringLiteral("VELASSET")) : Table::open(where, QStringLiteral("VELASSET"));
        QVector<Record> records;
        for (int i = 0; i < count; ++i) {
            Record record = assets->blankRecord();
            record.set(QStringLiteral("CODE"), QStringLiteral("%1").arg(i + 1, 10));
            record.set(QStringLiteral("REGNO"), prefix + QString::number(i));
            record.set(QStringLiteral("VIN"), QStringLiteral("VIN%1").arg(i * 7919));
            record.set(QStringLiteral("NEXTMOT"), QDate(2026, 1, 1).addDays(i));
            record.set(QStringLiteral("COMMENTS"), QStringLiteral("Vehicle %1 – notes ").arg(i).repeated(1 + i % 5));
            record.set(QStringLiteral("PHOTO"), QByteArray(i % 50, static_cast<char>(i)));
            record.set(QStringLiteral("FLAG"), i % 3 == 0);
            records.append(record);
        }
        assets->appendMany(records);
    }

    // Every live record of every register table, every field's value.
    QMap<QString, QVector<QVector<QVariant>>> registerRows(const QString& folder) const
    {
        QMap<QString, QVector<QVector<QVariant>>> all;
        for (const schema::RegisterTable& t : schema::registerTables()) {
            const auto table = openTableFile(tablePath(folder, t.name), OpenMode::ReadOnly);
            QVector<QVector<QVariant>> rows;
            for (const Record& record : table->rows())
                rows.append(record.values());
            all.insert(t.name, rows);
        }
        return all;
    }

    static QStringList linesOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing>")};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.split(u'\n');
    }

    // A zip program of our own: a shell script with the given body.
    void useZipProgram(const QString& name, const QByteArray& body)
    {
        const QString path = pv().whereami + name;
        writeFile(path, body);
        QFile::setPermissions(path, programPermissions());
        pv().zipexe = name;
    }

    // unzip -t: the archive is whole.
    static bool archiveIsWhole(const QString& archive)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive});
        unzip.waitForFinished(60000);
        return unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
    }

    // The archive unzipped by Info-ZIP into <root>/<name>/; empty when unzip fails.
    QString unzipped(const QString& archive, const QString& name) const
    {
        const QString into = folder(name);
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), into});
        unzip.waitForFinished(60000);
        return unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0 ? into : QString();
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // What a back-up works with before its archive replaces the last one:
    // none of it may stay once a back-up has ended.
    QStringList temporaryFiles() const
    {
        QStringList left;
        for (const QString& path :
             {target + QStringLiteral(".AB12(Velmora).ZIP.part"), reg + QStringLiteral(".AB12(Velmora).ZIP.part"),
              pv().tempdir + QStringLiteral("AB12(Velmora).ZIP"), pv().tempdir + QStringLiteral("BACKUP")}) {
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                left << path;
        }
        return left;
    }

    QString archiveInTarget() const { return target + QStringLiteral("AB12(Velmora).ZIP"); }
    QString archiveInRegister() const { return reg + QStringLiteral("AB12(Velmora).ZIP"); }

    ScriptedUi ui;
    QString reg;
    QString target;
    QStringList iniExportPaths;
};

}  // namespace velmora::test

namespace velmora {
// The back-up and restore tests, in this namespace, use the shared file helpers by name.
using test::treeOf;
using test::writeFile;
}  // namespace velmora
