#pragma once

#include <QString>

namespace velmora {

class Table;

// The structure version a register records in its system codes: DESCRIP of
// code "0"/"-1" without trailing blanks; empty when there is no such row.
QString storedStructureVersion(Table& velpm);
// The same read from the VELPM of the register folder, opened shared for
// the read and closed again.
QString storedStructureVersion(const QString& folder);

// UPDATE_STPM: stores the text as the register's structure version in code
// "0"/"-1", appending that row when it is missing.
void UPDATE_STPM(Table& velpm, const QString& version);
// The same on the VELPM of `datalocation`, opened for it and closed again.
void UPDATE_STPM(const QString& version);

// The structure version of this program: `version` without trailing blanks.
QString programStructureVersion();
// True when the stored version is not the program's, so the structure
// check shows the upgrade screen.
bool structureDiffers(const QString& stored);
// True when the stored version, read as a number, is greater than the
// program's: the register was made by a newer copy of the program.
bool registerIsNewer(const QString& stored);

// Where the upgrade tells what it is doing.
class StructureUpgradeProgress {
public:
    virtual ~StructureUpgradeProgress() = default;
    // Replaces the message line.
    virtual void message(const QString& text) = 0;
    // Appended to the text area.
    virtual void addText(const QString& text) = 0;
    // A field has been added to a table; the table's change is committed
    // once all its missing fields are in.
    virtual void fieldAdded(const QString& table, const QString& field)
    {
        (void)table;
        (void)field;
    }
};

enum class StructureUpgradeResult {
    Completed,
    Locked,  // "LOCKED.DCT" was present or could not be taken; nothing changed
    InUse,  // another process has the register open; nothing changed
};

// Brings the register in folder (ending in '/') up to the program's
// structure, holding "LOCKED.DCT" while it works (a register on a server,
// its Data Path in place of the folder: held alone, InUse while another
// copy has it open). The database container,
// VELPM and every table that gains fields are opened for exclusive use
// before anything is written. A register at "1.00" (or without a version,
// which counts as "1.00") gets the fields that structure 1.01 introduced,
// each only where the table has no numeric field of that name, with 0 in
// every row, one transaction per table; its version then becomes "1.01".
// Any other version is left as it is. Afterwards the leftover files of a
// folder are deleted.
//
// A damaged or foreign table file, or one that is missing, throws the
// engine's error naming the table, with nothing written.
StructureUpgradeResult upgradeStructure(const QString& folder, StructureUpgradeProgress& progress);

}  // namespace velmora
