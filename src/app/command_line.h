#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The arguments joined in order with one blank between neighbours, which
// restores a folder name split at its blanks by the shell.
QString foldArguments(const QStringList& arguments);

// True when the command line is the version query "--version" (alone, as
// the updater asks it). It is answered before anything else at start.
bool isVersionQuery(const QStringList& arguments);
// The answer: the program's name, version and sub-version, for example
// "Velmora 1.01C".
QString versionText();

// Reads the folded arguments as one option: "-P" sets the document
// location, "-I" the non-working weekdays of every register (either letter
// case); anything else is ignored (the version query never gets here). Only one option takes effect: text after
// it belongs to its value.
void applyCommandLine(const QStringList& arguments);

}  // namespace velmora
