/*
 * Writes a folder's contents into a zip archive through libzip. addFolder() lists the items before
 * it opens the archive, queues each one with addItem() and commits them with zip_close(). File
 * contents are read only at that close, so the files must stay in place until then. A failure at
 * any step discards the queued changes and leaves an existing archive as it was.
 */
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <system_error>
#include <vector>

#include "dezar.h"
#include "dezar_messages.h"

namespace fs = std::filesystem;

namespace velmora::dezar {

namespace {

// MS-DOS attribute of a folder, for zip readers that look at it.
constexpr zip_uint32_t dosFolder = 0x10;

// A folder's name ends in '/', which is how a zip archive marks a folder entry.
struct Item {
    fs::path path;
    std::string name;  // relative, '/' separated
    bool folder = false;
};

// Compares the files on disc and not the spelling of the paths. An archive that does not exist yet
// gives an error and so false, and nothing is left out.
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// The folder's files and sub-folders in name order, links left out.
std::vector<Item> itemsOf(const fs::path& folder, const fs::path& archive)
{
    std::vector<Item> items;
    // The iterator does not descend into linked folders by default. Its errors are thrown and
    // caught in addFolder().
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        // Tested first because is_directory() and is_regular_file() follow links and would accept
        // the target.
        if (entry.is_symlink()) {
            std::cout << "Skipping link " << name << '\n';
            continue;
        }
        if (entry.is_directory()) {
            items.push_back({entry.path(), name + '/', true});
        } else if (entry.is_regular_file()) {
            if (!sameFile(entry.path(), archive))
                items.push_back({entry.path(), name, false});
        } else {
            std::cout << "Skipping " << name << " (not a file)\n";
        }
    }
    // Directory order is unspecified; sorting makes it repeatable and puts "a/" ahead of "a/x".
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    return items;
}

zip_uint32_t unixAttributes(const fs::path& path, bool folder)
{
    struct stat info {};
    mode_t mode = folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    if (::stat(path.c_str(), &info) == 0)
        mode = info.st_mode;
    // The Unix mode goes in the upper 16 bits: a plain 0644 file gives 0x81A40000, a 0755 folder
    // 0x41ED0010.
    return (static_cast<zip_uint32_t>(mode) << 16) | (folder ? dosFolder : 0);
}

bool addItem(zip_t* zip, const Item& item)
{
    zip_int64_t index = -1;
    if (item.folder) {
        // zip_dir_add() fails for a name already stored, so an existing folder entry is reused and
        // only its attributes are set again.
        index = zip_name_locate(zip, item.name.c_str(), 0);
        if (index < 0)
            index = zip_dir_add(zip, item.name.c_str(), ZIP_FL_ENC_GUESS);
    } else {
        zip_source_t* source = zip_source_file(zip, item.path.c_str(), 0, -1);
        if (!source)
            return fail("cannot read " + item.path.string() + ": " + zip_strerror(zip));
        index = zip_file_add(zip, item.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
        // The archive owns the source only once zip_file_add() succeeds; after a failure it must
        // be freed here.
        if (index < 0)
            zip_source_free(source);
    }
    if (index < 0)
        return fail("cannot add " + item.name + ": " + zip_strerror(zip));
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     unixAttributes(item.path, item.folder));
    std::cout << "Adding " << item.name << '\n';
    return true;
}

}  // namespace

int addFolder(const fs::path& archivePath, const fs::path& folderPath)
{
    std::error_code error;
    const fs::path archive = fs::absolute(archivePath, error);
    const fs::path folder = fs::absolute(folderPath, error);
    if (!fs::is_directory(folder, error)) {
        fail("the folder " + folderPath.string() + " does not exist");
        return 1;
    }
    std::vector<Item> items;
    try {
        items = itemsOf(folder, archive);
    } catch (const fs::filesystem_error& e) {
        fail(std::string("cannot read the folder: ") + e.what());
        return 1;
    }
    // Checked before zip_open(), so an empty folder leaves an existing archive untouched.
    if (items.empty()) {
        fail("the folder " + folderPath.string() + " holds nothing to add; no archive written");
        return 1;
    }

    int zipError = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE, &zipError);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, zipError);
        fail("cannot open the archive " + archive.string() + ": " + zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return 1;
    }
    std::cout << "Zipping " << folder.string() << " into " << archive.string() << '\n';
    for (const Item& item : items) {
        if (!addItem(zip, item)) {
            zip_discard(zip);
            return 1;
        }
    }
    if (zip_close(zip) != 0) {
        fail("cannot write the archive " + archive.string() + ": " + zip_strerror(zip));
        // A failed zip_close() leaves the handle open, so it still has to be released, after its
        // error text has been read.
        zip_discard(zip);
        return 1;
    }
    std::cout << items.size() << " entries stored in " << archive.string() << '\n';
    return 0;
}

}  // namespace velmora::dezar
