#pragma once

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

#include <memory>

#include "widgets_list_view.h"

namespace velmora {

class LineGlyphs;

// The vehicle list's view: says when its current cell moves to another row
// or column and when it receives the focus, the moments the screen shows
// the current vehicle's details again.
class AssetsGrid : public ListView {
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

// A cell of a list drawn as the style draws it, but for its one-line text:
// its glyphs are looked up character by character (LineGlyphs) rather than
// laid out, and laid out once when they need shaping. The style would lay
// the text out again to place it and to elide it, for each of the hundreds
// of cells a move redraws.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListCellDelegate(QObject* parent = nullptr);
    ~ListCellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The style's size of a one-line text cell, the text measured from its glyphs.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Draws a cell that is neither selected nor focused from its model
    // data alone, as the style would; false when the style is needed.
    bool paintPlain(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void drawText(QPainter& painter, const QStyleOptionViewItem& cell, const QFont& font, Qt::Alignment alignment,
                  const QString& text, const QColor& colour) const;
    // Draws the text from its glyphs; false when it needs laying out.
    bool drawGlyphs(QPainter& painter, const QStyleOptionViewItem& cell, const QFont& font, Qt::Alignment alignment,
                    const QRect& area, const QString& text, const QColor& colour) const;

    mutable std::unique_ptr<LineGlyphs> glyphs_;  // of the last font drawn in
    // The style's size of a cell with no text, in that font.
    mutable QFont emptyCellFont_;
    mutable QStyleOptionViewItem::ViewItemFeatures emptyCellFeatures_;
    mutable QSize emptyCellSize_;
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
