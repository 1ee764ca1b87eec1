/*
 * Checks, before extraction, that the size an archive declares fits both the free space and a
 * fixed upper limit. The target folder may not exist yet, so the space is measured at its nearest
 * existing ancestor.
 */
#include "dezar_space.h"

#include <sys/statvfs.h>

#include <string>
#include <system_error>

#include "dezar_messages.h"

namespace fs = std::filesystem;

namespace velmora::dezar {

namespace {

// The target itself, or the nearest folder above it that exists.
fs::path existingFolderOf(const fs::path& target)
{
    std::error_code error;
    fs::path folder = fs::absolute(target, error);
    // With only /data present, /data/new/photos climbs to /data; the root has no relative path,
    // which ends the loop there.
    while (!fs::is_directory(folder, error) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

}  // namespace

bool roomToExtract(std::uint64_t declared, const fs::path& target)
{
    const fs::path folder = existingFolderOf(target);
    struct statvfs disc {};
    if (::statvfs(folder.c_str(), &disc) != 0)
        return fail("cannot tell the free space in " + folder.string() + ": " + systemError());
    // Widened to 64 bits before multiplying: 1000 blocks of 4096 bytes give 4096000.
    const std::uint64_t free = std::uint64_t(disc.f_bavail) * disc.f_frsize;
    // An exact fit passes.
    if (declared > free)
        return fail("the archive unpacks to " + std::to_string(declared) + " bytes, more than the " +
                    std::to_string(free) + " bytes free in " + folder.string() + "; nothing was extracted");
    if (declared > kLargestExtract)
        return fail("the archive unpacks to " + std::to_string(declared) + " bytes, more than the " +
                    std::to_string(kLargestExtract) + " bytes DEZAR extracts; nothing was extracted");
    return true;
}

}  // namespace velmora::dezar
