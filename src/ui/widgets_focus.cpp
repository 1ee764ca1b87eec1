#include "widgets_focus.h"

#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace {

class FocusColours : public QObject {
public:
    FocusColours(QWidget* control, FocusLook look) : QObject(control), control_(control), look_(look)
    {
        if (look == FocusLook::CheckBox)
            control->setAutoFillBackground(true);
        paint(false);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            light(this);
        } else if (event->type() == QEvent::FocusOut) {
            // A window or pop-up menu in front takes the focus only for a
            // while: the control keeps its colour, as it keeps its place.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && lit == this)
                light(nullptr);
        }
        return false;
    }

private:
    // At most one control shows the focus colour: the one that last took
    // the focus, even when focus moved while its window was in the back.
    static void light(FocusColours* next)
    {
        if (lit == next)
            return;
        if (lit)
            lit->paint(false);
        lit = next;
        if (lit)
            lit->paint(true);
    }

    void paint(bool focused)
    {
        QPalette palette = control_->palette();
        // Boxes show the colour in their entry area, check boxes behind
        // their caption.
        if (look_ == FocusLook::Box)
            palette.setColor(QPalette::Base, focused ? focusYellow : boxWhite);
        else
            palette.setColor(control_->backgroundRole(), focused ? focusYellow : screenGrey);
        control_->setPalette(palette);
    }

    static inline QPointer<FocusColours> lit;
    QWidget* control_;
    FocusLook look_;
};

}  // namespace

void useFocusColours(QWidget* control, FocusLook look) { new FocusColours(control, look); }

}  // namespace velmora
