#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace velmora {

class Table;

// What the folder scan of the New Database screen found.
struct RegisterScan {
    enum class Outcome { InvalidFolder, NoEntries, Scanned };
    Outcome outcome = Outcome::InvalidFolder;
    int entries = 0;  // listed entries, the current- and parent-folder entries included
    int dotEntries = 0;  // those two, absent only at the file system's root
    int added = 0;
    int alreadyListed = 0;

    int realEntries() const { return entries - dotEntries; }
    int withoutData() const { return realEntries() - added - alreadyListed; }
};

// Looks in folder (ending in a separator) for registers: every entry whose
// name has no extension (hidden entries aside) and that holds Velmora.DBC
// with a header table VELPJ having the field PROJECTNO. Each one not yet
// listed gets a catalogue row (DESC: the first 60 characters of the first
// header row's title; PATH: its folder). Header tables are opened
// read-only; one that cannot be opened (damaged, foreign, unreadable)
// counts as a folder without data. showProgress receives the texts of
// the message line.
RegisterScan scanForRegisters(Table& catalogue, const QString& folder,
                              const std::function<void(const QString&)>& showProgress);

// The four-line summary shown when the scan is done.
QString registerScanSummary(const RegisterScan& scan);

}  // namespace velmora
