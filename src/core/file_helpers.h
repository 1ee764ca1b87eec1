#pragma once

#include <QString>

namespace velmora {

// Path helpers. Both '/' and '\' are folder separators; a drive such as
// "A:" is plain text and its colon ends a folder part too.

// The parent folder of a folder path ending in a separator, or the folder
// of a file name; ends in a separator (or a colon); empty when there is none.
QString MYPATHABOVE(const QString& path);

// The folder part of a file name, up to and including the last separator or
// colon; a path already ending in a separator comes back unchanged.
QString MYFULLPATH(const QString& path);

// True when the name is not empty and at least one ordinary file matches it.
// The wildcards '*' and '?' are allowed in the file name part; letter case
// is ignored; hidden files and folders do not count.
bool MYFILE(const QString& name);

// The first ordinary file matching `name` as MYFILE does, as an existing
// path; empty when there is none. Finds "Velmora.DBC" spelled in any case.
QString matchingFile(const QString& name);

// The drive of a path: the text up to and including its first colon; "/",
// the file system's root, when the path has no colon.
QString MYVOLNAME(const QString& path);

// The text made usable as a folder name: every blank, full stop, comma,
// backslash, slash, vertical bar, '>' and '<' becomes `replacement`; a result
// made only of replacement characters comes back as that many blanks.
QString DOS_FILE(const QString& text, QChar replacement = u'_');

// Opens an existing file through the desktop; a missing file is reported.
// True when the file was there and handed to the desktop.
bool BROWSER(const QString& fileName);

// Copies a file, replacing the destination and creating its folder when
// missing. True when the copy succeeded and the destination exists.
bool COPY_FILE(const QString& source, const QString& destination);

// Creates a folder (with its parents) when missing, errors ignored; the
// caller tests afterwards whether it exists when that matters.
void createFolderWhenMissing(const QString& folder);

// Writes the whole file through a temporary file renamed into place, so a
// failure leaves the old file (or none). Empty when written, else the error.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// True when this call is the second click of a double click: at most four
// whole tenths of a second after the previous call, measured on the
// monotonic clock (a click on another day, or across midnight, is timed as
// it happened).
bool DBLCLICK();

}  // namespace velmora
