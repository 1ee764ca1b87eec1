/*
 * Checks what happens when a mileage is typed over one that was changed in the table after the
 * list was read. Each round stores 100, opens the screen, changes the table to 150 through another
 * handle and types 120, then answers the conflict question in one of three ways. The record and
 * the cell are compared with the outcome that answer calls for.
 */
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "assets_fixture.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "table_file.h"
#include "widgets_number_box.h"

namespace velmora {
namespace {

using MileageConflictTest = test::AssetsTest;

// Writes through a handle of its own, so the open screen keeps the value it read before.
void otherWritesMileage(qint64 recno, qint64 mileage)
{
    auto velasset = test::openInRegister(QStringLiteral("VELASSET"));
    ASSERT_TRUE(velasset->goRecord(recno));
    velasset->replace(QStringLiteral("MILEAGE"), mileage);
}

TEST_F(MileageConflictTest, AMileageChangedElsewhereIsNotOverwrittenSilently)
{
    const qint64 first = addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("MILEAGE"), 100}});
    for (const ConflictChoice choice :
         {ConflictChoice::KeepMine, ConflictChoice::TakeTheirs, ConflictChoice::BackToEditing}) {
        SCOPED_TRACE(int(choice));
        // Back to 100, as the round before may have left 130 behind.
        otherWritesMileage(first, 100);
        // Closes the last round's screen first; openScreen() alone would build the new one while
        // the old one still existed.
        screen.reset();
        ASSETS& assets = openScreen();
        assets.show();
        QApplication::setActiveWindow(&assets);
        // The list now shows 100 while the table holds 150, which is what makes the edit below a
        // conflict.
        otherWritesMileage(first, 150);
        ui.conflicts.clear();
        ui.conflictChoices = {choice};
        const QModelIndex cell = assets.model()->index(0, AssetsModel::Mileage);
        const bool stored = assets.model()->setData(cell, 120, Qt::EditRole);
        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_TRUE(ui.conflicts[0].text.contains(QStringLiteral("Stored now:\n    Mileage: 150\n")))
            << ui.conflicts[0].text.toStdString();
        // Keeping mine stores the typed 120; the other two answers leave the 150 written
        // elsewhere.
        const qint64 expected = choice == ConflictChoice::KeepMine ? 120 : 150;
        EXPECT_EQ(vehicle(first).number(QStringLiteral("MILEAGE")), expected);
        if (choice == ConflictChoice::BackToEditing) {
            // Nothing stored; the cell opens again with the typed value.
            EXPECT_FALSE(stored);
            // The editor opens again after setData() has returned, so the test waits for it to
            // appear in the cell.
            ASSERT_TRUE(QTest::qWaitFor([&] { return assets.grid()->indexWidget(cell) != nullptr; }));
            auto* editor = qobject_cast<NumberBox*>(assets.grid()->indexWidget(cell));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->value(), 120);
            QTest::keyClick(editor, Qt::Key_Escape);  // leaves the cell without storing
            EXPECT_EQ(vehicle(first).number(QStringLiteral("MILEAGE")), 150);
        } else {
            EXPECT_TRUE(stored);
            EXPECT_EQ(cell.data(Qt::EditRole).toLongLong(), expected);
        }
        if (choice != ConflictChoice::BackToEditing) {
            // Once shown as stored, the next mileage goes in without a question.
            ui.conflicts.clear();
            // The model must have taken over the outcome, 120 or 150, as its known value, or 130
            // would raise the question again.
            EXPECT_TRUE(assets.model()->setData(cell, 130, Qt::EditRole));
            EXPECT_TRUE(ui.conflicts.isEmpty());
            EXPECT_EQ(vehicle(first).number(QStringLiteral("MILEAGE")), 130);
        }
    }
}

}  // namespace
}  // namespace velmora
