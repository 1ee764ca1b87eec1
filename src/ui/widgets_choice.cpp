/*
 * Sets up check boxes and combo boxes with the shared focus colours, and gives combo boxes the
 * common entry keys. An editable combo box works through its inner line edit, which holds the
 * validator and receives the typing. A list-only one has no line edit, so its keys go straight to
 * QComboBox and it paints itself.
 */
#include "widgets_choice.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "date_text.h"
#include "one_line_text.h"
#include "widgets_entry.h"
#include "widgets_focus.h"

namespace velmora {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    useFocusColours(this, FocusLook::CheckBox);
}

ComboBox::ComboBox(const QStringList& items, Entry entry, QWidget* parent) : QComboBox(parent)
{
    setEditable(entry == Entry::Editable);
    if (entry == Entry::Editable) {
        setInsertPolicy(QComboBox::NoInsert);
        setValidator(new OneLineValidator(false, this));
    }
    addItems(items);
    useFocusColours(this, FocusLook::Box);
}

void ComboBox::setUpperCase(bool on)
{
    if (!isEditable())
        return;
    setValidator(new OneLineValidator(on, this));
    // Text already in the box predates the new validator, so it is converted here; switching off
    // leaves it in upper case.
    if (on)
        setEditText(currentText().toUpper());
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (QLineEdit* edit = lineEdit()) {
        if (handleSharedEntryKey(event, edit->isReadOnly(), [edit] { edit->insert(startDateText()); }))
            return;
        prepareOverwrite(edit, event);
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Posing as editable makes the style draw an entry field's frame; the flag goes back before
    // the label, which common styles draw only for a box that is not editable.
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, palette().brush(QPalette::Base));
    option.editable = false;
    option.palette.setColor(QPalette::ButtonText, palette().color(QPalette::Text));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace velmora
