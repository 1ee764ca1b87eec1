#pragma once

#include <filesystem>

namespace velmora::dezar {

// Adds every file and sub-folder of folder to archive (created when
// missing, entries of the same name replaced), stored with paths relative
// to folder. The archive itself is never stored. Returns the exit code.
int addFolder(const std::filesystem::path& archive, const std::filesystem::path& folder);

// Extracts every entry of archive into folder (created when missing) with
// its stored path. An archive with an entry that would land outside the
// folder is refused whole. Returns the exit code.
int extractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder);

}  // namespace velmora::dezar
