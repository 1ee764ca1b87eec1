/*
 * Builds buttons and labels whose access keys are given as a separate letter instead of an '&'
 * typed into the caption. accessCaption makes the marked text for both; makeButton adds a shortcut
 * where marking is impossible and registers the button for keys shared in its window. CloseButton
 * joins a picture button with pressWithEscape, so Esc and a click take the same path.
 */
#include "widgets_buttons.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "widgets_access_keys.h"
#include "widgets_pictures.h"

namespace velmora {

QString accessCaption(const QString& caption, QChar key)
{
    QString marked = caption;
    marked.replace(u'&', QStringLiteral("&&"));
    // Search the caption as given, then map the place into the escaped text.
    const qsizetype at = caption.indexOf(key, 0, Qt::CaseInsensitive);
    // A letter that is absent, or '&' itself, leaves the caption escaped but unmarked.
    if (at < 0 || key == u'&')
        return marked;
    // Each '&' before the place has become two characters. In "R & Dates" with key 'd' the place
    // is 4, one '&' precedes it, so the mark goes in at 5: "R && &Dates".
    const qsizetype escapedAt = at + caption.left(at).count(u'&');
    return marked.insert(escapedAt, u'&');
}

QPushButton* makeButton(const QString& caption, QChar key, QWidget* parent)
{
    auto* button = new QPushButton(accessCaption(caption, key), parent);
    // Enter presses a button only when it has the focus or is the screen's
    // chosen default (see Screen), never as Qt's automatic default.
    button->setAutoDefault(false);
    chooseAmongSharedKeys(button);
    // Must follow the caption, because setting a button's text replaces its shortcut. "Close" with
    // key 'x' gets Alt+X here.
    if (!caption.contains(key, Qt::CaseInsensitive))
        button->setShortcut(QKeySequence(Qt::ALT | Qt::Key(key.toUpper().unicode())));
    return button;
}

QLabel* makeLabel(const QString& caption, QChar key, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(accessCaption(caption, key), parent);
    label->setBuddy(buddy);
    return label;
}

void pressWithEscape(QAbstractButton* button)
{
    // Being a child of the button, the shortcut goes when the button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), button);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

PictureButton::PictureButton(const QIcon& picture, const QString& name, QWidget* parent) : QToolButton(parent)
{
    setIcon(picture);
    setIconSize(QSize(24, 24));
    setAccessibleName(name);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Tool buttons take the focus only by Tab unless told otherwise; this adds taking it by click.
    setFocusPolicy(Qt::StrongFocus);
}

CloseButton::CloseButton(QWidget* parent) : PictureButton(closePicture(), QStringLiteral("Close"), parent)
{
    setObjectName(QStringLiteral("closeButton"));
    pressWithEscape(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The window is looked up at the click, so the button may be moved to its screen after it
        // is made. Outside a dialog nothing is rejected.
        if (auto* screen = qobject_cast<QDialog*>(window()))
            screen->reject();
    });
}

}  // namespace velmora
