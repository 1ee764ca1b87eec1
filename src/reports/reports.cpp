/*
 * Shows a small menu whose one report button opens the selection screen of the vehicle summary,
 * with a close button below it.
 */
#include "reports.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "prnasset.h"
#include "widgets_buttons.h"

namespace velmora {

REPORTS::REPORTS(QWidget* parent) : Screen(QStringLiteral("REPORTS"), QStringLiteral("Reports"), parent)
{
    summary_ = new QPushButton(QStringLiteral("Vehicle Summary Report"), this);
    summary_->setObjectName(QStringLiteral("summary"));
    // The selection screen runs its own exec inside this click, so the menu stays alive beneath it
    // as its parent until that screen closes.
    connect(summary_, &QPushButton::clicked, this, [this] { showSummaryReportSelection(this); });
    close_ = new CloseButton(this);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addLayout(closeRow);
    summary_->setFocus();
}

void showReports(QWidget* parent)
{
    REPORTS screen(parent);
    screen.exec();
}

}  // namespace velmora
