// Renewals Due over a register of 20,000 vehicles and 500,000 events, on
// the display the program would use (an Xvfb server, say): the screen as it
// opens, with the time it took, grabbed from the display as PNG, and the
// report of its list written as PDF, into the folder given.

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include "fleet_register.h"
#include "qt_ui.h"
#include "register_heading.h"
#include "renewals_due.h"
#include "renewals_due_model.h"
#include "renewals_due_report.h"
#include "report_writer.h"

using namespace velmora;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: renewals_shots <folder for renewals.png and renewals.pdf>\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';
    setUi(&qtUi());
    bench::reg();

    QElapsedTimer opening;
    opening.start();
    RENEWALS screen(nullptr);
    screen.show();
    QApplication::processEvents();
    QTextStream(stdout) << "opened in " << opening.elapsed() << " ms with " << screen.model()->rowCount() << " rows\n";

    QTimer::singleShot(1500, [&] {
        QScreen* display = QGuiApplication::primaryScreen();
        display->grabWindow(0).save(out + QStringLiteral("renewals.png"));
        const Report report = renewalsDueReport(screen.model()->renewals(), screen.model()->rules(), screen.days(),
                                                readRegisterHeading());
        writeReportPdf(report, out + QStringLiteral("renewals.pdf"));
        QApplication::quit();
    });
    return QApplication::exec();
}
