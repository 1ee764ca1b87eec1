/*
 * Moves staged files into the target and keeps a list of every change, so that a failed extraction
 * can be reversed. The caller gets an entry's folder from folder(), passes the file to place(),
 * and calls undo() when either fails. makeFolderPath() and removeFolders() do the same for the
 * folders leading to the target.
 */
#include "dezar_placement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>
#include <utility>

#include "dezar_messages.h"

namespace fs = std::filesystem;

namespace velmora::dezar {

// Files are moved with rename(), which cannot cross file systems, so aside must be on the same one
// as root. Replaced files wait there until the caller removes it.
Placement::Placement(fs::path root, fs::path aside) : root_(std::move(root)), aside_(std::move(aside)) {}

std::optional<fs::path> Placement::folder(const std::vector<std::string>& parts, size_t count)
{
    fs::path path = root_;
    for (size_t i = 0; i < count; ++i) {
        path /= parts[i];
        std::error_code error;
        // Looks at the path itself and does not follow a link, which could lead outside root.
        // Every level is checked, not just the last.
        const fs::file_status status = fs::symlink_status(path, error);
        if (fs::is_symlink(status)) {
            fail("refused " + path.string() + ": it is a link");
            return std::nullopt;
        }
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) {
                fail("cannot make the folder " + path.string() + ": a file of that name exists");
                return std::nullopt;
            }
            continue;
        }
        if (::mkdir(path.c_str(), 0755) != 0) {
            fail("cannot make the folder " + path.string() + ": " + systemError());
            return std::nullopt;
        }
        // Only folders made here are listed, so undo() leaves those that were there before.
        changes_.push_back({Kind::Folder, path, {}});
    }
    return path;
}

bool Placement::place(const fs::path& staged, const fs::path& target)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (fs::is_symlink(status))
        return fail("refused " + target.string() + ": it is a link");
    if (fs::is_directory(status))
        return fail("cannot write " + target.string() + ": a folder of that name exists");
    if (fs::exists(status)) {
        const fs::path aside = aside_ / ("replaced-" + std::to_string(changes_.size()));
        if (::rename(target.c_str(), aside.c_str()) != 0)
            return fail("cannot replace " + target.string() + ": " + systemError());
        // Listed before the new file moves in: if that move fails, undo() still knows where the
        // old file is.
        changes_.push_back({Kind::Replaced, target, aside});
    } else {
        changes_.push_back({Kind::NewFile, target, {}});
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        fail("cannot write " + target.string() + ": " + systemError());
        // Nothing reached the target, so there is nothing to unlink. A Replaced change stays
        // listed because the old file still has to come back.
        if (changes_.back().kind == Kind::NewFile)
            changes_.pop_back();
        return false;
    }
    return true;
}

void Placement::undo()
{
    // Newest first, because rmdir() needs an empty folder: with "a" made and then "a/x" placed, x
    // has to go before a. A step that fails is reported and the rest still run.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        bool undone = true;
        switch (change->kind) {
        case Kind::Folder:
            undone = ::rmdir(change->target.c_str()) == 0;
            break;
        case Kind::NewFile:
            undone = ::unlink(change->target.c_str()) == 0;
            break;
        case Kind::Replaced:
            // Puts the old file back in place of the new one in one step.
            undone = ::rename(change->aside.c_str(), change->target.c_str()) == 0;
            break;
        }
        if (!undone)
            fail("could not put back " + change->target.string() + ": " + systemError());
    }
    changes_.clear();
}

std::optional<std::vector<fs::path>> makeFolderPath(const fs::path& folder)
{
    std::vector<fs::path> missing;
    std::error_code error;
    // Climbs to the nearest existing folder and puts each parent in front: with only /srv there,
    // /srv/a/b gives /srv/a, then /srv/a/b.
    for (fs::path path = folder; !fs::exists(path, error) && path.has_relative_path(); path = path.parent_path())
        missing.insert(missing.begin(), path);
    std::vector<fs::path> made;
    for (const fs::path& path : missing) {
        if (::mkdir(path.c_str(), 0755) == 0) {
            made.push_back(path);
            continue;
        }
        // Taken at once, since the is_directory() call below may change errno.
        const std::string why = systemError();
        if (fs::is_directory(path, error))  // "x/." names a folder just made
            continue;
        fail("cannot make the folder " + path.string() + ": " + why);
        removeFolders(made);
        return std::nullopt;
    }
    // An existing file at folder leaves nothing missing and skips the loop, so it is caught here.
    if (!fs::is_directory(folder, error)) {
        fail("cannot make the folder " + folder.string() + ": a file of that name exists");
        return std::nullopt;
    }
    return made;
}

void removeFolders(const std::vector<fs::path>& made)
{
    // Deepest first. A folder that holds anything else stays, as rmdir() removes only empty ones.
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        ::rmdir(folder->c_str());
}

}  // namespace velmora::dezar
