/*
 * Picks the widget that stands for one text cell of a list. An editable cell is first offered to
 * the view's own editor; if none takes the focus inside the viewport, or the cell is read-only, a
 * box that deletes itself is laid over the cell.
 */
#include "widgets_cell_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace velmora {

namespace {

// Shows a read-only cell's text for copying; goes when the focus goes
// elsewhere (not while the menu opened over it has the focus).
class ReadOnlyCellBox : public QLineEdit {
public:
    ReadOnlyCellBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
    {
        setObjectName(QStringLiteral("cellText"));
        setReadOnly(true);
        setFrame(false);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // Deletion is deferred because the box is still inside its own event handler here.
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
            deleteLater();
    }
};

}  // namespace

QWidget* openCellTextBox(QAbstractItemView* view, const QPoint& viewportPos)
{
    const QModelIndex cell = view->indexAt(viewportPos);
    if (!cell.isValid() || cell.data(Qt::DisplayRole).typeId() != QMetaType::QString)
        return nullptr;
    view->setCurrentIndex(cell);
    if (cell.flags() & Qt::ItemIsEditable) {
        view->edit(cell);
        // edit() returns nothing, so the editor is found by its focus; the ancestor test rejects a
        // focused widget elsewhere.
        QWidget* editor = QApplication::focusWidget();
        if (editor && view->viewport()->isAncestorOf(editor))
            return editor;
    }
    auto* box = new ReadOnlyCellBox(cell.data(Qt::DisplayRole).toString(), view->viewport());
    box->setGeometry(view->visualRect(cell));
    box->show();
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    return box;
}

}  // namespace velmora
