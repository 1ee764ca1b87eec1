/*
 * Joins a checkable button and a label, with the button's checked state as the only record of
 * whether the day is worked. A click and a changing setWorking both reach the toggled handler,
 * which redraws before it emits changed.
 */
#include "editproj_day_toggle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

DayToggle::DayToggle(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(caption);
    button_ = new QPushButton(caption, this);
    button_->setCheckable(true);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    layout->addWidget(caption_);

    connect(button_, &QPushButton::toggled, this, [this](bool on) {
        showState();
        Q_EMIT changed(on);
    });
    // No signal has fired yet, so the released state must be drawn once here.
    showState();
}

bool DayToggle::working() const { return button_->isChecked(); }

void DayToggle::setWorking(bool working)
{
    // Setting the state it already has emits nothing.
    button_->setChecked(working);
    showState();
}

QString DayToggle::captionFor(bool working)
{
    // The leading line break keeps both captions two lines high.
    return working ? QStringLiteral("\nWorking") : QStringLiteral("Not\nWorking");
}

void DayToggle::showState()
{
    const bool on = working();
    QPalette colours = button_->palette();
    colours.setColor(QPalette::ButtonText, on ? QColor(Qt::black) : QColor(Qt::red));
    button_->setPalette(colours);
    caption_->setText(captionFor(on));
}

}  // namespace velmora
