#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The spell checker's word tables: WORDS1 (the main English list), WORDS2
// (words of the trade) and WORDS3 (words the user adds), each with the
// character field `word` and the tags `text` (on word) and `sound` (on
// soundex(word)).
const QStringList& wordTableNames();
inline constexpr int kWordWidth = 40;

// The path of folder's table name (letter case of the file name ignored),
// or empty when the folder has no such table.
QString findWordTable(const QString& folder, const QString& name);

// Writes the table name into folder from a list of words, replacing any
// existing one, and builds its tags. The table appears complete or not at
// all. Throws TableError.
void writeWordTable(const QString& folder, const QString& name, const QStringList& words);

// For WORDS1, WORDS2 and WORDS3 in this order: when doclocation has no such
// table, writes it from its SOUND resource row. Existing tables are left as
// they are, tags included. Throws TableError.
void ensureWordTables(const QString& doclocation);

}  // namespace velmora
