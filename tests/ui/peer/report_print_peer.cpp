// A second program for the printing tests: prints a report through the
// preview exactly as a user would, against whatever CUPS server CUPS_SERVER
// names (a process asks the spooler's address once, so each server gets a
// program of its own). Commands, one a line on standard input:
//   print NAME   opens the preview with printer NAME selected and presses
//                its Print; answers "printed PAGES" when the preview closed
//                after printing, else "refused TITLE TEXT" (the message
//                shown, its text percent-encoded) and whether the preview
//                stayed open: "refused-open" / "refused-closed".

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

#include "printers.h"
#include "report_preview.h"
#include "report_writer.h"
#include "ui.h"

namespace {

class RecordingUi : public velmora::Ui {
public:
    QString title;
    QString text;
    velmora::ConflictChoice editConflict(const QString&, const QString&) override
    {
        return velmora::ConflictChoice::BackToEditing;
    }
    velmora::Answer message(const QString& shownText, const QString& shownTitle, velmora::Buttons,
                            velmora::Icon) override
    {
        title = shownTitle;
        text = shownText;
        return velmora::Answer::Ok;
    }
    QString pickFolder(const QString&, const QString&) override { return {}; }
    QString chooseFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> selectPrinter(const QString&) override { return std::nullopt; }
    bool spellCheck(QString&, const QString&) override { return false; }
    void openWithDesktop(const QString&) override {}
    int runScript(const QString&) override { return -1; }
    void previewReport(const velmora::Report& report) override { velmora::showReportPreview(report, nullptr); }
    QDate today() override { return QDate::currentDate(); }
    QTime timeOfDay() override { return QTime::currentTime(); }
};

velmora::Report peerReport()
{
    velmora::Report report;
    report.title = QStringLiteral("Vehicle Summary Report");
    report.headingLines = {QStringLiteral("Printed through the spooler")};
    velmora::ReportBlock& table = report.addTable(
        {{QStringLiteral("Registration"), 1, Qt::AlignLeft}, {QStringLiteral("Maker"), 1, Qt::AlignLeft}});
    for (int i = 1; i <= 80; ++i)
        table.rows.append({{QStringLiteral("REG%1").arg(i)}, {QStringLiteral("Maker%1").arg(i)}});
    return report;
}

void answer(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Presses Print on the preview once it is up; tells whether it stayed open.
bool pressPrintOnPreview(RecordingUi& ui, const velmora::Report& report)
{
    bool stayedOpen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!preview || preview->objectName() != QLatin1String("reportPreview") || !preview->isVisible())
            return;
        poll.stop();
        auto* print = preview->findChild<QAction*>(QLatin1String(velmora::previewPrintAction));
        if (print)
            print->trigger();
        QPointer<QDialog> still = preview;
        if (still && still->isVisible()) {
            stayedOpen = true;
            still->reject();
        }
    });
    poll.start(20);
    ui.previewReport(report);
    return stayedOpen;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RecordingUi ui;
    velmora::setUi(&ui);
    const velmora::Report report = peerReport();
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (!command.startsWith(QLatin1String("print ")))
            continue;
        velmora::setPrintingPrinter(command.mid(6));
        ui.title.clear();
        ui.text.clear();
        const bool stayedOpen = pressPrintOnPreview(ui, report);
        if (ui.title.isEmpty() && !stayedOpen)
            answer(QStringLiteral("printed %1").arg(velmora::reportPageCount(report)));
        else
            answer(QStringLiteral("%1 %2 %3")
                       .arg(stayedOpen ? QStringLiteral("refused-open") : QStringLiteral("refused-closed"),
                            ui.title.isEmpty() ? QStringLiteral("-") : ui.title,
                            QString::fromLatin1(ui.text.toUtf8().toPercentEncoding())));
    }
    return 0;
}
