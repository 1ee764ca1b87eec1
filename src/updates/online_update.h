#pragma once

#include "version_document.h"
#include "widgets_screen.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class CloseButton;
class UpdateProgressArea;

// Online Update Check: asks the update server whether a newer version of
// the program exists and, when the user wants it, downloads, checks and
// unpacks it and hands over to the updater.
class ONLINEUPDATE : public Screen {
    Q_OBJECT
public:
    explicit ONLINEUPDATE(QWidget* parent = nullptr);

    QLineEdit* messageLine() const { return message_; }
    QPushButton* checkButton() const { return check_; }
    CloseButton* closeButton() const { return close_; }
    UpdateProgressArea* progressArea() const { return progress_; }

    // "Check On-Line for an Update Now".
    void checkNow();

private:
    void check();
    // The version document's text, or the client's error text after a
    // failed fetch (which has been shown).
    QString fetchVersionDocument();
    void tellNoUpdate(const VersionDocument& document, const QString& received);
    void downloadAndInstall(const VersionDocument& document);
    void showProgressArea();
    void problem(const QString& text);

    QLineEdit* message_;
    QPushButton* check_;
    CloseButton* close_;
    UpdateProgressArea* progress_;
};

// Opens the screen over parent and waits until it closes.
void showOnlineUpdate(QWidget* parent = nullptr);

}  // namespace velmora
