#pragma once

#include <QString>

namespace velmora {

// True for the files a register folder need not keep: copies left by
// packing and by structure changes (a name ending in ".BAK", or an
// extension beginning with ".TB") and back-up archives (ending in ".ZIP").
// Letter case is ignored.
bool isLeftoverFile(const QString& fileName);

// Deletes every such file from the folder, errors ignored. Folders are left
// alone, whatever their names.
void deleteLeftoverFiles(const QString& folder);

}  // namespace velmora
