#pragma once

#include <QString>

namespace velmora {

// The four-character Soundex code of a text, exactly as SQLite's soundex()
// computes it, so that a code made here finds the rows of a tag built on
// soundex(word): the first ASCII letter in upper case followed by three
// digits; H, W and the vowels separate equal codes; "?000" when the text
// has no ASCII letter. Works on the UTF-8 bytes, as SQLite does.
QString soundex(const QString& text);

}  // namespace velmora
