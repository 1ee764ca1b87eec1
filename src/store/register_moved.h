#pragma once

#include <QString>

namespace velmora {

// A register moved to another place keeps a mark naming where it went: the
// system code "0"/"MV" of VELPM, its comment the new Data Path. Its
// structure version is raised to kMovedStructure as well, so that a copy of
// the program that does not know the mark opens it as a register made by a
// newer copy, for viewing only, and writes nothing to it.
inline const QString kMovedStructure = QStringLiteral("99.99");

// Where the register of dataPath went; empty when it has not moved (or has
// no VELPM). Reads VELPM without taking it from anyone. Raises TableError
// when the tables cannot be read (a server that cannot be reached).
QString registerMovedTo(const QString& dataPath);

// Marks the register of dataPath as moved to newPath, in one transaction.
void markRegisterMoved(const QString& dataPath, const QString& newPath);

}  // namespace velmora
