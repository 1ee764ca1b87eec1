#pragma once

#include <QDateTime>

#include <functional>

namespace velmora {

// True when a program file last modified at `update` is newer than one
// last modified at `running`: a later date, or the same date and a later
// time of day, the times compared as "hh:mm:ss" texts (24-hour clock).
bool isNewerProgram(const QDateTime& update, const QDateTime& running);

// The local update check run at start: when `updatelocation` holds exactly
// one "Velmora.EXE", the program folder exactly one, the update's is newer
// and the updater is there, hands over to the updater (the program ends),
// but only for a file whose size and time stay the same over a few seconds
// (one still being copied there changes) and that the updater has not
// refused before.
// Otherwise, and on any error, it returns without a word and start-up goes
// on. The marker "TEMPDIR" names no folder, so it finds nothing.
void checkLocalUpdate();

// Waits the few seconds an update file must stay unchanged. Tests install
// one that returns at once or changes the file meanwhile; an empty function
// restores the real wait.
using SettleWait = std::function<void()>;
void setSettleWait(SettleWait wait);

}  // namespace velmora
