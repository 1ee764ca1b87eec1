#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::dezar {

// The folder parts of an archive entry's stored name, '/' and '\' both
// separating them; empty and "." parts are dropped. Nothing when the name
// would leave the folder it is extracted into: an absolute path ("/x",
// "C:\x", "C:x") or a ".." part. reason says which.
std::optional<std::vector<std::string>> entryParts(const std::string& name, std::string* reason);

}  // namespace velmora::dezar
