#include "window_state.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "paths.h"
#include "program_variables.h"

#include <memory>

namespace velmora {

namespace {

const QString positionKey = QStringLiteral("position");
const QString sizeKey = QStringLiteral("size");
const QString columnsKey = QStringLiteral("columns");

QRect roomOf(const QWidget& window)
{
    const QScreen* desktop = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return desktop ? desktop->availableGeometry() : QRect();
}

// A host name as a file name: letters, digits, '.', '-' and '_' only.
QString hostFileName()
{
    QString host = QSysInfo::machineHostName();
    for (QChar& c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'_')
            c = u'_';
    }
    return host.isEmpty() || host.startsWith(u'.') ? QStringLiteral("localhost") : host;
}

// The settings file, its folder made when something is to be written.
std::unique_ptr<QSettings> settings(bool writing)
{
    const QString path = WindowState::filePath();
    if (writing)
        QDir().mkpath(QFileInfo(path).absolutePath());
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace

QRect fittedFrame(const QRect& frame, const QRect& room)
{
    if (room.isEmpty())
        return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(room.size()));
    fitted.moveLeft(qBound(room.left(), fitted.left(), room.right() - fitted.width() + 1));
    fitted.moveTop(qBound(room.top(), fitted.top(), room.bottom() - fitted.height() + 1));
    return fitted;
}

QRect fittedClient(const QRect& client, const QMargins& frame, const QRect& room)
{
    return fittedFrame(client.marginsAdded(frame), room).marginsRemoved(frame);
}

QMargins frameMarginsOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void fitOnDesktop(QWidget& window)
{
    const QRect client = window.geometry();
    const QRect fitted = fittedClient(client, frameMarginsOf(window), roomOf(window));
    // Placed by its client area: QWidget::move places the frame by the
    // widget's own margins, which may be those of before the frame came.
    if (fitted != client)
        window.setGeometry(fitted);
}

namespace {

// Fits its window, once the event loop is back, after the window is shown
// and after any change of its size or of its frame since the last fit.
class DesktopKeeper : public QObject {
public:
    static constexpr const char* name = "desktopKeeper";

    explicit DesktopKeeper(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(QLatin1String(name));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::Move))
            fitSoon(event->type() == QEvent::Show);
        return false;
    }

private:
    QMargins chrome() const { return frameMarginsOf(window_); }

    void fitSoon(bool shown)
    {
        if (shown) {
            fit();
            // The window manager's frame is known only once it has framed
            // the window, which comes with no event to the window and may
            // take seconds on a busy desktop; it may also place the window
            // itself after the fit above. For a while each look fits the
            // window again, moved or not.
            looksLeft_ = frameLooks;
            if (!frameWatch_) {
                frameWatch_ = new QTimer(this);
                frameWatch_->setInterval(100);
                connect(frameWatch_, &QTimer::timeout, this, [this] {
                    if (--looksLeft_ <= 0 || !window_.isVisible())
                        frameWatch_->stop();
                    if (window_.isVisible())
                        fit();
                });
            }
            frameWatch_->start();
        }
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (window_.isVisible() && (window_.size() != fittedSize_ || chrome() != fittedChrome_))
                fit();
        });
    }

    void fit()
    {
        fitOnDesktop(window_);
        fittedSize_ = window_.size();
        fittedChrome_ = chrome();
    }

    static constexpr int frameLooks = 50;

    QWidget& window_;
    QTimer* frameWatch_ = nullptr;
    int looksLeft_ = 0;
    QSize fittedSize_;
    QMargins fittedChrome_;
    bool pending_ = false;
};

}  // namespace

void keepOnDesktop(QWidget& window)
{
    if (!window.findChild<QObject*>(QLatin1String(DesktopKeeper::name), Qt::FindDirectChildrenOnly))
        new DesktopKeeper(window);
}

void openFillingWhenTooSmall(QWidget& window, const QSize& natural)
{
    const QRect room = roomOf(window);
    if (room.isEmpty()) {
        window.resize(natural);
        return;
    }
    if (natural.width() > room.width() || natural.height() > room.height()) {
        // The frame is not known before the window is shown: fitOnDesktop
        // takes it off once it is.
        window.resize(room.size());
        window.move(room.topLeft());
        return;
    }
    openCentred(window, natural);
}

void openCentred(QWidget& window, const QSize& natural)
{
    const QRect room = roomOf(window);
    const QSize size = room.isEmpty() ? natural : natural.boundedTo(room.size());
    window.resize(size);
    if (!room.isEmpty())
        window.move(room.center() - QPoint(size.width() / 2, size.height() / 2));
}

QString WindowState::filePath()
{
    return withTrailingSeparator(pv().doclocation) + QStringLiteral("WindowState/") + hostFileName() +
           QStringLiteral(".ini");
}

bool WindowState::restoreGeometry(QWidget& window, const QString& key)
{
    const auto kept = settings(false);
    const QPoint position = kept->value(key + u'/' + positionKey).toPoint();
    const QSize size = kept->value(key + u'/' + sizeKey).toSize();
    if (!size.isValid() || size.isEmpty())
        return false;
    const QRect fitted = fittedFrame(QRect(position, size), roomOf(window));
    window.resize(fitted.size());
    window.move(fitted.topLeft());
    return true;
}

void WindowState::saveGeometry(const QWidget& window, const QString& key)
{
    const auto kept = settings(true);
    kept->setValue(key + u'/' + positionKey, window.pos());
    kept->setValue(key + u'/' + sizeKey, window.size());
}

bool WindowState::restoreColumns(QHeaderView& header, const QString& key)
{
    const QStringList widths = settings(false)->value(key + u'/' + columnsKey).toStringList();
    if (widths.size() != header.count())
        return false;
    QVector<int> sizes;
    for (const QString& width : widths) {
        bool ok = false;
        const int size = width.toInt(&ok);
        if (!ok || size <= 0)
            return false;
        sizes.append(size);
    }
    for (int i = 0; i < sizes.size(); ++i)
        header.resizeSection(i, sizes.at(i));
    return true;
}

void WindowState::saveColumns(const QHeaderView& header, const QString& key)
{
    QStringList widths;
    for (int i = 0; i < header.count(); ++i)
        widths.append(QString::number(header.sectionSize(i)));
    settings(true)->setValue(key + u'/' + columnsKey, widths);
}

}  // namespace velmora
