#pragma once

#include <QCheckBox>
#include <QComboBox>

namespace velmora {

// A check box on the screen grey, yellow while focused. A caption made
// with accessCaption() gives it its access key.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);
};

// A combo box, yellow while focused: a fixed list, or editable (a list of
// proposals over free text), optionally forcing letters to upper case.
// Its text is typed as in every entry field: overwrite typing (Insert
// toggles it), F8 for the start date, and one line of text.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    enum class Entry { ListOnly, Editable };
    explicit ComboBox(const QStringList& items = {}, Entry entry = Entry::ListOnly, QWidget* parent = nullptr);

    // Letters typed or pasted into an editable combo box become upper case.
    void setUpperCase(bool on);

protected:
    // A list-only box is drawn as an entry field, so that it shows the
    // box colours like every other box whatever the style.
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora
