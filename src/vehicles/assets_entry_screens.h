#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmora {

struct EventEntryTables;
struct UserEntryTables;

// The screens the Main Vehicle Register opens over itself: vehicle entry
// event entry and driver assignment. By default the program's own; tests give stand-ins.
struct AssetsEntryScreens {
    std::function<bool(QWidget* parent)> addVehicle;
    std::function<bool(QWidget* parent)> editVehicle;
    std::function<bool(const QString& eventType, bool adding, const EventEntryTables& tables, QWidget* parent)>
        eventEntry;
    std::function<bool(bool adding, const UserEntryTables& tables, QWidget* parent)> userEntry;

    // ADDASSET, EDITASSET, the event entry screens, ADDUSER and EDITUSER.
    static AssetsEntryScreens standard();
};

}  // namespace velmora
