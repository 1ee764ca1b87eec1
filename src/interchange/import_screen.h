#pragma once

#include <QVector>

#include <memory>

#include "csv_import.h"
#include "csv_reader.h"
#include "import_fields.h"
#include "widgets_screen.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace velmora {

class CloseButton;
class ComboBox;
class Table;

// The matching of a CSV file before an import: for each column of the file
// its heading, the field it fills (chosen from the import's fields, or
// "(skip)") and its values on the first rows; below, the rows refused with
// the matching as it stands, by row number and reason, checked again at
// every change. Nothing is written until "Import" writes the accepted rows
// (asking first when some are refused), all or none; the close button (or
// Esc) leaves without writing. By keyboard, Tab goes from the grid through
// the field choosers, each bringing its column into view.
class IMPORTCSV : public Screen {
    Q_OBJECT
public:
    IMPORTCSV(CsvImportKind kind, CsvTable file, QWidget* parent = nullptr);
    ~IMPORTCSV() override;

    // How many rows of the file the matching shows.
    static constexpr int shownRows = 3;
    // The caption of a column filling no field.
    static QString skipCaption();

    QTableWidget* matchingGrid() const { return grid_; }
    // The field chooser of the file's column.
    ComboBox* fieldChooser(int column) const { return choosers_.at(column); }
    QListWidget* refusedList() const { return refused_; }
    QLabel* summaryLine() const { return summary_; }
    QPushButton* importButton() const { return import_; }
    CloseButton* closeButton() const { return close_; }

    // The field each column fills, empty when skipped.
    QStringList matching() const;
    const ImportCheck& check() const { return check_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void recheck();
    void importRows();

    CsvImportKind kind_;
    CsvTable file_;
    std::unique_ptr<Table> velasset_;
    std::unique_ptr<Table> velevent_;
    ImportCheck check_;

    QTableWidget* grid_ = nullptr;
    QVector<ComboBox*> choosers_;
    QListWidget* refused_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* import_ = nullptr;
    CloseButton* close_ = nullptr;
};

// Import Vehicles and Import Events: the user chooses a CSV file, which is
// read and shown on IMPORTCSV. A file that cannot be read, or holds no rows
// below its header, is said so and nothing opens.
void importCsvFile(CsvImportKind kind, QWidget* parent = nullptr);

}  // namespace velmora
