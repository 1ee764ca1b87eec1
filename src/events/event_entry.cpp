/*
 * Runs the entry screen for an event type and purpose, and reports whether it saved.
 */
#include "event_entry.h"

#include "event_entry_screen.h"

namespace velmora {

bool showEventEntry(const QString& eventType, bool adding, const EventEntryTables& tables, QWidget* parent)
{
    EventEntryScreen screen(eventEntryKind(eventType, adding), tables, parent);
    screen.exec();
    return screen.saved();
}

}  // namespace velmora
