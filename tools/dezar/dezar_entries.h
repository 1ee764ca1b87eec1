#pragma once

#include <zip.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::dezar {

// One entry of an archive to extract.
struct Entry {
    zip_uint64_t index = 0;
    std::string name;  // as stored
    std::vector<std::string> parts;  // its folders and file name inside the target
    bool folder = false;
    zip_uint64_t size = 0;  // the bytes its headers declare
};

// Every entry to extract, in archive order. Nothing, after naming each
// refused entry, when any would land outside the target folder or is a
// link: such an archive is refused whole.
std::optional<std::vector<Entry>> entriesOf(zip_t* zip);

// The bytes the entries declare together; the largest value when the sum
// does not fit.
zip_uint64_t declaredTotal(const std::vector<Entry>& entries);

}  // namespace velmora::dezar
