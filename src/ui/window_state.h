#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QHeaderView;
class QWidget;

namespace velmora {

// Where a window goes on the desktop's free area: moved so that the whole
// frame (title bar included) is inside it, and shrunk first when it is
// larger. The frame's size less the window's (the window manager's
// decoration) is kept.
QRect fittedFrame(const QRect& frame, const QRect& room);

// Where a window's client area goes for its frame, these margins around
// it, to be placed as fittedFrame places it.
QRect fittedClient(const QRect& client, const QMargins& frame, const QRect& room);

// The window manager's frame around a top-level window as the window system
// has it now. QWidget::frameGeometry() keeps the margins of the last move or
// resize the window system reported, and a window manager that frames the
// window later (a busy desktop) changes them with no such event.
QMargins frameMarginsOf(const QWidget& window);

// Puts a shown top-level window inside its screen's free area (fittedFrame).
void fitOnDesktop(QWidget& window);

// Keeps a top-level window inside its screen's free area: fitted when shown
// and at each look for a few seconds after (the window manager frames and
// places a new window in its own time), and again whenever its size or its
// window frame changes (a screen that grows when it shows more); a window
// the user only moved after that is left where it is.
void keepOnDesktop(QWidget& window);

// Opens a window centred on its screen's free area, at its natural size
// or as much of it as fits.
void openCentred(QWidget& window, const QSize& natural);

// Opens a window at its natural size centred on its screen's free area, or
// filling that area when the natural size does not fit in it.
void openFillingWhenTooSmall(QWidget& window, const QSize& natural);

// The sizes, positions and column widths the user leaves, kept for this
// workstation in a settings file of its own in the document location:
// the folder may be shared, so each machine writes its own file, named
// after its host name.
class WindowState {
public:
    // The settings file of this workstation: <doclocation>WindowState/<host>.ini
    static QString filePath();

    // Gives the window the geometry kept under key, clamped to its screen;
    // false when nothing is kept, or what is kept is unreadable.
    static bool restoreGeometry(QWidget& window, const QString& key);
    static void saveGeometry(const QWidget& window, const QString& key);

    // The header's section widths kept under key; false when nothing is
    // kept for that many sections.
    static bool restoreColumns(QHeaderView& header, const QString& key);
    static void saveColumns(const QHeaderView& header, const QString& key);
};

}  // namespace velmora
