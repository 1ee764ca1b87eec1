#pragma once

#include <QDateTime>

namespace velmora {

// True when a program file last modified at `update` is newer than one
// last modified at `running`: a later date, or the same date and a later
// time of day, the times compared as "hh:mm:ss" texts (24-hour clock).
bool isNewerProgram(const QDateTime& update, const QDateTime& running);

// The local update check run at start: when `updatelocation` holds exactly
// one "Velmora.EXE", the program folder exactly one, the update's is newer
// and the updater is there, hands over to the updater (the program ends).
// Otherwise, and on any error, it returns without a word and start-up goes
// on. The marker "TEMPDIR" names no folder, so it finds nothing.
void checkLocalUpdate();

}  // namespace velmora
