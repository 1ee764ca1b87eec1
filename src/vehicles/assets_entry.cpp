// The entry screens the Main Vehicle Register opens over itself, and what
// it does when they close.

#include <QTableView>

#include "assets.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "event_entry.h"
#include "program_variables.h"
#include "schema.h"
#include "user_entry.h"
#include "working_tables.h"

namespace velmora {

void ASSETS::addVehicle() { openVehicleEntry(screens_.addVehicle); }

void ASSETS::editVehicle()
{
    // Nothing to edit in an empty list.
    if (currentRecno() == 0)
        return;
    openVehicleEntry(screens_.editVehicle);
}

void ASSETS::openVehicleEntry(const std::function<bool(QWidget*)>& screen)
{
    storeComments();
    const qint64 before = currentRecno();
    pv().assetno = currentCode();
    screen(this);

    // The vehicle named in assetno is current again; after a cancel the one
    // current before stays. When none was current, the newest vehicle (the
    // one just added, if any) becomes current.
    qint64 recno = before;
    if (!pv().assetno.isEmpty()) {
        const QVector<Record> found = velasset_->rows(schema::tag::VELASS1, pv().assetno, 1);
        if (!found.isEmpty())
            recno = found.front().recno();
    } else if (before == 0) {
        const QVector<Record> codes = velasset_->rows(schema::tag::VELASS1);
        if (!codes.isEmpty())
            recno = codes.back().recno();
    }
    reloadList(recno);
    // A vehicle another user has deleted meanwhile has nothing to roll up,
    // and the vehicle listed in its place is not to be touched.
    if (model_->rowOf(recno) >= 0)
        rollUp();
    fitColumnsToSavedVehicles();
    grid_->setFocus();
    showCurrentVehicle();
}

void ASSETS::addOnTab(int tab) { openEventEntry(tab, true); }

void ASSETS::editOnTab(int tab)
{
    // An empty list has no row to edit.
    if (freshPage(tab).model->rowCount() == 0)
        return;
    openEventEntry(tab, false);
}

void ASSETS::openEventEntry(int tab, bool adding)
{
    TabPage& page = freshPage(tab);
    if (!onCurrentVehicle())
        return;
    Table& working = workingTableOf(page);
    if (!adding)
        working.goRecord(page.model->recnoAt(page.list->currentIndex().row()));
    if (page.def->eventType.isEmpty())
        screens_.userEntry(adding, UserEntryTables{*velasset_, *veluser_, working, *veldrive_}, this);
    else
        screens_.eventEntry(page.def->eventType, adding, EventEntryTables{*velasset_, *velevent_, *working_}, this);
    if (page.def->rollUp)
        rollUp();
    // The entry screen leaves the working table on the row it wrote.
    showTab(page, working.eof() ? 0 : working.recno());
    page.list->setFocus();
}

}  // namespace velmora
