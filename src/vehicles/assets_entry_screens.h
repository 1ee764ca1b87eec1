#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmora {

struct EventEntryTables;

// The screens the Main Vehicle Register opens over itself: vehicle entry
// and event entry. By default the program's own; tests give stand-ins.
struct AssetsEntryScreens {
    std::function<bool(QWidget* parent)> addVehicle;
    std::function<bool(QWidget* parent)> editVehicle;
    std::function<bool(const QString& eventType, bool adding, const EventEntryTables& tables, QWidget* parent)>
        eventEntry;

    // ADDASSET, EDITASSET and the event entry screens.
    static AssetsEntryScreens standard();
};

}  // namespace velmora
