#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "catalogue.h"
#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "scripted_ui.h"
#include "table_file.h"
#include "temp_root.h"
#include "text_helpers.h"

namespace velmora::test {

// Acts on the modal screen named `name` once it is open (the call that
// opens it comes after this one). A screen that never comes fails the
// test, and whatever other modal screen is open then is rejected.
inline void whenScreenOpens(const QString& name, std::function<void(QDialog&)> act)
{
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act, waited] {
        auto* screen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (screen && screen->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            act(*screen);
            return;
        }
        if (++*waited > 1000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "screen " << name.toStdString() << " did not open";
            if (screen)
                screen->reject();
        }
    });
    timer->start(10);
}

// The refusal of a Data Path that names no folder: the path as shown and why.
inline QString notAFolder(const QString& path, const QString& reason)
{
    return QStringLiteral("The Data Path ") + path + QStringLiteral(" names no folder on this system.\r\n") + reason +
           QStringLiteral("\r\n\r\nA full path starting with / is needed, for example /home/fleet/VELDATA/AB12/");
}

// A fresh root with the catalogue in its document location and a
// scripted desktop.
class CatalogueTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().doclocation = folder(QStringLiteral("docs"));
    }

    // Rows written straight into the catalogue before a screen opens it.
    void addRows(const QVector<std::pair<QString, QString>>& rows)
    {
        createCatalogueWhenMissing();
        auto table = openCatalogueTable();
        for (const auto& [description, path] : rows)
            appendCatalogueRow(*table, description, path);
    }

    // Live rows in description order, as (DESC, PATH) without padding.
    static QVector<std::pair<QString, QString>> rowsOf(const Table& table)
    {
        QVector<std::pair<QString, QString>> result;
        for (const Record& row : table.rows(kCatalogueTag))
            result.append({trimRight(row.text(kCatalogueDesc)), trimRight(row.text(kCataloguePath))});
        return result;
    }
    QVector<std::pair<QString, QString>> storedRows() const { return rowsOf(*openCatalogueTable()); }

    static QString currentDescription(const Table& table) { return trimRight(table.record().text(kCatalogueDesc)); }

    // A register folder with its container and a header row.
    static void makeRegister(const QString& where, const QString& number, const QString& title)
    {
        createDatabaseFile(where + schema::kDatabaseFile)->addTable(QStringLiteral("VELPJ"));
        auto header = createTableFile(tablePath(where, QStringLiteral("VELPJ")),
                                      schema::registerTable(QStringLiteral("VELPJ")).def());
        Record row = header->blankRecord();
        row.set(QStringLiteral("PROJECTNO"), number);
        row.set(QStringLiteral("PROJTITLE"), title);
        header->append(row);
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ScriptedUi ui_;
};

}  // namespace velmora::test
