#pragma once

#include <QChar>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace velmora {

// One button of the "Import and Export" page of Other Utilities: its
// caption, access key (none when null), work given the screen, and whether
// the work writes to the register (refused to view-only rights).
struct UtilityAction {
    QString caption;
    QChar key;
    std::function<void(QWidget* screen)> run;
    bool writes = false;
};

// The page's buttons, in their order: one line here adds one.
const QVector<UtilityAction>& interchangeActions();

}  // namespace velmora
