/*
 * Turns an archive's directory into the list of entries that extraction works from, before
 * anything is written. Each name goes through entryParts() and each entry through the link check,
 * and one refusal withholds the whole list. declaredTotal() then sums the sizes of that list for
 * the caller.
 */
#include "dezar_entries.h"

#include <sys/stat.h>

#include <limits>

#include "dezar_entry_names.h"
#include "dezar_messages.h"

namespace velmora::dezar {

namespace {

// A link stored by a Unix zip program: its target's text is the content.
bool isLink(zip_t* zip, zip_uint64_t index)
{
    // The upper half of the attributes is a Unix mode only when the entry says it was made on
    // Unix.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

std::optional<std::vector<Entry>> entriesOf(zip_t* zip)
{
    std::vector<Entry> entries;
    bool refused = false;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* stored = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
        zip_stat_t info;
        // zip_stat_index() can succeed without knowing the size, so its valid flag is tested as
        // well.
        if (!stored || zip_stat_index(zip, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) {
            fail("cannot read entry " + std::to_string(i) + ": " + zip_strerror(zip));
            return std::nullopt;
        }
        const std::string name = stored;
        std::string reason;
        auto parts = entryParts(name, &reason);
        if (parts && isLink(zip, index)) {
            reason = "it is a link";
            parts.reset();
        }
        if (!parts) {
            // The loop goes on after a refusal, so every bad entry is named; an unreadable one
            // ends it at once.
            fail("refused entry " + name + ": " + reason);
            refused = true;
            continue;
        }
        // A name such as "./" means the target itself. Leaving it out keeps parts non-empty in
        // every listed entry.
        if (parts->empty())
            continue;
        // Taken from the stored name, since "a/b/" and "a/b" have the same parts.
        const bool folder = name.back() == '/' || name.back() == '\\';
        entries.push_back({index, name, std::move(*parts), folder, folder ? 0 : info.size});
    }
    if (refused) {
        fail("the archive holds entries that are not extracted (paths outside the folder, links); nothing was "
             "extracted");
        return std::nullopt;
    }
    return entries;
}

zip_uint64_t declaredTotal(const std::vector<Entry>& entries)
{
    constexpr zip_uint64_t largest = std::numeric_limits<zip_uint64_t>::max();
    zip_uint64_t total = 0;
    // Compares with the room left before adding, so the sum cannot wrap round to a small number.
    for (const Entry& entry : entries)
        total = entry.size > largest - total ? largest : total + entry.size;
    return total;
}

}  // namespace velmora::dezar
