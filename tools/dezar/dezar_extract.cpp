#include <zip.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include "dezar.h"
#include "dezar_entries.h"
#include "dezar_messages.h"
#include "dezar_placement.h"
#include "dezar_space.h"

namespace fs = std::filesystem;

namespace velmora::dezar {

namespace {

mode_t permissionsOf(zip_t* zip, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        const mode_t mode = static_cast<mode_t>(attributes >> 16) & 0777;
        if (mode != 0)
            return mode | S_IRUSR | S_IWUSR;
    }
    return 0644;
}

bool writeAll(int out, const char* bytes, size_t count)
{
    for (size_t done = 0; done < count;) {
        const ssize_t wrote = ::write(out, bytes + done, count - done);
        if (wrote < 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Copies the entry's bytes to out. The headers' sizes are what the free
// space was judged by, and they can lie: an entry that holds more than it
// declares is stopped at once, one that holds less is refused too.
bool copyEntry(zip_t* zip, const Entry& entry, int out, const fs::path& staged)
{
    zip_file_t* in = zip_fopen_index(zip, entry.index, 0);
    if (!in)
        return fail("cannot read " + entry.name + ": " + zip_strerror(zip));
    bool ok = true;
    zip_uint64_t written = 0;
    char buffer[65536];
    zip_int64_t got = 0;
    while (ok && (got = zip_fread(in, buffer, sizeof buffer)) > 0) {
        written += static_cast<zip_uint64_t>(got);
        if (written > entry.size)
            ok = fail("refused entry " + entry.name + ": it holds more than the " + std::to_string(entry.size) +
                      " bytes its header declares");
        else if (!writeAll(out, buffer, static_cast<size_t>(got)))
            ok = fail("cannot write " + staged.string() + ": " + systemError());
    }
    if (ok && got < 0)
        ok = fail("cannot read " + entry.name + ": " + zip_file_strerror(in));
    if (ok && written != entry.size)
        ok = fail("refused entry " + entry.name + ": it holds " + std::to_string(written) + " of the " +
                  std::to_string(entry.size) + " bytes its header declares");
    zip_fclose(in);
    return ok;
}

// Writes the entry's bytes to staged, a new file in the staging folder, with
// the entry's permissions and time.
bool writeStaged(zip_t* zip, const Entry& entry, const fs::path& staged)
{
    const int out = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return fail("cannot write " + staged.string() + ": " + systemError());
    bool ok = copyEntry(zip, entry, out, staged);
    if (ok && ::fchmod(out, permissionsOf(zip, entry.index)) != 0)
        ok = fail("cannot set the permissions of " + staged.string() + ": " + systemError());
    if (ok && ::fsync(out) != 0)
        ok = fail("cannot write " + staged.string() + ": " + systemError());
    if (::close(out) != 0 && ok)
        ok = fail("cannot write " + staged.string() + ": " + systemError());
    if (!ok)
        return false;
    zip_stat_t info;
    if (zip_stat_index(zip, entry.index, 0, &info) == 0 && (info.valid & ZIP_STAT_MTIME)) {
        const struct timespec times[2] = {{info.mtime, 0}, {info.mtime, 0}};
        ::utimensat(AT_FDCWD, staged.c_str(), times, 0);
    }
    return true;
}

fs::path stagedFile(const fs::path& staging, size_t number) { return staging / ("entry-" + std::to_string(number)); }

// Every file entry written into the staging folder; false at the first failure.
bool stageEntries(zip_t* zip, const std::vector<Entry>& entries, const fs::path& staging)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].folder)
            continue;
        std::cout << "Extracting " << entries[i].name << '\n';
        if (!writeStaged(zip, entries[i], stagedFile(staging, i)))
            return false;
    }
    return true;
}

// Moves every entry from the staging folder into place; on the first failure
// everything moved so far is put back.
bool placeEntries(const std::vector<Entry>& entries, const fs::path& root, const fs::path& staging)
{
    Placement placement(root, staging);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const size_t folders = entry.folder ? entry.parts.size() : entry.parts.size() - 1;
        const std::optional<fs::path> folder = placement.folder(entry.parts, folders);
        bool ok = folder.has_value();
        if (ok && entry.folder)
            std::cout << "Creating " << entry.name << '\n';
        else if (ok)
            ok = placement.place(stagedFile(staging, i), *folder / entry.parts.back());
        if (!ok) {
            placement.undo();
            return false;
        }
    }
    return true;
}

// The folder the files are written to first, inside the target so that
// moving them into place is a rename on the same disc.
std::optional<fs::path> makeStagingFolder(const fs::path& root)
{
    std::string name = (root / ".dezar-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        fail("cannot write in " + root.string() + ": " + systemError());
        return std::nullopt;
    }
    return fs::path(name);
}

// The target folder as an absolute path without a trailing separator.
fs::path rootOf(const fs::path& folder)
{
    std::error_code error;
    fs::path root = fs::absolute(folder, error);
    while (!root.has_filename() && root.has_relative_path())
        root = root.parent_path();
    return root;
}

// Extracts into root: staged first, placed only when every entry was
// written whole. False, with the target as it was, on any failure.
bool extractInto(zip_t* zip, const std::vector<Entry>& entries, const fs::path& root)
{
    const std::optional<std::vector<fs::path>> made = makeFolderPath(root);
    if (!made)
        return false;
    const std::optional<fs::path> staging = makeStagingFolder(root);
    bool ok = staging && stageEntries(zip, entries, *staging) && placeEntries(entries, root, *staging);
    std::error_code error;
    if (staging && !fs::remove_all(*staging, error) && error)
        fail("cannot remove the folder " + staging->string() + ": " + error.message());
    if (!ok) {
        removeFolders(*made);
        fail("nothing was extracted");
    }
    return ok;
}

}  // namespace

int extractArchive(const fs::path& archivePath, const fs::path& folderPath)
{
    int zipError = 0;
    zip_t* zip = zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, zipError);
        fail("cannot open the archive " + archivePath.string() + ": " + zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return 1;
    }
    const fs::path root = rootOf(folderPath);
    const std::optional<std::vector<Entry>> entries = entriesOf(zip);
    bool ok = entries && roomToExtract(declaredTotal(*entries), root);
    if (ok) {
        std::cout << "Extracting " << archivePath.string() << " into " << root.string() << '\n';
        ok = extractInto(zip, *entries, root);
    }
    zip_discard(zip);
    if (!ok)
        return 1;
    std::cout << entries->size() << " entries extracted\n";
    return 0;
}

}  // namespace velmora::dezar
