#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include "dezar.h"
#include "dezar_entry_names.h"

namespace fs = std::filesystem;

namespace velmora::dezar {

namespace {

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    std::vector<std::string> parts;
    bool folder = false;
};

bool fail(const std::string& what)
{
    std::cerr << "DEZAR: " << what << '\n';
    return false;
}

std::string systemError() { return std::strerror(errno); }

// Every entry with its parts; nothing, after saying which entries are
// refused, when any would land outside the folder.
std::optional<std::vector<Entry>> entriesOf(zip_t* zip)
{
    std::vector<Entry> entries;
    bool refused = false;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* stored = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!stored) {
            fail(std::string("cannot read the name of entry ") + std::to_string(i) + ": " + zip_strerror(zip));
            return std::nullopt;
        }
        const std::string name = stored;
        std::string reason;
        auto parts = entryParts(name, &reason);
        if (!parts) {
            fail("refused entry " + name + ": " + reason);
            refused = true;
            continue;
        }
        if (parts->empty())
            continue;
        const bool folder = name.back() == '/' || name.back() == '\\';
        entries.push_back({static_cast<zip_uint64_t>(i), name, std::move(*parts), folder});
    }
    if (refused) {
        fail("the archive stores paths outside the folder; nothing was extracted");
        return std::nullopt;
    }
    return entries;
}

// Folder inside root made of parts (created as needed), never through a link.
std::optional<fs::path> makeFolders(const fs::path& root, const std::vector<std::string>& parts, size_t count)
{
    fs::path path = root;
    for (size_t i = 0; i < count; ++i) {
        path /= parts[i];
        std::error_code error;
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
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            fail("cannot make the folder " + path.string() + ": " + systemError());
            return std::nullopt;
        }
    }
    return path;
}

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

// Writes the entry's bytes to a temporary file beside target, then puts it
// in place: a file that fails its check never replaces anything.
bool writeFile(zip_t* zip, const Entry& entry, const fs::path& target)
{
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error)))
        return fail("refused " + target.string() + ": it is a link");
    if (fs::is_directory(fs::symlink_status(target, error)))
        return fail("cannot write " + target.string() + ": a folder of that name exists");
    std::string temporary = (target.parent_path() / ".dezar-XXXXXX").string();
    const int out = ::mkstemp(temporary.data());
    if (out < 0)
        return fail("cannot write in " + target.parent_path().string() + ": " + systemError());
    bool ok = true;
    zip_file_t* in = zip_fopen_index(zip, entry.index, 0);
    if (!in) {
        ok = fail("cannot read " + entry.name + ": " + zip_strerror(zip));
    } else {
        char buffer[65536];
        zip_int64_t got = 0;
        while (ok && (got = zip_fread(in, buffer, sizeof buffer)) > 0) {
            for (zip_int64_t done = 0; ok && done < got;) {
                const ssize_t wrote = ::write(out, buffer + done, static_cast<size_t>(got - done));
                if (wrote < 0)
                    ok = fail("cannot write " + target.string() + ": " + systemError());
                else
                    done += wrote;
            }
        }
        if (ok && got < 0)
            ok = fail("cannot read " + entry.name + ": " + zip_file_strerror(in));
        zip_fclose(in);
    }
    if (ok && ::fchmod(out, permissionsOf(zip, entry.index)) != 0)
        ok = fail("cannot set the permissions of " + target.string() + ": " + systemError());
    if (ok && ::fsync(out) != 0)
        ok = fail("cannot write " + target.string() + ": " + systemError());
    if (::close(out) != 0 && ok)
        ok = fail("cannot write " + target.string() + ": " + systemError());
    if (ok) {
        zip_stat_t info;
        if (zip_stat_index(zip, entry.index, 0, &info) == 0 && (info.valid & ZIP_STAT_MTIME)) {
            const struct timespec times[2] = {{info.mtime, 0}, {info.mtime, 0}};
            ::utimensat(AT_FDCWD, temporary.c_str(), times, 0);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            ok = fail("cannot write " + target.string() + ": " + systemError());
    }
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool extractEntry(zip_t* zip, const Entry& entry, const fs::path& root)
{
    const size_t folders = entry.folder ? entry.parts.size() : entry.parts.size() - 1;
    const std::optional<fs::path> folder = makeFolders(root, entry.parts, folders);
    if (!folder)
        return false;
    if (entry.folder) {
        std::cout << "Creating " << entry.name << '\n';
        return true;
    }
    std::cout << "Extracting " << entry.name << '\n';
    return writeFile(zip, entry, *folder / entry.parts.back());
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
    const std::optional<std::vector<Entry>> entries = entriesOf(zip);
    if (!entries) {
        zip_discard(zip);
        return 1;
    }
    std::error_code error;
    fs::create_directories(folderPath, error);
    if (!fs::is_directory(folderPath, error)) {
        fail("cannot make the folder " + folderPath.string());
        zip_discard(zip);
        return 1;
    }
    const fs::path root = fs::absolute(folderPath, error);
    std::cout << "Extracting " << archivePath.string() << " into " << root.string() << '\n';
    for (const Entry& entry : *entries) {
        if (!extractEntry(zip, entry, root)) {
            zip_discard(zip);
            return 1;
        }
    }
    zip_discard(zip);
    std::cout << entries->size() << " entries extracted\n";
    return 0;
}

}  // namespace velmora::dezar
