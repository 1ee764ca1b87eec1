/*
 * Splits a stored entry name into parts in one pass and refuses it at the first part that could
 * lead outside the target.
 */
#include "dezar_entry_names.h"

#include <cctype>

namespace velmora::dezar {

namespace {

bool isDrive(const std::string& part)
{
    return part.size() >= 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

}  // namespace

std::optional<std::vector<std::string>> entryParts(const std::string& name, std::string* reason)
{
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) {
        *reason = "absolute path";
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::string part;
    auto finish = [&]() -> bool {
        // "." is not kept as a part, so "./C:/x" is still caught here.
        if (parts.empty() && isDrive(part)) {
            *reason = "absolute path";
            return false;
        }
        // Refused and not resolved: "a/../b" fails even though it would stay inside.
        if (part == "..") {
            *reason = "'..' in the path";
            return false;
        }
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!finish())
                return std::nullopt;
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, as "b" in "a/b", so it is checked here.
    if (!finish())
        return std::nullopt;
    return parts;
}

}  // namespace velmora::dezar
