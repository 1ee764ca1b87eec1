/*
 * Runs the spell checker on the text of one control and puts the corrected text back. A click on
 * the button goes through spellCheckAllowed to spellCheckControl, which reads and writes the
 * control through TextControl. The caption functions only build the text that ends up in ccaption,
 * so that must be set before the checker is called.
 */
#include "spell_check_hook.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include "error_report.h"
#include "program_variables.h"
#include "text_control.h"
#include "ui.h"

namespace velmora {

namespace {

// The spell-check picture: "abc" over a tick.
QPixmap spellCheckPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 24, 12), Qt::AlignCenter, QStringLiteral("abc"));
    painter.setPen(QPen(QColor(0, 128, 0), 2.5));
    // The tick stays in the lower half, y 12 to 21, because the letters take the top 12 rows.
    painter.drawPolyline(QPolygonF{QPointF(5, 16), QPointF(10, 21), QPointF(20, 12)});
    return picture;
}

}  // namespace

void spellCheckControl(QWidget* control, const QString& caption)
{
    TextControl box = TextControl::of(control);
    if (!box.isValid())
        return;
    // box holds plain pointers, so this guarded one tells whether the widget was deleted while the
    // check ran.
    QPointer<QWidget> alive = box.widget();
    const QString value = box.text();
    QString checked = value;
    pv().ccaption = caption;
    // alive is tested last, after the check has returned. An unchanged text is not written back,
    // since setting it would clear the undo history and move the cursor.
    if (!ui().spellCheck(checked, pv().ccaption) || checked == value || !alive)
        return;
    box.setText(checked);
    box.widget()->setFocus();
}

bool spellCheckAllowed(QWidget* control)
{
    const TextControl box = TextControl::of(control);
    return box.isEnabled() && !box.isReadOnly();
}

QString shortcutMenuSpellCaption(const QWidget* control)
{
    // The text box inside a combo box or spin box, or an item editor of a
    // list, goes by the name of the control the user sees.
    const QWidget* named = control;
    // A control with a name of its own keeps it. Otherwise the nearest such ancestor is used: an
    // unnamed box inside the combo box "county" gives 'county'.
    if (control && control->objectName().isEmpty()) {
        for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
                qobject_cast<const QAbstractItemView*>(up)) {
                named = up;
                break;
            }
        }
    }
    return QStringLiteral("Checking Spelling '") + (named ? named->objectName() : QString()) + u'\'';
}

QString spellButtonCaption(const QString& boxTitle)
{
    return QStringLiteral("Checking Spelling in '") + boxTitle + u'\'';
}

QToolButton* makeSpellCheckButton(QWidget* box, const QString& boxTitle, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(spellCheckPicture()));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QStringLiteral("Spellcheck"));
    // Without click focus, pressing the button with the mouse leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // The button may outlive the box; the click then does nothing.
    QPointer<QWidget> target = box;
    QObject::connect(button, &QToolButton::clicked, button, [target, boxTitle] {
        // Called from event handling: an error is reported here, not passed on.
        runReported(QStringLiteral("SPELLCHECK"), [&] {
            if (target && spellCheckAllowed(target))
                spellCheckControl(target, spellButtonCaption(boxTitle));
        });
    });
    return button;
}

}  // namespace velmora
