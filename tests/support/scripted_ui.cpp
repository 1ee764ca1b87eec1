/*
 * Stands in for the user: the program's questions arrive at the overridden methods, which take the
 * front of the matching queue and record what was asked. The constructor installs the object as
 * the Ui and the destructor puts the Qt one back, then checks for leftovers. Questions without an
 * answer fail the test unless tolerated, while pickers without one are simply cancelled.
 */
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <ostream>

#include "qt_ui.h"

namespace velmora::test {

namespace {

const char* name(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return "Ok";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

const char* name(ConflictChoice choice)
{
    switch (choice) {
    case ConflictChoice::KeepMine:
        return "Keep Mine";
    case ConflictChoice::TakeTheirs:
        return "Take Theirs";
    case ConflictChoice::BackToEditing:
        return "Back to Editing";
    }
    return "?";
}

const char* name(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return "Ok";
    case Buttons::OkCancel:
        return "Ok/Cancel";
    case Buttons::YesNo:
        return "Yes/No";
    }
    return "?";
}

std::string quoted(const QString& text) { return '"' + text.toStdString() + '"'; }

// Reports each item left in a queue, then empties it.
template <class Item, class Describe>
void reportUnused(std::deque<Item>& queue, const char* what, Describe describe)
{
    // These failures are not fatal, so every leftover is named. Emptying the queue keeps a second
    // check, such as the destructor's, from reporting the same items again.
    for (const Item& item : queue)
        ADD_FAILURE() << "the scripted " << what << ' ' << describe(item) << " was never asked for";
    queue.clear();
}

}  // namespace

void PrintTo(const ShownMessage& message, std::ostream* os)
{
    *os << quoted(message.text) << " / " << quoted(message.title);
}

// Only one should live at a time: the destructor installs the Qt one, not whichever was there
// before.
ScriptedUi::ScriptedUi() { setUi(this); }

// The Qt one, which the tests' main installs as the program does, comes back.
ScriptedUi::~ScriptedUi()
{
    setUi(&qtUi());
    // A test stopped by a failed assertion or skipped never got to its answers.
    if (!allowUnused_ && !::testing::Test::HasFatalFailure() && !::testing::Test::IsSkipped())
        expectScriptUsed();
}

// Can be called in mid-test to close one stage of a script; queues filled afterwards are checked
// again at the end. Failed EXPECTs do not keep the destructor from calling it, only fatal
// failures, skips and allowUnusedAnswers() do.
void ScriptedUi::expectScriptUsed()
{
    reportUnused(answers, "answer", [](Answer a) { return std::string(name(a)); });
    reportUnused(conflictChoices, "conflict choice", [](ConflictChoice c) { return std::string(name(c)); });
    reportUnused(folders, "folder", quoted);
    reportUnused(files, "file", quoted);
    reportUnused(saveFiles, "file to write", quoted);
    // An empty optional in this queue is a scripted cancel, and it too must be used.
    reportUnused(printers, "printer choice",
                 [](const std::optional<QString>& p) { return p ? quoted(*p) : std::string("(cancel)"); });
}

ShownMessage ScriptedUi::lastMessage() const
{
    // The failure is not fatal, so the test goes on with an empty message.
    if (messages.isEmpty()) {
        ADD_FAILURE() << "no message was shown";
        return {};
    }
    return messages.back();
}

Answer ScriptedUi::message(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    Answer a;
    if (!answers.empty()) {
        // The queued answer is given as it stands, without a check that the buttons shown offer
        // it.
        a = answers.front();
        answers.pop_front();
    } else {
        a = buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
        if (!tolerateUnscripted_)
            ADD_FAILURE() << "unscripted message " << quoted(text) << " titled " << quoted(title) << " ("
                          << name(buttons) << ')';
    }
    // Recorded last, so that the entry holds the answer given, scripted or not.
    messages.push_back({text, title, buttons, icon, a});
    return a;
}

ConflictChoice ScriptedUi::editConflict(const QString& text, const QString& title)
{
    // This choice stands when nothing is queued, whether or not that fails the test.
    ConflictChoice choice = ConflictChoice::BackToEditing;
    if (!conflictChoices.empty()) {
        choice = conflictChoices.front();
        conflictChoices.pop_front();
    } else if (!tolerateUnscripted_) {
        ADD_FAILURE() << "unscripted edit conflict " << quoted(text) << " titled " << quoted(title);
    }
    conflicts.push_back({text, title, choice});
    return choice;
}

QString ScriptedUi::pickFolder(const QString& caption, const QString& startFolder)
{
    // Recorded before the queue is looked at, so a cancelled picker leaves its caption and start
    // folder too, at the same index in both lists.
    folderCaptions << caption;
    folderStarts << startFolder;
    if (folders.empty())
        return {};
    QString f = folders.front();
    folders.pop_front();
    return f;
}

QString ScriptedUi::chooseFile(const QString& caption, const QString&, const QString&, const QString& acceptLabel)
{
    // The start folder and the filter are not recorded.
    fileCaptions << caption;
    fileAcceptLabels << acceptLabel;
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedUi::chooseSaveFile(const QString& caption, const QString& startPath, const QString&, const QString&)
{
    saveFileCaptions << caption;
    saveFileStarts << startPath;
    if (saveFiles.empty())
        return {};
    // The path is returned exactly as queued; the default suffix is not added to it.
    QString f = saveFiles.front();
    saveFiles.pop_front();
    return f;
}

std::optional<QString> ScriptedUi::selectPrinter(const QString&)
{
    ++printerSelections;
    if (printers.empty())
        return std::nullopt;
    // Swapping takes the value out before its place in the queue is removed. A queued cancel and
    // an empty queue both return nullopt, but only the first uses up an item.
    std::optional<QString> chosen;
    chosen.swap(printers.front());
    printers.pop_front();
    return chosen;
}

bool ScriptedUi::spellCheck(QString& text, const QString& caption)
{
    spellCaptions << caption;
    // The checker may change the text in place; without one the text stays as it is and the result
    // is false.
    return spellChecker ? spellChecker(text, caption) : false;
}

// Nothing is opened; the path is only noted.
void ScriptedUi::openWithDesktop(const QString& path) { openedFiles << path; }

int ScriptedUi::runScript(const QString& scriptPath)
{
    scriptsRun << scriptPath;
    // Without a runner the script counts as having ended with 0.
    return scriptRunner ? scriptRunner(scriptPath) : 0;
}

// Keeps a copy, so later changes to the caller's report do not show in it.
void ScriptedUi::previewReport(const Report& report) { previews.append(report); }

}  // namespace velmora::test
