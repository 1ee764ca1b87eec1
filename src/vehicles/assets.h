#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

#include "assets_entry_screens.h"
#include "table.h"
#include "widgets_columns.h"
#include "widgets_screen.h"

class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace velmora {

class AssetsGrid;
class AssetsModel;
class EditBox;
class LogoBox;
class TabListModel;
class TextBox;
class WorkingTables;
struct AssetsTab;

// The Main Vehicle Register: every vehicle coloured by urgency, the current
// vehicle's comments and photo, and its history on six tabs. The current
// vehicle is the vehicle at the list's current row. The working tables
// must have been made (makeWorkingTables) before the screen is created; it
// holds them and the register tables it needs open while it lives.
class ASSETS : public Screen {
    Q_OBJECT
public:
    explicit ASSETS(QWidget* parent = nullptr, AssetsEntryScreens screens = AssetsEntryScreens::standard());
    ~ASSETS() override;

    AssetsGrid* grid() const { return grid_; }
    AssetsModel* model() const { return model_; }
    TextBox* findBox() const { return find_; }
    EditBox* commentsBox() const { return comments_; }
    QToolButton* spellButton() const { return spell_; }
    LogoBox* photoFrame() const { return photo_; }
    QPushButton* setPhotoButton() const { return setPhoto_; }
    QPushButton* clearPhotoButton() const { return clearPhoto_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QToolButton* printButton() const { return print_; }
    QPushButton* whoHadButton() const { return whoHad_; }
    QTabWidget* tabs() const { return tabs_; }
    // The list and buttons of tab i (display order). The list and its model
    // are brought up to the current vehicle first when its tab is hidden.
    QTableView* tabList(int i);
    TabListModel* tabModel(int i);
    QPushButton* tabAddButton(int i) const;
    QPushButton* tabEditButton(int i) const;
    QPushButton* tabDeleteButton(int i) const;

    // The vehicle at the list's current row: record number and CODE as
    // stored; 0 and empty when the list is empty.
    qint64 currentRecno() const;
    QString currentCode() const;

    // The current vehicle's comments, photo and six tabs shown afresh.
    void showCurrentVehicle();
    // The incremental find by registration number.
    void findRegistration(const QString& text);
    // Makes the vehicle with that CODE (as stored) current, when it is listed.
    void showVehicle(const QString& code);
    // The comments box's text into the vehicle it shows, when changed.
    void storeComments();
    void spellCheckComments();
    void setPhoto();
    void clearPhoto();
    void addVehicle();
    void editVehicle();
    void deleteVehicle();
    // Previews the current vehicle's detail report.
    void printVehicle();
    // Who had the current vehicle on a date.
    void showWhoHadVehicle();
    void addOnTab(int tab);
    void editOnTab(int tab);
    void deleteOnTab(int tab);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The size, position and column widths left are kept for next time.
    void hideEvent(QHideEvent* event) override;

private:
    struct TabPage {
        const AssetsTab* def = nullptr;
        TabListModel* model = nullptr;
        QTableView* list = nullptr;
        QPushButton* add = nullptr;
        QPushButton* edit = nullptr;
        QPushButton* remove = nullptr;
        bool columnsFitted = false;  // to the rows the list now holds
        HeadingWidths headings{};  // the list's captions, measured once
        bool stale = false;  // the working table holds rows the list does not show yet
    };

    void openTables();
    void buildLayout();
    // Column widths and window geometry as last left on this workstation,
    // else as the contents need, filling the desktop when that is smaller.
    void placeWindow();
    QWidget* buildTabPage(TabPage& page);
    QWidget* buildDetails();

    // Puts VELASSET on the current vehicle; false when there is none, or
    // another user has deleted it.
    bool onCurrentVehicle();
    // Reads the list again and makes the vehicle with that record number
    // current (the first when it is not listed); returns its row.
    int reloadList(qint64 recno);
    // Once a vehicle is saved (and rolled up): a list fitted while empty has
    // its columns judged again from its first vehicles; otherwise columns
    // too narrow for the values now listed are widened, never narrowed.
    void fitColumnsToSavedVehicles();
    void fitColumns();
    // Runs the next-date roll-up for the current vehicle and redraws its row.
    void rollUp();
    void emptyWorkingTables();
    void showTab(TabPage& page, qint64 currentRecno);
    // The page of tab i, its list showing its working table's rows.
    TabPage& freshPage(int i);
    // Fits the tab list's columns to its rows, unless done since they came.
    void fitTabColumns(TabPage& page);
    Table& workingTableOf(const TabPage& page) const;
    // Stores a mileage typed over the one shown unless another user changed
    // it meanwhile; then the user chooses (see saveGuarded).
    Record storeMileage(const Record& shown, qint64 mileage);
    // Opens the Mileage cell of the vehicle again with the typed value.
    void editMileageAgain(qint64 recno, qint64 mileage);
    void showPhoto(const QByteArray& picture);
    void openVehicleEntry(const std::function<bool(QWidget*)>& screen);
    void openEventEntry(int tab, bool adding);
    bool deleteStoredRow(const TabPage& page, const Record& row);

    AssetsEntryScreens screens_;
    std::unique_ptr<Table> velasset_;
    std::unique_ptr<Table> velevent_;
    std::unique_ptr<Table> veluser_;
    std::unique_ptr<Table> veldrive_;  // listed by the driver picker
    QVector<std::shared_ptr<Table>> otherTables_;  // held open, not read here
    std::unique_ptr<WorkingTables> working_;

    AssetsModel* model_ = nullptr;
    AssetsGrid* grid_ = nullptr;
    TextBox* find_ = nullptr;
    EditBox* comments_ = nullptr;
    QToolButton* spell_ = nullptr;
    LogoBox* photo_ = nullptr;
    QPushButton* setPhoto_ = nullptr;
    QPushButton* clearPhoto_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* whoHad_ = nullptr;
    QToolButton* print_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QVector<TabPage> pages_;

    bool columnsKept_ = false;  // the column widths are the user's, or settled
    // The columns were judged from an empty list: judged again when its
    // first vehicles come, so that their values are not cut short.
    bool fittedWithoutRows_ = false;
    // The vehicle whose comments the box shows, and the text as shown.
    qint64 commentsRecno_ = 0;
    QString commentsShown_;
};

// Makes the working tables afresh, then opens the Main Vehicle Register
// over parent, on the vehicle with that CODE when one is given and listed;
// returns when it is closed.
void showVehicleRegister(QWidget* parent, const QString& code = {});

}  // namespace velmora
