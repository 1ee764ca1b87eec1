#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace velmora {

struct Report;

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Exclamation, Information, Question, Stop };
enum class Answer { Ok, Cancel, Yes, No };
// What to do with an entry whose record another user changed or deleted.
enum class ConflictChoice { KeepMine, TakeTheirs, BackToEditing };

// The one seam between the program and the desktop. Screens never call
// QMessageBox, QFileDialog, QPrintDialog or QDesktopServices themselves;
// they go through ui(). The application installs the Qt implementation,
// tests install a scripted one.
class Ui {
public:
    virtual ~Ui() = default;

    // A standard message box; returns the button pressed.
    virtual Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;

    // The question when another user changed or deleted the record being
    // saved: text says which and shows what is stored now; the buttons are
    // "Keep Mine", "Take Theirs" and "Back to Editing". Closed any other
    // way, it goes back to editing.
    virtual ConflictChoice editConflict(const QString& text, const QString& title) = 0;

    // A folder picker; returns the chosen folder ending in '/', or empty when cancelled.
    virtual QString pickFolder(const QString& caption, const QString& startFolder) = 0;

    // A file chooser for an existing file; returns its path, or empty when
    // cancelled. acceptLabel names the confirm button (the desktop's own when empty).
    virtual QString chooseFile(const QString& caption, const QString& startFolder, const QString& filter,
                               const QString& acceptLabel = QString()) = 0;

    // A file chooser for a file to write; returns its path, or empty when
    // cancelled. It opens at startPath (a folder, or a folder and a proposed
    // name); a name typed without a suffix gets defaultSuffix, and an
    // existing file is replaced only when the user confirms it.
    virtual QString chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                                   const QString& defaultSuffix) = 0;

    // The system's printer selection; the chosen printer's name, nothing when cancelled.
    virtual std::optional<QString> selectPrinter(const QString& currentPrinter) = 0;

    // The spell checker over the word tables; may change text in place.
    // Returns true when the text handed back is to be used.
    virtual bool spellCheck(QString& text, const QString& caption) = 0;

    // Opens a file through the desktop ("Open"); the result is not examined.
    virtual void openWithDesktop(const QString& path) = 0;

    // Runs a shell script in a console and waits for it; returns its exit code.
    virtual int runScript(const QString& scriptPath) = 0;

    // Shows a report in the print preview (print, save as PDF); returns when it is closed.
    virtual void previewReport(const Report& report) = 0;

    // The clock.
    virtual QDate today() = 0;
    virtual QTime timeOfDay() = 0;
    // Milliseconds on a clock that only runs forward, whatever the time of
    // day does (midnight, a changed system time): for measuring intervals.
    virtual qint64 monotonicMsecs();
};

// The installed implementation. There is none by default: the program
// installs the Qt one at start, a test a scripted one; asked for while none
// is installed, it throws std::logic_error.
Ui& ui();
// Installs an implementation (not owned); nullptr leaves none installed.
void setUi(Ui* implementation);

}  // namespace velmora
