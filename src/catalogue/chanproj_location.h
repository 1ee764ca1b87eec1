#pragma once

#include <QString>

#include <functional>

#include "register_location.h"

namespace velmora {

// A register folder named after its number follows a new number: the
// folder is renamed only when the old number (trailing blanks removed)
// occurs in the folder, letter case counting, and the new number does not
// already occur in it, letter case ignored.
bool folderFollowsNumber(const QString& folder, const QString& oldNumber, const QString& newNumber);

// The folder with every occurrence of the old number (trailing blanks
// removed) replaced by the new one: an exact, case-sensitive replacement
// over the whole path.
QString folderForNumber(const QString& folder, const QString& oldNumber, const QString& newNumber);

// Renames a folder with the operating system's rename; never replaces an
// existing folder. True when the folder now has the new name.
bool renameFolderOnDisk(const QString& from, const QString& to);
using FolderRenamer = std::function<bool(const QString& from, const QString& to)>;

// Points this workstation's catalogue at a moved register: every row whose
// PATH lies in oldFolder (the folder itself or one below it) gets the same
// place under newFolder, in one transaction. Needs the catalogue for
// exclusive use; returns false, having changed nothing, when another
// process has it open or there is no catalogue.
bool pointCatalogueAtFolder(const QString& oldFolder, const QString& newFolder);

// Points this workstation's catalogue rows for the register at `from` (a
// PATH naming the same folder, or the same schema on the same server) at
// the Data Path `to`, in one transaction. Needs the catalogue for exclusive
// use; returns false, having changed nothing, when another process has it
// open or there is no catalogue.
bool pointCatalogueAtLocation(const RegisterLocation& from, const QString& to);

}  // namespace velmora
