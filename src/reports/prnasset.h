#pragma once

#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include "summary_selection.h"
#include "table.h"
#include "widgets_screen.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace velmora {

class CheckBox;
class CloseButton;
class DateBox;
class DateField;

// The selection screen of the Vehicle Summary Report: the renewal range, the
// period buttons that set it, which next dates count, and the print button
// that copies the matching vehicles into TMPASSET and previews the report.
// The register's tables are open for shared use while the screen is.
class PRNASSET : public Screen {
    Q_OBJECT
public:
    explicit PRNASSET(QWidget* parent = nullptr);
    ~PRNASSET() override;

    // The keyboard as the extraction polls it, once per vehicle: the key (a
    // Qt::Key) pressed since the previous poll, 0 for none. The real
    // keyboard unless one is set; an empty function restores it.
    using KeyPoll = std::function<int()>;
    void setKeyPoll(KeyPoll poll);

    DateBox* fromBox() const;
    DateBox* toBox() const;
    DateField* fromField() const { return from_; }
    DateField* toField() const { return to_; }
    QPushButton* periodButton(SummaryPeriod period) const;
    CheckBox* motBox() const { return mot_; }
    CheckBox* taxBox() const { return tax_; }
    CheckBox* serviceBox() const { return service_; }
    CheckBox* insuranceBox() const { return insurance_; }
    QToolButton* printButton() const { return print_; }
    QLineEdit* messageLine() const { return message_; }
    CloseButton* closeButton() const { return close_; }

    // The selection values as the controls hold them.
    SummarySelection selection() const;
    // COUNT: vehicles selected by the last run (0 before any).
    qint64 count() const { return count_; }
    // The key last pressed as the screen records it (Enter after activation).
    int lastKey() const { return lastKey_; }

    // A period button: "From" emptied, "To" the period's end from today.
    void choosePeriod(SummaryPeriod period);
    // The print button: the extraction, then the preview or the no-data message.
    void print();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showMessage(const QString& text);
    qint64 extract(const SummarySelection& selection);

    KeyPoll keyPoll_;
    int lastKey_;
    qint64 count_ = 0;
    std::unique_ptr<Table> velasset_;
    std::unique_ptr<Table> velpj_;
    std::vector<std::unique_ptr<Table>> otherTables_;

    DateField* from_;
    DateField* to_;
    QVector<QPushButton*> periods_;
    CheckBox* mot_;
    CheckBox* tax_;
    CheckBox* service_;
    CheckBox* insurance_;
    QToolButton* print_;
    QLineEdit* message_;
    CloseButton* close_;
};

void showSummaryReportSelection(QWidget* parent);

}  // namespace velmora
