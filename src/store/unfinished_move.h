#pragma once

#include <QString>

#include "register_location.h"

namespace velmora {

// The copy a move makes of a register is marked, until the move is done, as
// an unfinished copy naming the register it is copied from: on a server a
// note in the copy's schema, written in the copy's own transaction; in a
// folder the file MOVING.DCT, written before any table and naming each
// table file the move writes there, before it is written. The move is done
// once the old register is marked as moved to the copy's place
// (register_moved.h); the mark is cleared after that.

// The Data Path of the register whose move left a copy at `where`; empty
// when there is no mark there. Raises TableError when a server cannot be
// reached.
QString unfinishedCopyOf(const RegisterLocation& where);

// Whether the move that marked the copy at `where` as a copy of `source`
// is done all the same: `source` is marked as moved there. False when
// `source` cannot be read.
bool copyMoveIsDone(const QString& source, const RegisterLocation& where);

// Clears the mark at `where`: the copy is a register of its own.
void clearUnfinishedCopy(const RegisterLocation& where);

// A folder's mark: begun naming the source, then told each table file
// before it is written. Raise TableError when the mark cannot be written.
void beginFolderCopyMark(const QString& folder, const QString& source);
void addToFolderCopyMark(const QString& folder, const QString& file);

// Removes what an unfinished copy wrote in folder: the files its mark
// names (and their journals), then the mark. Nothing else in folder is
// touched.
void removeUnfinishedFolderCopy(const QString& folder);

}  // namespace velmora
