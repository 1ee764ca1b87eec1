#pragma once

#include <QString>

namespace velmora {

// The tests the back-up and the restore make on the folder they copy to or
// from, before anything is done: the folder must be an existing absolute
// folder of this machine, lie outside the register's folder and hold no
// register of its own. Shows the refusal ("Error") and returns true when
// the folder may not be used. folder and registerFolder are the screen's
// boxes, trimmed.
bool refuseFolder(const QString& folder, const QString& registerFolder);

// The refusals and failures of both screens: OK, exclamation, "Error".
void showError(const QString& text);

// The folder as the start of a file path: '/' appended unless it is empty
// or already ends in a separator.
QString folderPrefix(const QString& folder);

}  // namespace velmora
