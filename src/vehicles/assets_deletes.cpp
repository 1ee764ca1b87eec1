// Deleting a vehicle, and a row of one of its tabs, on the Main Vehicle
// Register.

#include <QTableView>

#include "assets.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "schema.h"
#include "ui.h"

namespace velmora {

namespace {

bool confirmed(const QString& title)
{
    return ui().message(QStringLiteral("Are You Sure"), title, Buttons::YesNo, Icon::Exclamation) == Answer::Yes;
}

// Deletes the first live record of the table whose key in the order begins
// with key; false when there is none.
bool deleteFirst(Table& table, const QString& order, const QString& key)
{
    const QVector<Record> found = table.rows(order, key, 1);
    if (found.isEmpty() || !table.goRecord(found.front().recno()))
        return false;
    table.deleteRecord();
    return true;
}

}  // namespace

void ASSETS::deleteVehicle()
{
    const int row = grid_->currentIndex().row();
    const QString code = currentCode();
    if (code.isEmpty() || !confirmed(QStringLiteral("Delete Vehicle")))
        return;
    // Events of every type keep the vehicle; assignments and attachments do not.
    qint64 current = model_->recnoAt(row);
    if (!velevent_->rows(schema::tag::VELEVNT1, code, 1).isEmpty()) {
        ui().message(QStringLiteral("Events exist, unable to delete Vehicle"), QStringLiteral("Events Exist"),
                     Buttons::Ok, Icon::Exclamation);
    } else {
        // A vehicle another user has deleted already is simply no longer listed.
        if (onCurrentVehicle()) {
            velasset_->deleteRecord();
            ui().message(QStringLiteral("Vehicle Deleted"), QStringLiteral("Done"), Buttons::Ok, Icon::Exclamation);
        }
        // The previous vehicle in the list, or the first when there is none.
        current = model_->recnoAt(qMax(0, row - 1));
    }
    reloadList(current);
    grid_->setFocus();
    showCurrentVehicle();
}

bool ASSETS::deleteStoredRow(const TabPage& page, const Record& row)
{
    const QString code = currentCode();
    if (page.def->eventType.isEmpty()) {
        // The driver's name is not part of the look-up.
        return deleteFirst(*veluser_, schema::tag::VELUSER1, code + dtos(row.date(schema::field::STARTDT)));
    }
    return deleteFirst(*velevent_, schema::tag::VELEVNT1,
                       code + page.def->eventType + dtos(row.date(schema::field::EDATE)));
}

void ASSETS::deleteOnTab(int tab)
{
    TabPage& page = freshPage(tab);
    const int row = page.list->currentIndex().row();
    const qint64 recno = page.model->recnoAt(row);
    if (recno == 0 || !confirmed(page.def->deleteTitle))
        return;
    // A stored record another user has deleted already: only the tab's row goes.
    deleteStoredRow(page, page.model->recordAt(row));
    Table& working = workingTableOf(page);
    if (working.goRecord(recno))
        working.deleteRecord();
    if (page.def->rollUp)
        rollUp();
    showTab(page, page.model->recnoAt(qMax(0, row - 1)));
    page.list->setFocus();
}

}  // namespace velmora
