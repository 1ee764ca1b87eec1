#pragma once

#include <QString>

namespace velmora {

// How a search text is matched against a description.
enum class MatchOption { Starts = 1, Ends = 2, Contains = 3 };

// WORKS_OUT: true when the description matches the search text in the way
// the option says. The text is trimmed of leading and trailing blanks and
// letter case is ignored; an empty text matches every description.
// "Ends" looks at the description without its trailing blanks.
bool WORKS_OUT(MatchOption option, const QString& searchText, const QString& description);

}  // namespace velmora
