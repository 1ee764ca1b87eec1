#pragma once

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <deque>
#include <functional>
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

struct ShownConflict {
    QString text;
    QString title;
    ConflictChoice choice;
};

// A Ui for tests: records what the program showed and answers from queues.
// It installs itself while it lives. An unscripted message is answered with
// Ok, Cancel or No (the harmless choice); an unscripted picker is cancelled.
class ScriptedUi : public Ui {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    // Script.
    std::deque<Answer> answers;
    std::deque<ConflictChoice> conflictChoices;  // unscripted: back to editing
    std::deque<QString> folders;
    std::deque<QString> files;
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
    std::optional<QString> selectPrinter(const QString& currentPrinter) override;
    bool spellCheck(QString& text, const QString& caption) override;
    void openWithDesktop(const QString& path) override;
    int runScript(const QString& scriptPath) override;
    void previewReport(const Report& report) override;
    QDate today() override { return todayValue; }
    QTime timeOfDay() override { return timeValue; }
    qint64 monotonicMsecs() override { return monotonicValue; }
};

}  // namespace velmora::test
