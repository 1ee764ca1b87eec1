#pragma once

#include "widgets_screen.h"

class QPushButton;

namespace velmora {

class CloseButton;

// The menu of reports: the Vehicle Summary Report.
class REPORTS : public Screen {
    Q_OBJECT
public:
    explicit REPORTS(QWidget* parent = nullptr);

    QPushButton* summaryButton() const { return summary_; }
    CloseButton* closeButton() const { return close_; }

private:
    QPushButton* summary_;
    CloseButton* close_;
};

void showReports(QWidget* parent);

}  // namespace velmora
