/*
 * Polls the application's visible top-level windows and writes their layout as JSON whenever it
 * differs from what was last written. A timer drives it all: each tick builds a full description,
 * compares it with the last one saved, and replaces the file only on a difference. The environment
 * variable is read once, when logging is started.
 */
#include "window_geometry_log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "window_state.h"

namespace velmora {

namespace {

QJsonArray rectangle(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QJsonObject describe(const QWidget& window)
{
    QJsonArray buttons;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // findChildren also reaches buttons of dialogs parented to this window; those are listed
        // under their own window instead.
        if (!button->isVisible() || button->window() != &window)
            continue;
        buttons.append(
            QJsonObject{{QStringLiteral("text"), button->text()},
                        {QStringLiteral("name"), button->objectName()},
                        {QStringLiteral("tip"), button->toolTip()},
                        {QStringLiteral("rect"), rectangle(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))}});
    }
    const QScreen* screen = window.screen();
    // The frame is the client area grown by the margins: a client of 400 by 300 at (100, 100) with
    // margins of 4, and 30 on top, gives 408 by 334 at (96, 70). Without a screen the room is four
    // zeros.
    return QJsonObject{{QStringLiteral("title"), window.windowTitle()},
                       {QStringLiteral("name"), window.objectName()},
                       {QStringLiteral("class"), QString::fromLatin1(window.metaObject()->className())},
                       {QStringLiteral("frame"), rectangle(window.geometry().marginsAdded(frameMarginsOf(window)))},
                       {QStringLiteral("client"), rectangle(window.geometry())},
                       {QStringLiteral("room"), rectangle(screen ? screen->availableGeometry() : QRect())},
                       {QStringLiteral("buttons"), buttons}};
}

class GeometryLog : public QObject {
public:
    // Owned by the application object, so it must be created after that and lives as long.
    explicit GeometryLog(QString path) : QObject(qApp), path_(std::move(path))
    {
        // Looked at a few times a second: the window manager's frame comes
        // to be known without any event to the window.
        connect(&timer_, &QTimer::timeout, this, &GeometryLog::writeWhenChanged);
        timer_.start(150);
    }

private:
    void writeWhenChanged()
    {
        QJsonArray windows;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                windows.append(describe(*window));
        }
        // Nothing is written before a first window is visible, as both lists are then empty.
        if (windows == written_)
            return;
        // QSaveFile writes to a temporary file and renames it on commit, so a reader does not meet
        // half a file.
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(
            QJsonDocument(QJsonObject{{QStringLiteral("serial"), ++serial_}, {QStringLiteral("windows"), windows}})
                .toJson(QJsonDocument::Compact));
        // Remembered only once the file is in place, so a failed write is tried again at the next
        // tick. The serial has gone up by then, so numbers can be skipped.
        if (file.commit())
            written_ = windows;
    }

    QString path_;
    QTimer timer_;
    QJsonArray written_;
    int serial_ = 0;
};

}  // namespace

void startWindowGeometryLog()
{
    const QString path = qEnvironmentVariable("VELMORA_GEOMETRY_LOG");
    if (!path.isEmpty())
        new GeometryLog(path);
}

}  // namespace velmora
