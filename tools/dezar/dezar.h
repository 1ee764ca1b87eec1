#pragma once

#include <filesystem>

namespace velmora::dezar {

// Adds every file and sub-folder of folder to archive (created when
// missing, entries of the same name replaced), stored with paths relative
// to folder. The archive itself is never stored. Returns the exit code.
int addFolder(const std::filesystem::path& archive, const std::filesystem::path& folder);

// Extracts every entry of archive into folder (created when missing) with
// its stored path, all or nothing: the files are written into a staging
// folder inside the target and moved into place only when every entry was
// written whole; a failure while moving puts back what was moved. An
// archive with an entry that would land outside the folder, or a link, is
// refused whole, and so is one that declares more bytes than the free space
// or DEZAR's limit. Returns the exit code.
int extractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder);

}  // namespace velmora::dezar
