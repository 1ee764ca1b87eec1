/*
 * Lets the user pick, add, edit and delete the registers this workstation knows, and leaves the
 * place of the picked one in pv().datalocation. The catalogue's current record is the state the
 * parts share: moving in the list moves it, and the boxes, editing and deleting work on it.
 * Actions that may change rows or position end in activate(), which reloads the list and
 * highlights the current record again. Edit mode locks the list while the boxes hold unsaved text,
 * and saveRow() is where that text reaches the catalogue.
 */
#include "pickdata.h"

#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTableView>
#include <QVBoxLayout>

#include "catalogue_list_model.h"
#include "error_report.h"
#include "file_helpers.h"
#include "finddata.h"
#include "location_picking.h"
#include "newproj.h"
#include "paths.h"
#include "program_variables.h"
#include "register_location.h"
#include "text_helpers.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_columns.h"
#include "widgets_heading.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString kProcedure = QStringLiteral("PICKDATA");

// Compares the beginning of the text, so a description with more words typed behind the
// placeholder still counts as unchanged.
bool isPlaceholder(const QString& description) { return description.startsWith(kPlaceholderDescription); }

// A folder on a floppy drive: leading blanks are ignored, and so is letter
// case (the drive letter may have been typed in lower case).
bool isFloppyPath(const QString& path)
{
    QString text = path;
    while (text.startsWith(u' '))
        text.remove(0, 1);
    return text.startsWith(QStringLiteral("A:"), Qt::CaseInsensitive) ||
           text.startsWith(QStringLiteral("B:"), Qt::CaseInsensitive);
}

QString versionText()
{
    const ProgramVariables& v = pv();
    return QStringLiteral("Version ") + trimRight(v.version) + u' ' + v.subver + u'\n' + QSysInfo::prettyProductName();
}

void refuse(const QString& text, const QString& title) { ui().message(text, title, Buttons::Ok, Icon::Exclamation); }

// The list of the screen. Receiving the focus without a current row keeps
// it that way: the list does not pick its first row by itself.
class CatalogueList : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (currentIndex().isValid()) {
            QTableView::focusInEvent(event);
            return;
        }
        // Passes over QTableView's own handler, which would make the first row current and,
        // through rowBecameCurrent(), move the catalogue to it.
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
    }
};

}  // namespace

PICKDATA::PICKDATA(QWidget* parent)
    : Screen(QStringLiteral("PICKDATA"), QStringLiteral("Pick Database"), parent), catalogue_(openCatalogueForPicking())
{
    buildControls();
    // Position on the register picked last; no row is current when it is
    // no longer listed.
    catalogue().seek(pv().lastproject);
    // Needs the controls built above. It hides Save, Abandon Changes and "..." and comes before
    // activate(), whose showCurrentRow() does nothing in edit mode.
    setEditMode(false);
    activate();
}

PICKDATA::~PICKDATA() = default;

