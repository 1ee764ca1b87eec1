#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace velmora {

// The vehicle list's view: says when its current cell moves to another row
// or column and when it receives the focus, the moments the screen shows
// the current vehicle's details again.
class AssetsGrid : public QTableView {
    Q_OBJECT
public:
    explicit AssetsGrid(QWidget* parent = nullptr);

    // Moves the current cell to the row (keeping the column) without
    // saying so; the caller shows the details itself.
    void moveQuietlyTo(int row);

Q_SIGNALS:
    void cellEntered();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool quiet_ = false;
};

// A cell of the list drawn as the style draws it, but for its one-line
// text, laid out once here: the style would lay it out again to place it
// and to elide it, for each of the hundreds of cells a move redraws.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The Mileage cell's editor: a whole-number box of the field's twelve
// digits whose content is selected on entry, so typing replaces it.
class MileageDelegate : public ListCellDelegate {
    Q_OBJECT
public:
    using ListCellDelegate::ListCellDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace velmora
