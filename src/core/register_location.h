#pragma once

#include <QString>

namespace velmora {

// Where a register lives. This is the one place that decides it, for every
// register path a user types or a catalogue row holds: a folder given as a
// full Linux path. A path written the Windows way (a drive letter, a
// backslash) or one not starting with '/' names no folder here; it is
// refused, never read relative to the current folder.
struct RegisterLocation {
    enum class Kind { Empty, Folder, Invalid };

    Kind kind = Kind::Empty;
    QString typed;  // the path as given, blanks around it removed
    QString folder;  // Folder: "." and ".." resolved, ending in '/'
    QString reason;  // Invalid: why the path names no folder

    bool isFolder() const { return kind == Kind::Folder; }
    bool isInvalid() const { return kind == Kind::Invalid; }
};

RegisterLocation parseRegisterLocation(const QString& path);

// A folder setting (the back-up folder, say) by the same rule: text when it
// names a folder here, else empty, so that a value written the Windows way
// ("A:\", "E:\BACKUP\") is never read relative to the current folder.
QString linuxFolderOrEmpty(const QString& text);

// The message refusing an invalid location: the path, why it names no
// folder, and that a full path starting with '/' is needed.
QString locationRefusal(const RegisterLocation& location);

}  // namespace velmora
