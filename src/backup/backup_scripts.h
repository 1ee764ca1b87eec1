#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The console scripts of the back-up and the restore, at their fixed
// places under the root: POSIX shell scripts, one command per line, every
// path single-quoted so that no folder name can run a command.

QString backitScriptPath();  // <root>/BACKIT.BAT
QString restitScriptPath();  // <root>/RESTIT.BAT

// text as one shell word: in single quotes, an embedded quote as '\''.
QString shellQuoted(const QString& text);

// The zip program `zippath` + `zipexe` as the start of a command; a batch
// file chosen as the zip program is run by the shell.
QString zipProgramCommand();

// The building blocks of every script: its first line (naming the shell),
// a line that shows text, and the zip program's extract command (archive
// unpacked into folder with its stored paths).
QString scriptFirstLine();
QString echoCommand(const QString& text);
QString extractCommand(const QString& archive, const QString& folder);
QString copyCommand(const QString& from, const QString& to);
// "Pause": waits for Enter; with no input it goes straight on.
QString pauseCommand();

// The file name of the archive of register number: number with trailing
// blanks removed, then "(Velmora).ZIP".
QString archiveName(const QString& number);

// The name under which an archive is written before it has passed its
// check and replaces the one of that name: hidden, ".<archive>.part".
QString partName(const QString& archive);

// The back-up's lines: zip folder into archive, wait, copy archive to
// copyTo, wait.
QStringList backitLines(const QString& archive, const QString& folder, const QString& copyTo);

// Writes the lines, each ended by a line feed, replacing the file. False
// when it cannot be written.
bool writeScript(const QString& path, const QStringList& lines);

}  // namespace velmora
