#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The line layout of the workstation settings file Velmora.INI, shared by
// the program and the updater: eleven lines, numbered from 1.
// The line holding `updatelocation`: a folder, empty, or the marker below.
inline constexpr int iniUpdateLocationLine = 11;
// The longest value a line holds; the rest of a longer line is ignored.
inline constexpr qsizetype iniMaxLineLength = 255;
// The value of the update location line that points at the temporary folder.
inline const QString iniTempDirMarker = QStringLiteral("TEMPDIR");

// The file's lines. Lines end in CR LF, LF or CR. Text is UTF-8; a line
// that is not, as from an older Windows workstation, is taken as Latin-1.
QStringList splitIniLines(const QByteArray& bytes);

// One line's value; empty when the file has fewer lines.
QString iniLineValue(const QStringList& lines, int number);

}  // namespace velmora
