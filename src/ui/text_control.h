#pragma once

#include <QMetaObject>
#include <QString>
#include <QVector>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace velmora {

// A text box (QLineEdit) or edit box (QPlainTextEdit, QTextEdit as plain
// text) seen through one interface, for the Edit and shortcut menus and the
// spell-check hook. Empty when the widget is none of these.
class TextControl {
public:
    TextControl() = default;
    // The widget itself when it is a text control, also the viewport of an
    // edit box (where its mouse events arrive).
    static TextControl of(QWidget* widget);
    // The control a focused widget edits: the widget itself, or the text
    // box inside an editable combo box or a spin box.
    static TextControl focused(QWidget* focusWidget);

    bool isValid() const { return widget() != nullptr; }
    QWidget* widget() const;

    QString text() const;
    void setText(const QString& text);
    bool isEnabled() const;
    bool isReadOnly() const;
    bool hasSelection() const;
    // Copying out is refused for a password box, as Qt's own menu does.
    bool mayCopy() const;
    bool mayPaste() const;

    void selectAll();
    void cut();
    void copy();
    void paste();
    // Removes the selection without touching the clipboard.
    void clearSelection();

    // Calls changed whenever the text or the selection changes.
    QVector<QMetaObject::Connection> watch(QObject* context, const std::function<void()>& changed) const;

private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QTextEdit* rich_ = nullptr;
};

}  // namespace velmora
