#include "scripted_ui.h"

#include <gtest/gtest.h>

#include "qt_ui.h"

namespace velmora::test {

ScriptedUi::ScriptedUi() { setUi(this); }
// The Qt one, which the tests' main installs as the program does, comes back.
ScriptedUi::~ScriptedUi() { setUi(&qtUi()); }

ShownMessage ScriptedUi::lastMessage() const
{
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
        a = answers.front();
        answers.pop_front();
    } else {
        a = buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    }
    messages.push_back({text, title, buttons, icon, a});
    return a;
}

ConflictChoice ScriptedUi::editConflict(const QString& text, const QString& title)
{
    ConflictChoice choice = ConflictChoice::BackToEditing;
    if (!conflictChoices.empty()) {
        choice = conflictChoices.front();
        conflictChoices.pop_front();
    }
    conflicts.push_back({text, title, choice});
    return choice;
}

QString ScriptedUi::pickFolder(const QString& caption, const QString& startFolder)
{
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
    fileCaptions << caption;
    fileAcceptLabels << acceptLabel;
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedUi::selectPrinter(const QString&)
{
    ++printerSelections;
    if (printers.empty())
        return std::nullopt;
    std::optional<QString> chosen;
    chosen.swap(printers.front());
    printers.pop_front();
    return chosen;
}

bool ScriptedUi::spellCheck(QString& text, const QString& caption)
{
    spellCaptions << caption;
    return spellChecker ? spellChecker(text, caption) : false;
}

void ScriptedUi::openWithDesktop(const QString& path) { openedFiles << path; }

int ScriptedUi::runScript(const QString& scriptPath)
{
    scriptsRun << scriptPath;
    return scriptRunner ? scriptRunner(scriptPath) : 0;
}

void ScriptedUi::previewReport(const Report& report) { previews.append(report); }

}  // namespace velmora::test
