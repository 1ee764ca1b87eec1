/*
 * Gives three unrelated Qt text widgets one set of operations. of() sets at most one of the three
 * pointers, and the operations try them in turn: line edit, plain text edit, rich text edit. With
 * none set, queries return an empty or refusing answer and actions do nothing. The widget is not
 * owned or guarded, so a TextControl must not be used after its widget is deleted.
 */
#include "text_control.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velmora {

namespace {

// A template because the two edit classes share no base class with text cursors. textCursor()
// returns a copy, so the changed cursor has to be set back.
template <class Edit>
void removeSelection(Edit* edit)
{
    QTextCursor cursor = edit->textCursor();
    cursor.removeSelectedText();
    edit->setTextCursor(cursor);
}

}  // namespace

TextControl TextControl::of(QWidget* widget)
{
    TextControl control;
    if (!widget)
        return control;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        control.line_ = line;
        return control;
    }
    // Mouse events of an edit box arrive at its viewport.
    QWidget* edit = widget;
    // Goes up one level only. The test below then accepts the edit box itself or its viewport, so
    // another child of an edit box gives an empty control.
    if (!qobject_cast<QPlainTextEdit*>(edit) && !qobject_cast<QTextEdit*>(edit))
        edit = widget->parentWidget();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit); plain && (plain == widget || plain->viewport() == widget))
        control.plain_ = plain;
    else if (auto* rich = qobject_cast<QTextEdit*>(edit); rich && (rich == widget || rich->viewport() == widget))
        control.rich_ = rich;
    return control;
}

TextControl TextControl::focused(QWidget* focusWidget)
{
    // A combo box that is not editable has no line edit; it falls through to of(), which returns
    // an empty control.
    if (auto* combo = qobject_cast<QComboBox*>(focusWidget); combo && combo->lineEdit())
        return of(combo->lineEdit());
    // The spin box's own lineEdit() is protected, so the text box is looked up as a child.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focusWidget))
        return of(spin->findChild<QLineEdit*>());
    return of(focusWidget);
}

QWidget* TextControl::widget() const
{
    if (line_)
        return line_;
    if (plain_)
        return plain_;
    // Null for an empty control, which is what isValid() tests.
    return rich_;
}

QString TextControl::text() const
{
    if (line_)
        return line_->text();
    if (plain_)
        return plain_->toPlainText();
    return rich_ ? rich_->toPlainText() : QString();
}

void TextControl::setText(const QString& text)
{
    // Replaces the whole content and, in these widgets, drops the undo history.
    if (line_)
        line_->setText(text);
    else if (plain_)
        plain_->setPlainText(text);
    else if (rich_)
        rich_->setPlainText(text);
}

// The validity test must come first, since widget() may be null.
bool TextControl::isEnabled() const { return isValid() && widget()->isEnabled(); }

bool TextControl::isReadOnly() const
{
    if (line_)
        return line_->isReadOnly();
    if (plain_)
        return plain_->isReadOnly();
    // An empty control counts as read-only, so callers that ask first leave it alone.
    return !rich_ || rich_->isReadOnly();
}

bool TextControl::hasSelection() const
{
    if (line_)
        return line_->hasSelectedText();
    if (plain_)
        return plain_->textCursor().hasSelection();
    return rich_ && rich_->textCursor().hasSelection();
}

bool TextControl::mayCopy() const { return hasSelection() && !(line_ && line_->echoMode() != QLineEdit::Normal); }

bool TextControl::mayPaste() const
{
    if (!isEnabled() || isReadOnly())
        return false;
    if (plain_)
        return plain_->canPaste();
    if (rich_)
        return rich_->canPaste();
    // Only a line edit gets here, as an empty control is not enabled. It has no canPaste(), so the
    // clipboard is asked for text.
    return !QApplication::clipboard()->text().isEmpty();
}

void TextControl::selectAll()
{
    if (line_)
        line_->selectAll();
    else if (plain_)
        plain_->selectAll();
    else if (rich_)
        rich_->selectAll();
}

void TextControl::cut()
{
    if (line_)
        line_->cut();
    else if (plain_)
        plain_->cut();
    else if (rich_)
        rich_->cut();
}

void TextControl::copy()
{
    if (line_)
        line_->copy();
    else if (plain_)
        plain_->copy();
    else if (rich_)
        rich_->copy();
}

void TextControl::paste()
{
    if (line_)
        line_->paste();
    else if (plain_)
        plain_->paste();
    else if (rich_)
        rich_->paste();
}

void TextControl::clearSelection()
{
    // Without a selection del() would delete the character after the cursor, hence the test. The
    // edit boxes need none: removing an empty selection does nothing.
    if (line_ && line_->hasSelectedText())
        line_->del();
    else if (plain_)
        removeSelection(plain_);
    else if (rich_)
        removeSelection(rich_);
}

// Each connection keeps its own copy of changed and ends with context; the returned handles let
// the caller disconnect earlier. One edit can change both text and selection, so changed must
// tolerate being called more than once for it.
QVector<QMetaObject::Connection> TextControl::watch(QObject* context, const std::function<void()>& changed) const
{
    if (line_)
        return {QObject::connect(line_, &QLineEdit::textChanged, context, changed),
                QObject::connect(line_, &QLineEdit::selectionChanged, context, changed)};
    if (plain_)
        return {QObject::connect(plain_, &QPlainTextEdit::textChanged, context, changed),
                QObject::connect(plain_, &QPlainTextEdit::selectionChanged, context, changed)};
    if (rich_)
        return {QObject::connect(rich_, &QTextEdit::textChanged, context, changed),
                QObject::connect(rich_, &QTextEdit::selectionChanged, context, changed)};
    return {};
}

}  // namespace velmora
