#pragma once

#include "ui.h"

namespace velmora::test {

// The Ui of the core's tests, which never ask the user: the system's clock;
// a message, picker, console or preview fails the test, answered as a user
// who cancels.
class ClockOnlyUi : public Ui {
public:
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
    QDate today() override { return QDate::currentDate(); }
    QTime timeOfDay() override { return QTime::currentTime(); }
};

}  // namespace velmora::test
