#pragma once

#include <QMap>
#include <QVector>

#include <functional>
#include <memory>

#include "edit_conflict.h"
#include "widgets_screen.h"

class QBoxLayout;
class QLabel;
class QWidget;

namespace velmora {

class ComboBox;
class DateField;
class EditBox;
class NumberBox;
class Record;
class Table;
class TextBox;

// What the Add Vehicle and Edit Vehicle screens share: the register's
// vehicle table, the message line, the registration number box in the top
// strip, the vehicle's details below it and the comments with their
// spell-check button. Controls are named after the fields they edit.
class VehicleEntryScreen : public Screen {
    Q_OBJECT
public:
    ~VehicleEntryScreen() override;

    QLabel* messageLabel() const { return message_; }
    TextBox* regNoBox() const { return regNo_; }
    // The text box of REGNO, MANUFACT, MODEL, VIN, SUPPLIER, ORIGREGNO or SOLDTO.
    TextBox* textBox(const QString& field) const;
    // POWERTYPE or CARTYPE.
    ComboBox* comboBox(const QString& field) const;
    // DATEREG, FIRSTREG, ACQUIRED or DISPOSED.
    DateField* dateField(const QString& field) const;
    // MJRSRVDIST, MJRSRVMNTH, MNRSRVDIST or MNRSRVMNTH.
    NumberBox* numberBox(const QString& field) const;
    EditBox* commentsBox() const { return comments_; }
    QWidget* spellCheckButton() const { return spellCheck_; }
    QWidget* detailsPanel() const { return details_; }

    // Leaving without saving empties assetno.
    void reject() override;

protected:
    VehicleEntryScreen(const QString& name, const QString& caption, QWidget* parent);

    Table& velasset() const { return *velasset_; }
    // The top strip's end, beside the registration number, and the row
    // below the details: where each screen puts its buttons.
    QBoxLayout* topRow() const { return top_; }
    QBoxLayout* buttonRow() const { return buttons_; }
    void setMessage(const QString& text);

    void showRecord(const Record& vehicle);
    // Every field of the screen into values (CODE is left alone).
    void takeRecord(Record& values) const;
    // The fields of vehicle that the screen writes, with their captions.
    StoredFields writtenFields(const Record& vehicle) const;

    // The required fields in their order; the first one empty shows its
    // message, takes the focus and gives false.
    bool requiredFieldsGiven(bool firstRegisteredRequired);

    // Runs a button's work with errors reported as the program reports them.
    void runAction(const std::function<void()>& work);

private:
    QWidget* buildDetails();
    TextBox* addTextBox(const QString& field);

    std::unique_ptr<Table> velasset_;
    QLabel* message_;
    TextBox* regNo_;
    QWidget* details_;
    QVector<std::pair<QString, QString>> captions_;  // field, caption, in the screen's order
    QMap<QString, TextBox*> texts_;
    QMap<QString, ComboBox*> combos_;
    QMap<QString, DateField*> dates_;
    QMap<QString, NumberBox*> numbers_;
    EditBox* comments_ = nullptr;
    QWidget* spellCheck_ = nullptr;
    QBoxLayout* top_;
    QBoxLayout* buttons_;
};

}  // namespace velmora
