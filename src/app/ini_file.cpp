/*
 * Loads and saves the workstation settings as lines known only by their position. Reading fills
 * the program-wide variables and replaces values that do not hold on this machine; saving builds
 * the whole text from the same variables and swaps it in at once. The reader's line numbers and
 * the writer's list must therefore change together. An old settings file has to be moved before
 * the first read for its values to count.
 */
#include "ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "error_report.h"
#include "file_helpers.h"
#include "ini_lines.h"
#include "paths.h"
#include "printers.h"
#include "program_places.h"
#include "program_variables.h"
#include "register_location.h"
#include "ui.h"

namespace velmora {

namespace {

void showConfigError()
{
    ui().message(QStringLiteral("Unable to create or read CONFIG file"), QStringLiteral("Error"), Buttons::Ok,
                 Icon::None);
}

// Kept only when an installed printer's name or port begins with it;
// "DEFAULT" when none does; empty when no printer is installed.
QString checkedPrinter(const QString& stored)
{
    const QVector<InstalledPrinter> printers = installedPrinters();
    if (printers.isEmpty())
        return {};
    // The comparison is case-sensitive, and an empty stored value matches the first named printer,
    // so it stays empty rather than becoming DEFAULT.
    for (const InstalledPrinter& p : printers) {
        if (p.name.startsWith(stored) || p.port.startsWith(stored))
            return stored;
    }
    return QStringLiteral("DEFAULT");
}

// A value never breaks the line layout.
QString asLine(QString value)
{
    // A line break inside a value would push every later value down a line and into the wrong
    // variable; CR LF becomes two blanks.
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

}  // namespace

bool READ_INIFILE()
{
    ProgramVariables& v = pv();
    // Set before the file is looked for, so no register counts as chosen even when reading fails.
    v.datalocation = QStringLiteral("MULTIPLE");
    const QString path = matchingFile(v.inifile);
    // A missing file is no error and gives no message; only a file that exists but cannot be read
    // does.
    if (path.isEmpty() && !QFile::exists(v.inifile))
        return false;
    QFile file(path.isEmpty() ? v.inifile : path);
    if (!file.open(QIODevice::ReadOnly)) {
        showConfigError();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read that breaks off midway is refused before any line is used, so the variables never get
    // half a file.
    if (file.error() != QFileDevice::NoError) {
        showConfigError();
        return false;
    }
    const QStringList lines = splitIniLines(bytes);
    const auto line = [&](int number) { return iniLineValue(lines, number); };

    // Line 1 is always "MULTIPLE": the picker chooses the register.
    v.export_path = line(2);
    v.import_path = line(3);
    v.printername = checkedPrinter(line(4));
    v.graph_path = line(5);
    v.lastlocation = line(6);
    // A base folder that names no folder here (an INI from a Windows
    // workstation, a relative path) counts as absent.
    v.base_path = parseRegisterLocation(line(7)).isFolder() ? line(7) : QString();
    if (v.base_path.isEmpty())
        v.base_path = defaultBaseFolder();
    v.zippath = line(8);
    v.zipexe = line(9);
    if (v.zipexe.startsWith(QLatin1String("PKZIP25.EXE")))
        v.zipexe = QStringLiteral("DEZAR.EXE");
    v.lastproject = line(10);
    v.updatelocation = line(iniUpdateLocationLine);
    return true;
}

QByteArray iniFileContent()
{
    const ProgramVariables& v = pv();
    const QStringList values = {
        QStringLiteral("MULTIPLE"),
        v.export_path,
        v.import_path,
        v.printername,
        v.graph_path,
        v.datalocation,
        v.base_path,
        v.zippath,
        v.zipexe,
        v.lastproject,
        v.updatelocation,
    };
    QStringList lines;
    for (const QString& value : values)
        lines << asLine(value);
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

bool UPDATE_INIFILE()
{
    const QString existing = matchingFile(pv().inifile);
    QSaveFile file(existing.isEmpty() ? pv().inifile : existing);
    const QByteArray content = iniFileContent();
    // The steps stop at the first failure, so a short write never reaches commit and the earlier
    // file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        showConfigError();
        return false;
    }
    return true;
}

void moveOldIniFile()
{
    const QString windows = qEnvironmentVariable("WINDIR");
    if (windows.isEmpty())
        return;
    const QString old = matchingFile(withTrailingSeparator(windows) + QStringLiteral("Velmora.INI"));
    if (old.isEmpty())
        return;
    // Set only once an old file is found; otherwise inifile keeps its value.
    pv().inifile = iniFilePath();
    FILEERR([&] {
        QFile in(old);
        if (!in.open(QIODevice::ReadOnly))
            return;
        const QByteArray content = in.readAll();
        // Closed before the removal below, since Windows refuses to delete an open file.
        in.close();
        const QString existing = matchingFile(pv().inifile);
        QSaveFile out(existing.isEmpty() ? pv().inifile : existing);
        // The old file goes only once its content is safely in place.
        if (out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.commit())
            QFile::remove(old);
    });
}

}  // namespace velmora
