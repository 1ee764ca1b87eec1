#pragma once

#include <functional>

class QKeyEvent;
class QLineEdit;

namespace velmora {

// Typing in entry fields starts in overwrite mode; the Insert key toggles
// it, for every entry field of the program at once.
bool overwriteTyping();
void setOverwriteTyping(bool on);

// The keys every entry field shares, without Shift, Ctrl or Alt: Insert
// toggles overwrite typing; F8 types the start date through typeDate,
// unless the field is read-only. Returns true when the key was one of them.
bool handleSharedEntryKey(const QKeyEvent* event, bool readOnly, const std::function<void()>& typeDate);

// A key press that types text (not a shortcut, not a control key).
bool typesText(const QKeyEvent* event);

// Before a key press reaches a one-line box: in overwrite mode, selects
// the characters that the typed text is to replace.
void prepareOverwrite(QLineEdit* edit, const QKeyEvent* event);

}  // namespace velmora
