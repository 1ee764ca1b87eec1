#include "event_entry_protocol.h"

#include <QPushButton>

#include "error_report.h"
#include "widgets_buttons.h"

namespace velmora {

RecordEntryScreen::RecordEntryScreen(const QString& name, const QString& caption, bool adding, QWidget* parent)
    : Screen(name, caption, parent),
      adding_(adding),
      save_(makeButton(QStringLiteral("Save"), u'S', this)),
      quit_(new CloseButton(this))
{
    save_->setAutoDefault(false);
}

void RecordEntryScreen::save()
{
    runReported(objectName(), [this] {
        if (!entryComplete())
            return;
        if ((adding_ || keyChanged()) && enteredKeyTaken()) {
            refuseDuplicate();
            return;
        }
        if (!(adding_ ? appendRecord() : overwriteLoaded()))
            return;
        saved_ = true;
        accept();
    });
}

}  // namespace velmora