void PICKDATA::buildControls()
{
    auto* heading = new QLabel(QStringLiteral("Car Registers Available from This Workstation"), this);
    auto* product = makeHeading(pv().systemname, QStringLiteral("product"), HeadingSize::Product, this);
    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("version"));

    model_ = new CatalogueListModel(this);
    list_ = new CatalogueList(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setMinimumSize(420, 240);
    list_->installEventFilter(this);
    // Connected after setModel(), because setting a model gives the view a new selection model and
    // a connection to the earlier one would be lost.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowBecameCurrent(current.row()); });
    connect(list_, &QTableView::doubleClicked, this, [this] {
        // A double click bypasses the button, so its enabled state is checked here: a row with a
        // blank path cannot be selected this way either.
        if (select_->isEnabled())
            selectDatabase();
    });

    description_ = new TextBox(this);
    description_->setObjectName(QStringLiteral("DESC"));
    description_->setMaxChars(kCatalogueDescWidth);
    description_->setUpperCase(true);
    // Folder names keep their letter case: on this system it tells folders apart.
    path_ = new TextBox(this);
    path_->setObjectName(QStringLiteral("PATH"));
    path_->setMaxLength(kCataloguePathWidth);
    path_->installEventFilter(this);

    // Add shares its access key with Abandon Changes, and Save with Select Database. This works
    // because setEditMode() never leaves both of a pair usable: browsing hides Save and Abandon
    // Changes, editing disables Add and Select Database.
    add_ = makeButton(QStringLiteral("Add"), u'A', this);
    edit_ = makeButton(QStringLiteral("Edit"), u'E', this);
    save_ = makeButton(QStringLiteral("Save"), u'S', this);
    abandon_ = makeButton(QStringLiteral("Abandon Changes"), u'A', this);
    delete_ = makeButton(QStringLiteral("Delete"), u'D', this);
    select_ = makeButton(QStringLiteral("Select Database"), u'S', this);
    // Enter takes the highlighted register while there is one to take.
    select_->setDefault(true);
    find_ = makeButton(QStringLiteral("Find"), u'F', this);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    auto* close = new CloseButton(this);

    // Makes a click handler that runs the action inside runReported(). The action is copied into
    // the inner lambda, which outlives this method.
    const auto reported = [this](void (PICKDATA::*action)()) {
        return [this, action] { runReported(kProcedure, [&] { (this->*action)(); }); };
    };
    connect(add_, &QPushButton::clicked, this, reported(&PICKDATA::addDatabase));
    connect(edit_, &QPushButton::clicked, this, reported(&PICKDATA::editRow));
    connect(save_, &QPushButton::clicked, this, reported(&PICKDATA::saveRow));
    connect(abandon_, &QPushButton::clicked, this, reported(&PICKDATA::abandonChanges));
    connect(delete_, &QPushButton::clicked, this, reported(&PICKDATA::deleteRow));
    connect(select_, &QPushButton::clicked, this, reported(&PICKDATA::selectDatabase));
    connect(find_, &QPushButton::clicked, this, reported(&PICKDATA::findProject));
    connect(browse_, &QPushButton::clicked, this, reported(&PICKDATA::browseForFolder));

    auto* boxes = new QGridLayout;
    addLabelledRow(boxes, 0, {.caption = QStringLiteral("Description"), .box = description_, .boxColumns = 2});
    addLabelledRow(boxes, 1, {.caption = QStringLiteral("Data Path"), .box = path_});
    boxes->addWidget(browse_, 1, 2);

    auto* buttons = new QHBoxLayout;
    // The casts give the braced list a single element type, which the loop needs as the buttons
    // are declared with their own classes.
    for (QWidget* button : {static_cast<QWidget*>(add_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(save_),
                            static_cast<QWidget*>(abandon_), static_cast<QWidget*>(delete_),
                            static_cast<QWidget*>(select_), static_cast<QWidget*>(find_)})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(heading);
    titles->addWidget(product);
    titles->addWidget(version);
    top->addLayout(titles);
    top->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
}

// The constructor filled the list before the window was visible. Doing it again at each showing
// brings the list up to date and puts the focus on it.
void PICKDATA::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    activate();
}

// Leaving the path box completes the path, and entering the list refills the boxes from the
// current record. Both events go on to the base class afterwards.
bool PICKDATA::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == path_)
        completePathBox();
    if (event->type() == QEvent::FocusIn && watched == list_)
        showCurrentRow();
    return Screen::eventFilter(watched, event);
}

// Brings the list and the boxes into line with the catalogue's current record, never the other way
// round. Callers position the catalogue first and then call this.
void PICKDATA::activate()
{
    // Refilling the model and setting the current index emit row changes. While this flag is set
    // rowBecameCurrent() ignores them; otherwise they could move the catalogue off the record
    // about to be highlighted.
    refreshing_ = true;
    model_->refresh(catalogue());
    fitColumnsToContents(*list_);
    // At the end of the file there is no current record, so -1 leads to a list without a
    // highlighted row.
    const int row = catalogue().eof() ? -1 : model_->rowOf(catalogue().recno());
    if (row >= 0)
        list_->setCurrentIndex(model_->index(row, 0));
    else
        list_->selectionModel()->clear();
    refreshing_ = false;
    list_->setFocus();
    // Called directly because the row change that would have filled the boxes was held back by the
    // flag.
    showCurrentRow();
}

void PICKDATA::rowBecameCurrent(int row)
{
    // A negative row is what an invalid index gives, as when the selection is cleared; the
    // catalogue then stays where it is.
    if (refreshing_ || row < 0)
        return;
    catalogue().goRecord(model_->recnoAt(row));
    showCurrentRow();
}

