#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::dezar {

// Puts extracted files into the target folder, remembering every change so
// that all of them can be undone when a later one fails. Nothing is ever
// written through a link.
class Placement {
public:
    // Files that are replaced are set aside in aside, a folder on the same disc.
    Placement(std::filesystem::path root, std::filesystem::path aside);

    // The folder of the first count parts inside the root, missing folders made.
    std::optional<std::filesystem::path> folder(const std::vector<std::string>& parts, size_t count);

    // Renames staged to target; a file already there is set aside first.
    bool place(const std::filesystem::path& staged, const std::filesystem::path& target);

    // Undoes every change, latest first: new files and folders are removed,
    // replaced files put back. Says which could not be.
    void undo();

private:
    enum class Kind { Folder, NewFile, Replaced };
    struct Change {
        Kind kind;
        std::filesystem::path target;
        std::filesystem::path aside;
    };

    std::vector<Change> changes_;
    std::filesystem::path root_;
    std::filesystem::path aside_;
};

// Makes folder and the folders above it that are missing; the ones made,
// top first, or nothing after saying why.
std::optional<std::vector<std::filesystem::path>> makeFolderPath(const std::filesystem::path& folder);

// Removes the folders makeFolderPath made, deepest first.
void removeFolders(const std::vector<std::filesystem::path>& made);

}  // namespace velmora::dezar
