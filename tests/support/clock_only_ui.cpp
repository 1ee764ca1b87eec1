/*
 * Answers each request for user interaction in a core test by recording a test failure and then
 * returning what a cancelling user would give. The code under test therefore runs on to its end
 * instead of blocking on a screen nobody can answer.
 */
#include "clock_only_ui.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// ADD_FAILURE is not fatal and does not return from the caller, so each method still reaches its
// own answer.
void unexpected(const char* what, const QString& text)
{
    ADD_FAILURE() << "a core test asked the user: " << what << " \"" << text.toStdString() << '"';
}

}  // namespace

Answer ClockOnlyUi::message(const QString& text, const QString&, Buttons buttons, Icon)
{
    unexpected("message", text);
    // The answer has to be one of the buttons offered: Ok where it is the sole choice, Cancel for
    // OkCancel, and No for every other set.
    return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
}

ConflictChoice ClockOnlyUi::editConflict(const QString& text, const QString&)
{
    unexpected("edit conflict", text);
    return ConflictChoice::BackToEditing;
}

QString ClockOnlyUi::pickFolder(const QString& caption, const QString&)
{
    unexpected("folder picker", caption);
    return {};
}

QString ClockOnlyUi::chooseFile(const QString& caption, const QString&, const QString&, const QString&)
{
    unexpected("file chooser", caption);
    return {};
}

QString ClockOnlyUi::chooseSaveFile(const QString& caption, const QString&, const QString&, const QString&)
{
    unexpected("file chooser", caption);
    return {};
}

std::optional<QString> ClockOnlyUi::selectPrinter(const QString& currentPrinter)
{
    unexpected("printer selection", currentPrinter);
    return std::nullopt;
}

bool ClockOnlyUi::spellCheck(QString& text, const QString&)
{
    unexpected("spell checker", text);
    // The text is passed by reference and stays unchanged, as after a cancelled check.
    return false;
}

void ClockOnlyUi::openWithDesktop(const QString& path) { unexpected("desktop open", path); }

int ClockOnlyUi::runScript(const QString& scriptPath)
{
    unexpected("console script", scriptPath);
    return -1;
}

void ClockOnlyUi::previewReport(const Report&) { unexpected("report preview", QString()); }

}  // namespace velmora::test
