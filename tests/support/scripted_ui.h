#pragma once

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>

#include "report.h"
#include "ui.h"

namespace velmora::test {

struct ShownMessage {
    QString text;
    QString title;
    Buttons buttons;
    Icon icon;
    Answer answer;
};

// A shown message in failures: its text and title.
void PrintTo(const ShownMessage& message, std::ostream* os);

struct ShownConflict {
    QString text;
    QString title;
    ConflictChoice choice;
};

// A Ui for tests: records what the program showed and answers from queues.
// It installs itself while it lives. It is strict: a message (Ok alone,
// Ok/Cancel, Yes/No) or edit conflict with no answer queued fails the test,
// naming it (and is answered with Ok, Cancel, No or back to editing, the
// harmless choice), and so does anything still queued when it is destroyed or
// checked. An unscripted picker is cancelled.
class ScriptedUi : public Ui {
public:
    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // For the tests that mean it: tolerateUnscripted() lets messages and
    // conflicts nobody scripted take the harmless answer without failing;
    // allowUnusedAnswers() lets what is queued stay unused.
    void tolerateUnscripted() { tolerateUnscripted_ = true; }
    void allowUnusedAnswers() { allowUnused_ = true; }

    // Fails the test for each queued answer, choice, folder, file (to read or
    // to write) or printer
    // not used so far, and empties the queues.
    void expectScriptUsed();

    // Script.
    std::deque<Answer> answers;
    std::deque<ConflictChoice> conflictChoices;  // unscripted: back to editing
    std::deque<QString> folders;
    std::deque<QString> files;
    std::deque<QString> saveFiles;  // answers of the chooser of a file to write
    std::deque<std::optional<QString>> printers;
    std::function<bool(QString& text, const QString& caption)> spellChecker;
    std::function<int(const QString& scriptPath)> scriptRunner;
    QDate todayValue = QDate(2026, 12, 22);
    QTime timeValue = QTime(10, 0);
    qint64 monotonicValue = 1'000'000;  // the monotonic clock, in milliseconds

    // Record.
    QVector<ShownMessage> messages;
    QVector<ShownConflict> conflicts;
    QStringList folderCaptions;
    QStringList folderStarts;  // the start folder of each folder picker
    QStringList fileCaptions;
    QStringList fileAcceptLabels;
    QStringList saveFileCaptions;
    QStringList saveFileStarts;  // the start path of each chooser of a file to write
    int printerSelections = 0;
    QStringList spellCaptions;
    QStringList openedFiles;
    QStringList scriptsRun;
    QVector<Report> previews;  // a copy of every report previewed

    // The last message shown; fails the test when there was none.
    ShownMessage lastMessage() const;

    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    ConflictChoice editConflict(const QString& text, const QString& title) override;
    QString pickFolder(const QString& caption, const QString& startFolder) override;
    QString chooseFile(const QString& caption, const QString& startFolder, const QString& filter,
                       const QString& acceptLabel) override;
    QString chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                           const QString& defaultSuffix) override;
    std::optional<QString> selectPrinter(const QString& currentPrinter) override;
    bool spellCheck(QString& text, const QString& caption) override;
    void openWithDesktop(const QString& path) override;
    int runScript(const QString& scriptPath) override;
    void previewReport(const Report& report) override;
    QDate today() override { return todayValue; }
    QTime timeOfDay() override { return timeValue; }
    qint64 monotonicMsecs() override { return monotonicValue; }

private:
    bool tolerateUnscripted_ = false;
    bool allowUnused_ = false;
};

}  // namespace velmora::test
