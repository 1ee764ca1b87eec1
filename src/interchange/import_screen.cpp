/*
 * Runs a CSV import from the choice of a file to the written records. importCsvFile() reads the
 * file and opens the screen on it; the screen proposes a field for each column and checks all rows
 * again whenever a chooser changes. The outcome is kept in check_, which feeds the list of refused
 * rows, the summary, the state of the Import button and finally the write. A failed write leaves
 * the screen open with a fresh check, a successful one closes it.
 */
#include "import_screen.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "error_report.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"

namespace velmora {

namespace {

QString importCaption(CsvImportKind kind)
{
    return kind == CsvImportKind::Vehicles ? QStringLiteral("Import Vehicles") : QStringLiteral("Import Events");
}

QString recordsName(CsvImportKind kind)
{
    return kind == CsvImportKind::Vehicles ? QStringLiteral("Vehicles") : QStringLiteral("Events");
}

void tell(const QString& text, const QString& title) { ui().message(text, title, Buttons::Ok, Icon::Exclamation); }

}  // namespace

QString IMPORTCSV::skipCaption() { return QStringLiteral("(skip)"); }

// The order matters: recheck() reads the tables and the choosers and fills the widgets, so the
// tables are opened and build() has run before it.
IMPORTCSV::IMPORTCSV(CsvImportKind kind, CsvTable file, QWidget* parent)
    : Screen(QStringLiteral("IMPORTCSV"), importCaption(kind), parent), kind_(kind), file_(std::move(file))
{
    velasset_ = openRegisterTable(schema::table::VELASSET);
    // For vehicles velevent_ stays null, so it may be dereferenced only where kind_ is Events, as
    // recheck() and importRows() do.
    if (kind_ == CsvImportKind::Events)
        velevent_ = openRegisterTable(schema::table::VELEVENT);
    build();
    recheck();
}

// Defined here because the header only declares Table, and destroying the unique_ptr members needs
// the complete type.
IMPORTCSV::~IMPORTCSV() = default;

void IMPORTCSV::build()
{
    const int columns = static_cast<int>(file_.header.size());
    const int rows = std::min<int>(shownRows, static_cast<int>(file_.rows.size()));
    // The grid lies on its side: each column of the file is a grid row, holding its heading, its
    // chooser and then its sample values. A file of 5 columns and 2 records gives 5 grid rows and
    // 4 grid columns.
    grid_ = new QTableWidget(columns, 2 + rows, this);
    grid_->setObjectName(QStringLiteral("matching"));
    QStringList headings{QStringLiteral("Column"), QStringLiteral("Field")};
    for (int row = 0; row < rows; ++row)
        headings.append(QStringLiteral("Row %1").arg(file_.rows[row].number));
    grid_->setHorizontalHeaderLabels(headings);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the field choosers, which follow it in the
    // focus chain, one for each column of the file.
    grid_->setTabKeyNavigation(false);

    // Each field by its name and its caption on the entry screens.
    QStringList choices{skipCaption()};
    for (const ImportField& field : importFields(kind_))
        choices.append(QStringLiteral("%1 - %2").arg(field.name, field.caption));
    const QStringList matched = matchHeader(kind_, file_.header);
    for (int column = 0; column < columns; ++column) {
        grid_->setItem(column, 0, new QTableWidgetItem(file_.header[column]));
        auto* chooser = new ComboBox(choices, ComboBox::Entry::ListOnly, grid_);
        chooser->setObjectName(QStringLiteral("field%1").arg(column + 1));
        // Choice i stands for field i - 1, as "(skip)" takes place 0. That first choice gets no
        // data, which matching() turns into the empty text that means a skipped column.
        for (int i = 1; i < choices.size(); ++i)
            chooser->setItemData(i, importFields(kind_)[i - 1].name);
        // findData() gives -1 for a heading that matched nothing, which max() turns into 0,
        // "(skip)". The index is set before the signal is connected: a recheck() at this point
        // would find the list, summary and button still null.
        chooser->setCurrentIndex(std::max(0, chooser->findData(matched[column])));
        connect(chooser, &QComboBox::currentIndexChanged, this, &IMPORTCSV::recheck);
        chooser->installEventFilter(this);
        grid_->setCellWidget(column, 1, chooser);
        choosers_.append(chooser);
        // A record may have fewer fields than the header; value() then gives empty text where
        // indexing would run past the end.
        for (int row = 0; row < rows; ++row)
            grid_->setItem(column, 2 + row, new QTableWidgetItem(file_.rows[row].fields.value(column)));
    }
    grid_->resizeColumnsToContents();

    refused_ = new QListWidget(this);
    refused_->setObjectName(QStringLiteral("refused"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    import_ = makeButton(QStringLiteral("Import"), u'I', this);
    import_->setObjectName(QStringLiteral("import"));
    connect(import_, &QPushButton::clicked, this, [this] { runReported(objectName(), [this] { importRows(); }); });
    close_ = new CloseButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(import_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The columns of the file and the fields they fill:"), this));
    layout->addWidget(grid_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Rows refused:"), this));
    layout->addWidget(refused_, 1);
    layout->addLayout(buttons);
    resize(980, 560);
}

bool IMPORTCSV::eventFilter(QObject* watched, QEvent* event)
{
    // The chooser given the keyboard brings its column of the file into view.
    if (event->type() == QEvent::FocusIn) {
        // choosers_ is filled in column order, so the position found is also the grid row. Any
        // other watched object gives -1 and is passed over.
        const qsizetype column = choosers_.indexOf(static_cast<ComboBox*>(watched));
        if (column >= 0) {
            grid_->setCurrentCell(static_cast<int>(column), 1);
            grid_->scrollToItem(grid_->item(static_cast<int>(column), 0));
        }
    }
    // The event is handed on, so the chooser still receives its focus.
    return Screen::eventFilter(watched, event);
}

QStringList IMPORTCSV::matching() const
{
    QStringList fields;
    for (const ComboBox* chooser : choosers_)
        fields.append(chooser->currentData().toString());
    return fields;
}

// Replaces check_ as a whole and then everything shown from it, so the counts, the list and the
// button agree. With no accepted row the Import button is disabled.
void IMPORTCSV::recheck()
{
    check_ = kind_ == CsvImportKind::Vehicles ? checkVehicleRows(file_, matching(), *velasset_)
                                              : checkEventRows(file_, matching(), *velasset_, *velevent_);
    refused_->clear();
    for (const RefusedRow& row : check_.refused)
        refused_->addItem(QStringLiteral("Row %1: %2").arg(row.row).arg(row.reason));
    summary_->setText(
        QStringLiteral("Rows to import: %1. Rows refused: %2.").arg(check_.accepted.size()).arg(check_.refused.size()));
    import_->setEnabled(!check_.accepted.isEmpty());
}

void IMPORTCSV::importRows()
{
    // Checked again at the click, so that the counts in the question and the rows handed to the
    // writer come from the same fresh result.
    recheck();
    if (check_.accepted.isEmpty())
        return;
    if (!check_.refused.isEmpty()) {
        const QString question = QStringLiteral("Rows refused: %1, left out. Rows to import: %2. Import them?")
                                     .arg(check_.refused.size())
                                     .arg(check_.accepted.size());
        if (ui().message(question, importCaption(kind_), Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
            return;
    }
    // The writers either store all accepted rows or raise, so both handlers can say that nothing
    // was imported. They check again, because the register may have changed since the last check,
    // and return without accept(), leaving the matching in place for another try.
    int written = 0;
    try {
        written = kind_ == CsvImportKind::Vehicles ? writeVehicles(*velasset_, check_)
                                                   : writeEvents(*velasset_, *velevent_, check_);
    } catch (const ImportError& error) {
        tell(QStringLiteral("Nothing was imported: %1").arg(error.reason()), QStringLiteral("Problem"));
        recheck();
        return;
    } catch (const TableError& error) {
        tell(QStringLiteral("Nothing was imported: %1").arg(error.reason()), QStringLiteral("Problem"));
        recheck();
        return;
    }
    tell(QStringLiteral("%1 imported: %2").arg(recordsName(kind_)).arg(written), QStringLiteral("Done"));
    // Reached only after a successful write; closing the screen keeps the same rows from being
    // sent a second time.
    accept();
}

void importCsvFile(CsvImportKind kind, QWidget* parent)
{
    const QString path = ui().chooseFile(QStringLiteral("Select the CSV File to Import"), QDir::homePath(),
                                         QStringLiteral("CSV files (*.csv *.CSV);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("The file cannot be read: %1").arg(file.errorString()), QStringLiteral("Problem"));
        return;
    }
    // Declared outside the try because it is still needed after it, where it is moved into the
    // screen.
    CsvTable table;
    try {
        table = readCsv(file.readAll());
    } catch (const CsvError& error) {
        // Row 0 marks an error of the file as a whole, such as text that is not UTF-8, and is
        // shown without a row. A quote opened on row 5 and never closed gives "row 5: A quoted
        // field is not closed".
        const QString where = error.row() > 0 ? QStringLiteral("row %1: ").arg(error.row()) : QString();
        tell(QStringLiteral("The file cannot be read: %1%2").arg(where, error.reason()), QStringLiteral("Problem"));
        return;
    }
    if (table.rows.isEmpty()) {
        tell(QStringLiteral("The file holds no rows below its header"), QStringLiteral("Problem"));
        return;
    }
    // exec() returns once the screen is closed, so the screen and the tables it owns last only for
    // this call.
    IMPORTCSV screen(kind, std::move(table), parent);
    screen.exec();
}

}  // namespace velmora
