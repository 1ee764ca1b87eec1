#pragma once

#include "catalogue_opening.h"
#include "widgets_screen.h"

class QLabel;
class QPushButton;
class QTableView;

namespace velmora {

class CatalogueListModel;
class TextBox;

// PICKDATA, the Pick Database screen: the catalogue of registers, where the
// user picks the register to open (`datalocation`, `projtitle`,
// `lastproject`), keeps the list, or leaves (`datalocation` empty).
// Creating the screen opens the catalogue (and may end the program when it
// cannot); destroying it closes the catalogue.
class PICKDATA : public Screen {
    Q_OBJECT
public:
    explicit PICKDATA(QWidget* parent = nullptr);
    ~PICKDATA() override;

    Table& catalogue() const { return *catalogue_.table; }
    QTableView* list() const { return list_; }
    TextBox* descriptionBox() const { return description_; }
    TextBox* pathBox() const { return path_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* abandonButton() const { return abandon_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* findButton() const { return find_; }
    QPushButton* browseButton() const { return browse_; }
    bool editing() const { return editing_; }

    // The close button and Esc: asks before leaving the program.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The screen became active: the list is read again and takes the focus.
    void activate();
    void showCurrentRow();
    void rowBecameCurrent(int row);
    void setEditMode(bool on);
    void completePathBox();

    void addDatabase();
    void makePlaceholderCurrent();
    void editRow();
    void browseForFolder();
    void saveRow();
    void abandonChanges();
    void deleteRow();
    void selectDatabase();
    void findProject();

    OpenCatalogue catalogue_;
    CatalogueListModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    TextBox* description_ = nullptr;
    TextBox* path_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* abandon_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* browse_ = nullptr;
    bool editing_ = false;
    bool refreshing_ = false;
};

}  // namespace velmora