void PICKDATA::showCurrentRow()
{
    // In edit mode the boxes hold unsaved typing, which a refill from the stored row would wipe
    // out.
    if (editing_)
        return;
    const Record row = catalogue().record();
    // Record number 0 stands for no current row; the boxes are then emptied and Select Database is
    // disabled.
    const bool current = row.recno() != 0;
    description_->setText(current ? trimRight(row.text(kCatalogueDesc)) : QString());
    path_->setText(current ? trimRight(row.text(kCataloguePath)) : QString());
    // A row without a path, such as a fresh placeholder row, can be edited or deleted but not
    // selected.
    select_->setEnabled(current && !path_->text().trimmed().isEmpty());
}

// Disabling the list, Find, Add and Delete keeps the catalogue on one record during an edit, which
// saveRow() relies on when it writes back to the current record.
void PICKDATA::setEditMode(bool on)
{
    editing_ = on;
    for (QWidget* control :
         {static_cast<QWidget*>(add_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(select_),
          static_cast<QWidget*>(delete_), static_cast<QWidget*>(find_), static_cast<QWidget*>(list_)})
        control->setEnabled(!on);
    description_->setEnabled(on);
    path_->setEnabled(on);
    save_->setVisible(on);
    browse_->setVisible(on);
    abandon_->setVisible(on);
}

void PICKDATA::completePathBox()
{
    // A folder ends in '/'; a server's address is left as typed.
    const QString text = path_->text();
    // "/data/cars" becomes "/data/cars/", while text ending in a colon, such as "C:", stays as
    // typed.
    if (!text.isEmpty() && !text.endsWith(u':') && !parseRegisterLocation(text).server)
        path_->setText(withTrailingSeparator(text));
}

void PICKDATA::addDatabase()
{
    if (!pv().base_path.isEmpty()) {
        NEWPROJ screen(catalogue(), this);
        screen.exec();
    } else {
        // With no base folder the New Database screen is not opened, and the 1 leads to the plain
        // refresh at the end.
        pv().option = 1;
    }
    const int option = static_cast<int>(pv().option);
    if (option == 2) {
        // The order matters. activate() highlights the placeholder row and moves the focus to the
        // list, so it has to come before editRow(), which puts the focus in the description box
        // and locks the list.
        makePlaceholderCurrent();
        activate();
        editRow();
        return;
    }
    activate();
}

void PICKDATA::makePlaceholderCurrent()
{
    // A placeholder row left from an earlier attempt is taken up again, so repeated use of option
    // 2 does not pile up such rows.
    if (!catalogue().seek(catalogueDescriptionKey(kPlaceholderDescription)))
        appendCatalogueRow(catalogue(), kPlaceholderDescription, QString());
}

void PICKDATA::editRow()
{
    if (catalogue().eof())
        return;
    // Fills the boxes before edit mode starts, since showCurrentRow() returns at once when
    // editing_ is set.
    showCurrentRow();
    setEditMode(true);
    description_->setFocus();
}

void PICKDATA::browseForFolder()
{
    const QString typed = path_->text();
    const bool driveExists = !typed.trimmed().isEmpty() && QFileInfo::exists(MYVOLNAME(typed));
    const QString folder = ui().pickFolder(QStringLiteral("Data Path"), driveExists ? typed : QString());
    if (!folder.isEmpty())
        path_->setText(withTrailingSeparator(folder));
    // Runs after an empty answer from the picker as well as after a choice.
    returnToDataFolder();
}

// Each refusal puts the focus in the box at fault and returns with edit mode still on, so the
// typed text is kept. The row is written after all checks have passed.
void PICKDATA::saveRow()
{
    // Save pressed by its access key can leave the focus in the path box, so no focus event has
    // completed the path yet.
    completePathBox();
    const QString description = description_->text();
    const QString path = path_->text();
    const QString crlf = pv().crlf;
    if (isPlaceholder(description)) {
        refuse(QStringLiteral("You must change the description to something more meaningful!"),
               QStringLiteral("Error"));
        description_->setFocus();
        return;
    }
    if (isFloppyPath(path)) {
        refuse(QStringLiteral("Velmora will not allow a Database to be created on either an A: or B: drive") + crlf +
                   crlf + QStringLiteral("This is because it will be too slow, and very limited in size") + crlf +
                   crlf + QStringLiteral("Select another location and retry"),
               QStringLiteral("Problem"));
        path_->setFocus();
        return;
    }
    const RegisterLocation location = parseRegisterLocation(path);
    if (location.isInvalid()) {
        refuse(locationRefusal(location), QStringLiteral("Problem"));
        path_->setFocus();
        return;
    }
    Table& table = catalogue();
    // The search for a duplicate moves the current record, so the number of the edited one is kept
    // to go back to.
    const qint64 edited = table.recno();
    const QString key = catalogueDescriptionKey(description);
    Record row = table.record();
    // An unchanged description skips the search, which would otherwise find the edited row itself
    // and refuse it as a duplicate.
    if (key != row.text(kCatalogueDesc)) {
        const bool taken = table.seek(key);
        // Goes back whether or not the description was found: after a refusal the edit continues
        // on this row, and otherwise replace() has to write to it.
        table.goRecord(edited);
        if (taken) {
            refuse(QStringLiteral("Sorry a Database with this description Already Exists"), QStringLiteral("Error"));
            description_->setFocus();
            return;
        }
        row.set(kCatalogueDesc, description);
    }
    row.set(kCataloguePath, path);
    table.replace(row);
    // Edit mode ends before activate(), which could not refill the boxes while it was on.
    setEditMode(false);
    activate();
}

void PICKDATA::abandonChanges()
{
    if (isPlaceholder(description_->text())) {
        refuse(QStringLiteral("You must change the project description to something more meaningful."),
               QStringLiteral("Error"));
        description_->setFocus();
        return;
    }
    // The catalogue has not been written to since editing began, so leaving edit mode and
    // refilling the boxes from the stored row is enough to drop the typing.
    setEditMode(false);
    activate();
}

void PICKDATA::deleteRow()
{
    Table& table = catalogue();
    // The end-of-file test comes first, so the question is not asked when there is no row to
    // delete.
    if (!table.eof() && ui().message(QStringLiteral("Are You Sure"), QStringLiteral("Delete DataLocation"),
                                     Buttons::YesNo, Icon::Exclamation) == Answer::Yes) {
        // Found before the deletion, while the row still has a place in the list. With records 7,
        // 3 and 9 listed in that order, deleting 9 makes 3 current. For 7 there is no row above,
        // which a record number of 0 stands for, and the catalogue goes to its top.
        const qint64 above = model_->recnoAt(model_->rowOf(table.recno()) - 1);
        table.deleteRecord();
        if (above == 0 || !table.goRecord(above))
            table.goTop();
    }
    activate();
}

void PICKDATA::selectDatabase()
{
    // A row written elsewhere may hold a path that names no folder here:
    // it is named, and nothing is made.
    const RegisterLocation location = parseRegisterLocation(path_->text());
    if (location.isInvalid())
        refuse(locationRefusal(location), QStringLiteral("Problem"));
    // A location that is neither folder nor server ends here with the screen still open; an
    // invalid one has had its message just above.
    if (!location.isFolder() && !location.isServer())
        return;
    ProgramVariables& v = pv();
    v.datalocation = location.dataPath();
    v.projtitle = catalogueDescriptionKey(description_->text());
    // Kept in the same key form that seek() is given elsewhere, because the constructor looks it
    // up to highlight this register the next time the screen opens.
    v.lastproject = v.projtitle;
    // A register on a server has no folder to make; whether its server
    // answers, and whether the register is there, is asked when it is opened.
    if (location.isServer()) {
        accept();
        return;
    }
    if (!QFileInfo(v.datalocation).isDir()) {
        createFolderWhenMissing(v.datalocation);
        // Whether the folder can be used is decided by looking again, not by any answer from the
        // call that creates it.
        if (!QFileInfo(v.datalocation).isDir()) {
            refuse(QStringLiteral("System Problem - Unable to Access/Create Folder"), QStringLiteral("Error"));
            return;
        }
    }
    accept();
}

void PICKDATA::findProject()
{
    FINDDATA screen(catalogue(), this);
    screen.exec();
    // FINDDATA works over the same catalogue, so the record it leaves current is the one
    // highlighted here.
    activate();
}

// Closing this screen means leaving the program, so it is confirmed first, and any answer but Yes
// keeps the screen open.
void PICKDATA::reject()
{
    if (ui().message(QStringLiteral("Exit Velmora"), QStringLiteral("Leave Now"), Buttons::YesNo, Icon::Exclamation) !=
        Answer::Yes)
        return;
    // Drops a place left by an earlier pick, so that it cannot pass for a choice made now.
    pv().datalocation.clear();
    Screen::reject();
}

}  // namespace velmora
