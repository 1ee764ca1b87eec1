#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The arguments joined in order with one blank between neighbours, which
// restores a folder name split at its blanks by the shell.
QString foldArguments(const QStringList& arguments);

// Reads the folded arguments as one option: "-P" sets the document
// location, "-I" the non-working weekdays of every register (either letter
// case); anything else is ignored. Only one option takes effect: text after
// it belongs to its value.
void applyCommandLine(const QStringList& arguments);

}  // namespace velmora
