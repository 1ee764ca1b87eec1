/*
 * Carries one CSV export from the choice of a file to the closing message. The kind selects the
 * dialog's caption and the proposed file name, the chosen path goes to writeCsvExport(), and the
 * count it returns, or the text of a std::runtime_error it raises, is shown to the user.
 */
#include "export_action.h"

#include <QDir>

#include <stdexcept>

#include "ui.h"

namespace velmora {

namespace {

struct ExportNames {
    QString caption;
    QString fileName;
};

ExportNames exportNames(CsvExportKind kind)
{
    switch (kind) {
    case CsvExportKind::Vehicles:
        return {QStringLiteral("Export Vehicles"), QStringLiteral("vehicles.csv")};
    case CsvExportKind::Events:
        return {QStringLiteral("Export Events"), QStringLiteral("events.csv")};
    case CsvExportKind::Drivers:
        return {QStringLiteral("Export Drivers"), QStringLiteral("drivers.csv")};
    case CsvExportKind::Assignments:
        return {QStringLiteral("Export Driver Assignments"), QStringLiteral("driver assignments.csv")};
    }
    // Reached only by a value outside the four enumerators. std::invalid_argument is not a
    // std::runtime_error and is thrown outside the try of exportCsvFile(), so it goes on to the
    // caller.
    throw std::invalid_argument("unknown export");
}

}  // namespace

void exportCsvFile(CsvExportKind kind, QWidget*)
{
    const ExportNames names = exportNames(kind);
    const QString path =
        ui().chooseSaveFile(names.caption, QDir::homePath() + QLatin1Char('/') + names.fileName,
                            QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    try {
        const int written = writeCsvExport(kind, path);
        ui().message(QStringLiteral("Records written to %1: %2").arg(path).arg(written), QStringLiteral("Done"),
                     Buttons::Ok, Icon::Exclamation);
    } catch (const std::runtime_error& error) {
        ui().message(QStringLiteral("The file could not be written: %1").arg(QString::fromStdString(error.what())),
                     QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
    }
}

}  // namespace velmora
