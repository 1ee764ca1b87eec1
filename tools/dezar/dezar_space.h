#pragma once

#include <cstdint>
#include <filesystem>

namespace velmora::dezar {

// The most an archive may declare that it unpacks to, whatever the free
// space: far above any register with its photos.
constexpr std::uint64_t kLargestExtract = std::uint64_t(16) << 30;

// True when declared bytes fit in the free space of the disc the target
// folder is (or would be made) on, and under kLargestExtract; otherwise
// says why. How well the entries compress plays no part.
bool roomToExtract(std::uint64_t declared, const std::filesystem::path& target);

}  // namespace velmora::dezar
