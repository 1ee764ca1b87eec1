/*
 * Matches one description against a typed search text at its start, at its end or anywhere within
 * it.
 */
#include "works_out.h"

#include "text_helpers.h"

namespace velmora {

bool WORKS_OUT(MatchOption option, const QString& searchText, const QString& description)
{
    const QString text = searchText.trimmed();
    switch (option) {
    case MatchOption::Starts:
        return description.startsWith(text, Qt::CaseInsensitive);
    case MatchOption::Ends:
        // Trailing blanks would hide the real ending: "High St  " matches "st" only once they are
        // cut.
        return trimRight(description).endsWith(text, Qt::CaseInsensitive);
    case MatchOption::Contains:
        return description.contains(text, Qt::CaseInsensitive);
    }
    return false;
}

}  // namespace velmora
