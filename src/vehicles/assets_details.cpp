// The current vehicle's details on the Main Vehicle Register: comments,
// photo, the six tabs, the find box and the Mileage cell.

#include <QImage>
#include <QTableView>
#include <QTimer>

#include <optional>

#include "assets.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "edit_conflict.h"
#include "editproj_logo.h"
#include "error_report.h"
#include "program_variables.h"
#include "schema.h"
#include "spell_check_hook.h"
#include "ui.h"
#include "widgets_columns.h"
#include "widgets_edit_box.h"
#include "widgets_number_box.h"
#include "working_tables.h"

namespace velmora {

namespace {

// The bytes of a picture file, when it exists and holds a picture that can
// be shown.
std::optional<QByteArray> readPhotoFile(const QString& path)
{
    std::optional<QByteArray> bytes = readLogoFile(path);
    if (!bytes || QImage::fromData(*bytes).isNull())
        return std::nullopt;
    return bytes;
}

}  // namespace

void ASSETS::showCurrentVehicle()
{
    const Record vehicle = onCurrentVehicle() ? velasset_->record() : velasset_->blankRecord();
    commentsRecno_ = vehicle.recno();
    commentsShown_ = vehicle.text(schema::field::COMMENTS);
    comments_->setPlainText(commentsShown_);
    showPhoto(vehicle.bytes(schema::field::PHOTO));

    const QString code = currentCode();
    if (code.isEmpty())
        emptyWorkingTables();
    else
        working_->load(code, *velevent_, *veluser_);
    // Only the tab in sight is filled now; a hidden one when it is shown or
    // its rows are asked for, so that a move reads one working table back.
    for (TabPage& page : pages_) {
        if (tabs_->currentWidget() == page.list->parentWidget())
            showTab(page, 0);
        else
            page.stale = true;
    }
}

void ASSETS::emptyWorkingTables()
{
    for (const QString& name : workingTableNames()) {
        Table& table = working_->table(name);
        if (table.liveCount() > 0)
            table.zap();
    }
}

Table& ASSETS::workingTableOf(const TabPage& page) const { return working_->table(page.def->workingTable); }

void ASSETS::showTab(TabPage& page, qint64 currentRecno)
{
    page.stale = false;
    page.model->refresh(workingTableOf(page));
    // Only a list in sight is measured; the others when their tab is shown.
    page.columnsFitted = false;
    if (tabs_->currentWidget() == page.list->parentWidget())
        fitTabColumns(page);
    const int row = qMax(0, page.model->rowOf(currentRecno));
    if (row < page.model->rowCount())
        page.list->setCurrentIndex(page.model->index(row, 0));
}

ASSETS::TabPage& ASSETS::freshPage(int i)
{
    TabPage& page = pages_[i];
    if (page.stale)
        showTab(page, 0);
    return page;
}

void ASSETS::fitTabColumns(TabPage& page)
{
    if (page.columnsFitted)
        return;
    fitColumnsToContents(*page.list, 40, &page.headings);
    page.columnsFitted = true;
}

void ASSETS::findRegistration(const QString& text)
{
    // Only the record number is needed: one field is read, not the record.
    const QVector<Record> found =
        velasset_->rowsWithFields({schema::field::CODE}, schema::tag::VELASS3, text.trimmed(), 1);
    if (!found.isEmpty()) {
        const int row = model_->rowOf(found.front().recno());
        if (row >= 0)
            grid_->moveQuietlyTo(row);
    }
    // The list is entered briefly, so the details follow; the typing goes on
    // in the find box.
    showCurrentVehicle();
}

void ASSETS::showVehicle(const QString& code)
{
    const QVector<Record> found = velasset_->rowsWithFields({schema::field::CODE}, schema::tag::VELASS1, code, 1);
    if (!found.isEmpty() && found.front().text(schema::field::CODE) == code) {
        const int row = model_->rowOf(found.front().recno());
        if (row >= 0)
            grid_->moveQuietlyTo(row);
    }
    showCurrentVehicle();
}

void ASSETS::storeComments()
{
    if (commentsRecno_ == 0 || !comments_)
        return;
    const QString text = comments_->toPlainText();
    if (text == commentsShown_)
        return;
    commentsShown_ = text;
    if (velasset_->goRecord(commentsRecno_))
        velasset_->replace(schema::field::COMMENTS, text);
    onCurrentVehicle();
}

void ASSETS::spellCheckComments() { spellCheckControl(comments_, spellButtonCaption(QStringLiteral("Comments"))); }

void ASSETS::setPhoto()
{
    const QString chosen = ui().chooseFile(QStringLiteral("Select Logo file"), pv().whereami, logoFileFilter());
    if (chosen.isEmpty())
        return;
    std::optional<QByteArray> picture;
    FILEERR([&] { picture = readPhotoFile(chosen); });
    if (!picture || !onCurrentVehicle())
        return;
    velasset_->replace(schema::field::PHOTO, *picture);
    showPhoto(*picture);
}

void ASSETS::clearPhoto()
{
    if (!onCurrentVehicle())
        return;
    velasset_->replace(schema::field::PHOTO, QByteArray());
    showPhoto(QByteArray());
}

void ASSETS::showPhoto(const QByteArray& picture) { photo_->setPicture(picture); }

Record ASSETS::storeMileage(const Record& shown, qint64 mileage)
{
    const QVector<std::pair<QString, QString>> written{{schema::field::MILEAGE, QStringLiteral("Mileage")}};
    const qint64 recno = shown.recno();
    const GuardedWrite guarded{
        [this](const std::function<void()>& work) { velasset_->inTransaction(work); },
        [&]() -> std::optional<StoredFields> {
            if (!velasset_->goRecord(recno))
                return std::nullopt;
            return storedFields(velasset_->record(), written);
        },
        [&](bool) {
            velasset_->replace(schema::field::MILEAGE, mileage);
            return true;
        },
        false,
    };
    const GuardedSaveOutcome outcome = saveGuarded(guarded, storedFields(shown, written), windowTitle());
    if (outcome.result == GuardedSaveResult::BackToEditing) {
        QTimer::singleShot(0, this, [this, recno, mileage] { editMileageAgain(recno, mileage); });
        onCurrentVehicle();
        return velasset_->blankRecord();
    }
    // Written, or the other user's value taken: the row shows what is stored.
    Record stored = velasset_->goRecord(recno) ? velasset_->record() : velasset_->blankRecord();
    onCurrentVehicle();
    return stored;
}

void ASSETS::editMileageAgain(qint64 recno, qint64 mileage)
{
    const int row = model_->rowOf(recno);
    if (row < 0)
        return;
    const QModelIndex cell = model_->index(row, AssetsModel::Mileage);
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
    if (auto* editor = qobject_cast<NumberBox*>(grid_->indexWidget(cell)))
        editor->setValue(double(mileage));
}

}  // namespace velmora
