#pragma once

#include <QString>

namespace velmora {

// Whether the file at `path` is a whole program this machine can run: an
// ELF file of this machine's class, byte order and architecture, of a kind
// that can be started, whose program and section header tables both lie
// inside the file. A copy cut short loses the section headers first (they
// come last), so a file still being copied is caught. Empty when it is;
// otherwise what is wrong with it, for the log and the user.
QString programFileProblem(const QString& path);

// Runs the program at `path` with "--version" in `folder` and waits up to
// `timeoutMs` for it to end. Empty when it ended normally with exit code 0
// and its first line of output begins with "Velmora"; otherwise what went
// wrong.
QString versionQueryProblem(const QString& path, const QString& folder, int timeoutMs);

}  // namespace velmora
