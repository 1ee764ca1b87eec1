#pragma once

#include <QApplication>
#include <QMap>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"
#include "text_helpers.h"
#include "vehicle_entry_form.h"
#include "widgets_choice.h"
#include "widgets_date_box.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"

namespace velmora::test {

// What a message box showed, for comparing.
struct Shown {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::Exclamation;
    bool operator==(const Shown&) const = default;
};
inline void PrintTo(const Shown& m, std::ostream* os)
{
    *os << '"' << m.text.toStdString() << "\" / \"" << m.title.toStdString() << '"';
}

// A register folder holding an empty vehicle table, the scripted Ui and a
// calendar that answers with a set date.
class VehicleEntryTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = register_.place(folder(QStringLiteral("reg")));
        createInRegister(QStringLiteral("VELASSET"), schema::registerTable(QStringLiteral("VELASSET")).def());
        setCalendarPicker([this](const QDate& current, QWidget*) {
            calendarAskedWith.append(current);
            return calendarAnswer;
        });
    }
    void TearDown() override
    {
        setCalendarPicker({});
        TempRootTest::TearDown();
    }

    static std::unique_ptr<Table> vehicles() { return openInRegister(QStringLiteral("VELASSET")); }

    // Appends a vehicle with the given fields; returns its record number.
    static qint64 addVehicle(const QMap<QString, QVariant>& values)
    {
        auto table = vehicles();
        Record record = table->blankRecord();
        for (auto it = values.begin(); it != values.end(); ++it)
            record.set(it.key(), it.value());
        table->append(record);
        return table->recno();
    }

    // The live vehicles in record order.
    static QVector<Record> stored() { return vehicles()->rows(); }

    // A field of each live vehicle in record order, trailing blanks removed.
    static QStringList storedTexts(const QString& field)
    {
        QStringList texts;
        for (const Record& r : stored())
            texts.append(trimRight(r.text(field)));
        return texts;
    }

    // One message box with an OK button and the exclamation icon.
    static QVector<Shown> one(const QString& text, const QString& title) { return {Shown{text, title}}; }

    QVector<Shown> shown() const
    {
        QVector<Shown> all;
        for (const ShownMessage& m : ui.messages)
            all.append({m.text, m.title, m.buttons, m.icon});
        return all;
    }

    // Shows a screen built here and makes it the active window, so that
    // focus moves as the user would see it.
    static void showActive(QWidget& screen)
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // Fills the fields a save needs.
    static void fillRequired(VehicleEntryScreen& screen)
    {
        screen.textBox(QStringLiteral("MANUFACT"))->setText(QStringLiteral("FORD"));
        screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("FOCUS"));
        screen.comboBox(QStringLiteral("POWERTYPE"))->setEditText(QStringLiteral("PETROL"));
        screen.comboBox(QStringLiteral("CARTYPE"))->setEditText(QStringLiteral("CAR"));
        screen.dateField(QStringLiteral("FIRSTREG"))->box()->setDate(QDate(2020, 3, 1));
    }

    TestRegister register_;
    ScriptedUi ui;
    std::optional<QDate> calendarAnswer = QDate(2024, 2, 29);
    QVector<QDate> calendarAskedWith;
};

}  // namespace velmora::test
