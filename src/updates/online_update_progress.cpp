/*
 * Shows a download's progress as a row of blocks and a set of read-only fields. The owner calls
 * startTiming once and then showProgress for each batch of data; the latter works out percentage,
 * filled blocks and time remaining from the byte counts and the stored start time. That start time
 * lives in a hidden field as text, so startTiming must come before the first showProgress.
 */
#include "online_update_progress.h"
#include "widgets_labelled_row.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int secondsPerDay = 24 * 60 * 60;

const QString whiteBlock = QStringLiteral("background-color: rgb(255, 255, 255); border: 1px solid black;");
const QString fullBlock = QStringLiteral("background-color: rgb(0, 0, 128); border: 1px solid black;");

QLineEdit* displayField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    // Display only: never takes the focus, so no text cursor shows in it.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// Wraps at a full day, since a QTime cannot hold more: 90 seconds gives "00:01:30", while 90000
// seconds gives "01:00:00".
QString clockText(int seconds)
{
    return QTime(0, 0).addSecs(seconds % secondsPerDay).toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

UpdateProgressArea::UpdateProgressArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressArea"));
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (int i = 0; i < blockCount; ++i) {
        auto* block = new QFrame(this);
        block->setObjectName(QStringLiteral("block%1").arg(i + 1));
        block->setFixedSize(16, 16);
        blocks_.append(block);
        bar->addWidget(block);
    }
    bar->addStretch();
    // Needs all the blocks in place, as it styles each one by index; it gives them their first
    // white look.
    clearBlocks();

    fileSize_ = displayField(QStringLiteral("fileSize"), this);
    started_ = displayField(QStringLiteral("started"), this);
    downloaded_ = displayField(QStringLiteral("downloaded"), this);
    percent_ = new QLabel(this);
    percent_->setObjectName(QStringLiteral("percent"));
    remaining_ = displayField(QStringLiteral("remaining"), this);
    startSeconds_ = displayField(QStringLiteral("startSeconds"), this);
    // Created and laid out like the other fields but kept out of sight; showProgress reads the
    // start time back from it.
    startSeconds_->hide();

    auto* fields = new QGridLayout;
    addLabelledRow(fields, 0, {.caption = QStringLiteral("File Size"), .box = fileSize_});
    addLabelledRow(fields, 1, {.caption = QStringLiteral("Started Download at"), .box = started_});
    addLabelledRow(fields, 2, {.caption = QStringLiteral("Downloaded thus far"), .box = downloaded_});
    fields->addWidget(percent_, 2, 2);
    addLabelledRow(fields, 3, {.caption = QStringLiteral("Approx. Time Remaining"), .box = remaining_});
    fields->addWidget(startSeconds_, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addLayout(fields);
}

// Restyles the whole row each time, so a lower count also turns blocks white again.
void UpdateProgressArea::fillBlocks(int count)
{
    filled_ = count;
    for (int i = 0; i < blockCount; ++i)
        blocks_[i]->setStyleSheet(i < count ? fullBlock : whiteBlock);
}

void UpdateProgressArea::clearBlocks() { fillBlocks(0); }

void UpdateProgressArea::startTiming(const QTime& now)
{
    started_->setText(now.toString(QStringLiteral("hh:mm:ss")));
    startSeconds_->setText(QString::number(QTime(0, 0).secsTo(now)));
    remaining_->clear();
}

void UpdateProgressArea::setFileSize(qint64 bytes) { fileSize_->setText(QString::number(bytes)); }

void UpdateProgressArea::showProgress(qint64 received, qint64 total, const QTime& now)
{
    downloaded_->setText(QString::number(received));
    // With no known total there is nothing to divide by, so only the byte count moves; the blocks
    // and the time remaining stay as they were.
    if (total <= 0) {
        percent_->clear();
        return;
    }
    setFileSize(total);
    // Keeps the share within 0 to 100% even if more arrives than was announced. With 5,000,000 of
    // 20,000,000 bytes the label reads 25% and 5 of the 20 blocks fill; integer division rounds
    // down, so the last block fills only at the very end.
    const qint64 shown = qBound<qint64>(0, received, total);
    percent_->setText(QString::number(shown * 100 / total) + u'%');
    fillBlocks(static_cast<int>(shown * blockCount / total));

    // The time so far, scaled to what is still to come; a download that
    // runs past midnight goes on counting.
    int elapsed = QTime(0, 0).secsTo(now) - startSeconds_->text().toInt();
    // Started at 23:59:30 (86370) and now 00:00:30 (30), the difference is -86340; adding a day
    // gives the true 60 seconds.
    if (elapsed < 0)
        elapsed += secondsPerDay;
    // Guards the division before the first byte arrives. With 30 seconds spent on a quarter of the
    // file, the other three quarters give 30 * 3 = 90 seconds.
    if (shown > 0)
        remaining_->setText(clockText(static_cast<int>(elapsed * (total - shown) / shown)));
}

}  // namespace velmora
