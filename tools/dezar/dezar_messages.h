#pragma once

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

namespace velmora::dezar {

// Says on stderr why the work failed; returns false for the caller to pass on.
inline bool fail(const std::string& what)
{
    std::cerr << "DEZAR: " << what << '\n';
    return false;
}

// The text of the last system error.
inline std::string systemError() { return std::strerror(errno); }

}  // namespace velmora::dezar
