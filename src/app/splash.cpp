/*
 * Paints a picture in code and shows it in a frameless dialog that ends by itself. The constructor
 * paints the picture and prepares the timer, showing the dialog centres it and starts the
 * countdown, and timeout or click both end in accept(). The name and version come from pv() during
 * construction, so they must be set before the dialog is made.
 */
#include "splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "program_variables.h"

namespace velmora {

AASPLASH::AASPLASH(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), closeTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("AASPLASH"));
    setModal(true);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(productPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    // A click on the picture reaches the dialog.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(showMilliseconds);
    connect(closeTimer_, &QTimer::timeout, this, &QDialog::accept);
}

// The size is settled before the move because centring uses rect(). On a 1920 by 1080 screen at
// the origin, the 520 by 320 dialog goes to (959, 539) - (259, 159) = (700, 380).
void AASPLASH::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
    // Started here rather than in the constructor, so the time counts from the showing; another
    // showing restarts it in full.
    closeTimer_->start();
}

void AASPLASH::mousePressEvent(QMouseEvent*) { accept(); }

QPixmap AASPLASH::productPicture()
{
    const QSize size(520, 320);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0, 40, 160));
    sky.setColorAt(1, QColor(0, 0, 255));
    // A new pixmap has undefined content, so this fill must cover all of it before anything else
    // is drawn.
    p.fillRect(pixmap.rect(), sky);

    // Road.
    p.fillRect(QRect(0, 250, size.width(), 70), QColor(60, 60, 70));
    p.setPen(QPen(QColor(255, 255, 255), 4, Qt::DashLine));
    // The road covers y 250 to 319, which puts the dashes along its middle.
    p.drawLine(0, 285, size.width(), 285);

    // A van: body, cab window, wheels.
    QPainterPath body;
    body.moveTo(300, 245);
    body.lineTo(300, 160);
    body.lineTo(420, 160);
    body.lineTo(460, 200);
    body.lineTo(470, 245);
    body.closeSubpath();
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(body);
    p.setBrush(QColor(150, 200, 255));
    p.drawPolygon(QPolygon({QPoint(425, 170), QPoint(452, 200), QPoint(425, 200)}));
    p.setBrush(QColor(30, 30, 30));
    // The wheels reach from y 232 to 264, over the body's lower edge at 245 and onto the road, so
    // they are drawn after both.
    p.drawEllipse(QPoint(330, 248), 16, 16);
    p.drawEllipse(QPoint(440, 248), 16, 16);

    // Name and version.
    p.setPen(QColor(255, 255, 255));
    QFont title = p.font();
    title.setPointSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(30, 40, 460, 70), Qt::AlignLeft | Qt::AlignVCenter, pv().systemname);
    // This copy starts as the bold title font, hence the bold is switched off again.
    QFont line = p.font();
    line.setPointSize(14);
    line.setBold(false);
    p.setFont(line);
    p.drawText(QRect(34, 110, 460, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Fleet Register"));
    p.drawText(QRect(34, 140, 460, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + pv().version.trimmed() + u' ' + pv().subver);
    p.end();
    return pixmap;
}

}  // namespace velmora
