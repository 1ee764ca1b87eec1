#include "assets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "editproj_logo.h"
#include "program_variables.h"
#include "register_tables.h"
#include "roll_up.h"
#include "schema.h"
#include "spell_check_hook.h"
#include "widgets_buttons.h"
#include "widgets_columns.h"
#include "widgets_edit_box.h"
#include "widgets_list_view.h"
#include "widgets_pictures.h"
#include "widgets_scroll_bars.h"
#include "widgets_text_box.h"
#include "window_state.h"
#include "working_tables.h"

namespace velmora {

namespace {

// The register tables the screen holds open, each in the order it keeps:
// the four it reads, then the ones it holds only.
const QVector<RegisterTableInOrder>& heldTables()
{
    static const QVector<RegisterTableInOrder> tables{
        {schema::table::VELASSET, schema::tag::VELASS4}, {schema::table::VELEVENT, schema::tag::VELEVNT1},
        {schema::table::VELUSER, schema::tag::VELUSER1}, {schema::table::VELDRIVE, schema::tag::VELDRIV1},
        {schema::table::VELATT, schema::tag::VELATT1},   {schema::table::VELPJ, schema::tag::VELPJ},
        {schema::table::VELPM, schema::tag::VELPM}};
    return tables;
}

QTableView* makeTabList(QAbstractItemModel* model, QWidget* parent)
{
    auto* list = new ListView(parent);
    list->setModel(model);
    list->setItemDelegate(new ListCellDelegate(list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    paintScrollBarsAlone(*list);
    return list;
}

}  // namespace

ASSETS::ASSETS(QWidget* parent, AssetsEntryScreens screens)
    : Screen(QStringLiteral("ASSETS"), QStringLiteral("Main Vehicle Register"), parent), screens_(std::move(screens))
{
    openTables();
    buildLayout();
    reloadList(0);
    placeWindow();
    grid_->setFocus();
    showCurrentVehicle();
}

ASSETS::~ASSETS() = default;

void ASSETS::openTables()
{
    // Opened together: on a server their round trips overlap.
    std::vector<std::unique_ptr<Table>> tables = openRegisterTables(heldTables());
    velasset_ = std::move(tables[0]);
    velevent_ = std::move(tables[1]);
    veluser_ = std::move(tables[2]);
    veldrive_ = std::move(tables[3]);
    for (size_t i = 4; i < tables.size(); ++i)
        otherTables_.append(std::move(tables[i]));
    working_ = std::make_unique<WorkingTables>();
}

void ASSETS::buildLayout()
{
    model_ = new AssetsModel(this);
    model_->setMileageStore([this](const Record& shown, qint64 mileage) { return storeMileage(shown, mileage); });
    grid_ = new AssetsGrid(this);
    grid_->setObjectName(QStringLiteral("vehicles"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new ListCellDelegate(grid_));
    grid_->setItemDelegateForColumn(AssetsModel::Mileage, new MileageDelegate(grid_));
    connect(grid_, &AssetsGrid::cellEntered, this, &ASSETS::showCurrentVehicle);
    paintScrollBarsAlone(*grid_);

    find_ = new TextBox(this);
    find_->setObjectName(QStringLiteral("find"));
    find_->setUpperCase(true);
    find_->setMaxChars(30);
    connect(find_, &QLineEdit::textChanged, this, &ASSETS::findRegistration);

    add_ = makeButton(QStringLiteral("Add Vehicle"), u'A', this);
    add_->setObjectName(QStringLiteral("addVehicle"));
    connect(add_, &QPushButton::clicked, this, &ASSETS::addVehicle);
    edit_ = makeButton(QStringLiteral("Edit"), u'E', this);
    edit_->setObjectName(QStringLiteral("editVehicle"));
    connect(edit_, &QPushButton::clicked, this, &ASSETS::editVehicle);
    delete_ = makeButton(QStringLiteral("Delete"), u'D', this);
    delete_->setObjectName(QStringLiteral("deleteVehicle"));
    connect(delete_, &QPushButton::clicked, this, &ASSETS::deleteVehicle);
    print_ = new PictureButton(printPicture(), QStringLiteral("Print"), this);
    print_->setObjectName(QStringLiteral("print"));
    connect(print_, &QToolButton::clicked, this, &ASSETS::printVehicle);
    whoHad_ = makeButton(QStringLiteral("Who Had It"), u'W', this);
    whoHad_->setObjectName(QStringLiteral("whoHad"));
    connect(whoHad_, &QPushButton::clicked, this, &ASSETS::showWhoHadVehicle);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // Every tab's caption shows whole: the tab bar is never cut to arrows.
    tabs_->tabBar()->setUsesScrollButtons(false);
    for (const AssetsTab& def : assetsTabs()) {
        pages_.append(TabPage{&def});
        tabs_->addTab(buildTabPage(pages_.back()), def.caption);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab < pages_.size())
            fitTabColumns(freshPage(tab));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(QStringLiteral("Find"), u'F', find_, this));
    top->addWidget(find_);
    top->addStretch(1);
    top->addWidget(add_);
    top->addWidget(edit_);
    top->addWidget(delete_);
    top->addWidget(print_);
    top->addWidget(whoHad_);

    auto* middle = new QHBoxLayout;
    middle->addWidget(tabs_, 3);
    middle->addWidget(buildDetails(), 2);

    auto* close = new CloseButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 3);
    layout->addLayout(middle, 2);
    layout->addWidget(close, 0, Qt::AlignRight);
}

QWidget* ASSETS::buildDetails()
{
    auto* details = new QWidget(this);
    comments_ = new EditBox(details);
    comments_->setObjectName(QStringLiteral("comments"));
    comments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comments_->installEventFilter(this);
    paintScrollBarsAlone(*comments_);
    spell_ = makeSpellCheckButton(comments_, QStringLiteral("Comments"), details);
    spell_->setObjectName(QStringLiteral("spellCheck"));

    photo_ = new LogoBox(details);
    photo_->setObjectName(QStringLiteral("photo"));
    setPhoto_ = new QPushButton(QStringLiteral("Set Photo"), details);
    setPhoto_->setObjectName(QStringLiteral("setPhoto"));
    connect(setPhoto_, &QPushButton::clicked, this, &ASSETS::setPhoto);
    clearPhoto_ = new QPushButton(QStringLiteral("Clear Photo"), details);
    clearPhoto_->setObjectName(QStringLiteral("clearPhoto"));
    connect(clearPhoto_, &QPushButton::clicked, this, &ASSETS::clearPhoto);

    auto* layout = new QGridLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Comments / Notes:"), details), 0, 0);
    layout->addWidget(spell_, 0, 1, Qt::AlignRight);
    layout->addWidget(comments_, 1, 0, 1, 2);
    layout->addWidget(photo_, 0, 2, 2, 1);
    auto* photoButtons = new QHBoxLayout;
    photoButtons->addWidget(setPhoto_);
    photoButtons->addWidget(clearPhoto_);
    layout->addLayout(photoButtons, 2, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    return details;
}

QWidget* ASSETS::buildTabPage(TabPage& page)
{
    auto* widget = new QWidget(tabs_);
    const int index = int(pages_.size()) - 1;
    page.model = new TabListModel(*page.def, widget);
    page.list = makeTabList(page.model, widget);
    page.list->setObjectName(page.def->workingTable);

    auto* buttons = new QHBoxLayout;
    page.add = new QPushButton(page.def->addCaption, widget);
    connect(page.add, &QPushButton::clicked, this, [this, index] { addOnTab(index); });
    page.edit = makeButton(QStringLiteral("Edit"), u'E', widget);
    connect(page.edit, &QPushButton::clicked, this, [this, index] { editOnTab(index); });
    buttons->addWidget(page.add);
    buttons->addWidget(page.edit);
    page.remove = makeButton(QStringLiteral("Delete"), u'D', widget);
    connect(page.remove, &QPushButton::clicked, this, [this, index] { deleteOnTab(index); });
    buttons->addWidget(page.remove);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(page.list);
    layout->addLayout(buttons);
    return widget;
}

QTableView* ASSETS::tabList(int i) { return freshPage(i).list; }
TabListModel* ASSETS::tabModel(int i) { return freshPage(i).model; }
QPushButton* ASSETS::tabAddButton(int i) const { return pages_.at(i).add; }
QPushButton* ASSETS::tabEditButton(int i) const { return pages_.at(i).edit; }
QPushButton* ASSETS::tabDeleteButton(int i) const { return pages_.at(i).remove; }

qint64 ASSETS::currentRecno() const { return model_->recnoAt(grid_->currentIndex().row()); }

QString ASSETS::currentCode() const { return model_->codeAt(grid_->currentIndex().row()); }

bool ASSETS::onCurrentVehicle()
{
    const qint64 recno = currentRecno();
    return recno != 0 && velasset_->goRecord(recno);
}

int ASSETS::reloadList(qint64 recno)
{
    model_->load(*velasset_);
    const int row = qMax(0, model_->rowOf(recno));
    grid_->moveQuietlyTo(row);
    onCurrentVehicle();
    return row;
}

void ASSETS::fitColumnsToSavedVehicles()
{
    if (model_->rowCount() == 0)
        return;
    if (fittedWithoutRows_) {
        fittedWithoutRows_ = false;
        fitColumns();
    } else {
        widenColumnsToContents(*grid_);
    }
    if (grid_->isVisible())
        shareColumnsWithin(*grid_, grid_->viewport()->width());
}

void ASSETS::fitColumns()
{
    fitColumnsToContents(*grid_);
    // The first vehicles may have no next dates yet.
    keepDatesWhole(*grid_,
                   {AssetsModel::NextMot, AssetsModel::NextTax, AssetsModel::NextService, AssetsModel::NextInsurance});
}

void ASSETS::rollUp()
{
    if (!onCurrentVehicle())
        return;
    HidProcessDates(*velasset_, *velevent_);
    model_->updateRow(velasset_->record());
}

void ASSETS::placeWindow()
{
    columnsKept_ = WindowState::restoreColumns(*grid_->horizontalHeader(), objectName());
    if (!columnsKept_) {
        fitColumns();
        fittedWithoutRows_ = model_->rowCount() == 0;
    }
    if (WindowState::restoreGeometry(*this, objectName()))
        return;
    // Natural size: every column at its width and about twenty rows.
    int columns = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < model_->columnCount(); ++i)
        columns += grid_->columnWidth(i);
    const int rows = grid_->horizontalHeader()->sizeHint().height() +
                     20 * grid_->verticalHeader()->defaultSectionSize() +
                     grid_->horizontalScrollBar()->sizeHint().height() + 2 * grid_->frameWidth();
    const QSize natural =
        sizeHint() + QSize(qMax(0, columns - grid_->sizeHint().width()), qMax(0, rows - grid_->sizeHint().height()));
    openFillingWhenTooSmall(*this, natural);
}

void ASSETS::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // Columns judged afresh share the list's width, so that none is out of sight.
    if (!columnsKept_)
        shareColumnsWithin(*grid_, grid_->viewport()->width());
    columnsKept_ = true;
}

void ASSETS::hideEvent(QHideEvent* event)
{
    WindowState::saveGeometry(*this, objectName());
    WindowState::saveColumns(*grid_->horizontalHeader(), objectName());
    Screen::hideEvent(event);
}

bool ASSETS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == comments_ && event->type() == QEvent::FocusOut)
        storeComments();
    return Screen::eventFilter(watched, event);
}

void ASSETS::reject()
{
    // Leaving with Esc from the comments box keeps what was typed.
    storeComments();
    Screen::reject();
}

void showVehicleRegister(QWidget* parent, const QString& code)
{
    makeWorkingTables();
    ASSETS screen(parent);
    if (!code.isEmpty())
        screen.showVehicle(code);
    screen.exec();
}

}  // namespace velmora
