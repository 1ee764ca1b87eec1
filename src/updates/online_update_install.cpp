#include "online_update_install.h"

#include <QFile>
#include <QFileInfo>

#include "backup_scripts.h"
#include "error_report.h"
#include "file_helpers.h"
#include "get_datalocation.h"
#include "online_update_rules.h"
#include "program_variables.h"
#include "table_files.h"
#include "ui.h"
#include "updater_handover.h"

namespace velmora {

namespace {

const QString tempDirMarker = QStringLiteral("TEMPDIR");

// Present as anything at all: a folder of that name cannot be replaced either.
bool isPresent(const QString& path) { return QFileInfo::exists(findFileIgnoringCase(path)); }

void removeWhenPresent(const QString& path)
{
    const QString actual = findFileIgnoringCase(path);
    if (QFileInfo(actual).isFile())
        QFile::remove(actual);
}

QString refusal(ArchiveCheck check)
{
    if (check == ArchiveCheck::NoDigest)
        return QStringLiteral("The update was downloaded but not installed: the update information gives no "
                              "SHA-256 digest to check it against.");
    if (check == ArchiveCheck::SizeDiffers)
        return QStringLiteral("The update was downloaded but not installed: it is not of the size the update "
                              "information gives, so it may be damaged or tampered with.");
    return QStringLiteral("The update was downloaded but not installed: it does not match the SHA-256 digest "
                          "in the update information, so it may be damaged or tampered with.");
}

// Puts the unpacked program where the updater looks for it. False when a
// configured update location could not take it.
bool placeForUpdater(const QString& program)
{
    const QString location = pv().updatelocation;
    // With no location, or the marker an earlier online update left (which
    // names no folder), the updater takes the program from the temporary
    // folder.
    if (location.isEmpty() || location == tempDirMarker) {
        pv().updatelocation = tempDirMarker;
        return true;
    }
    bool copied = false;
    FILEERR([&] { copied = COPY_FILE(program, findFileIgnoringCase(location + QStringLiteral("Velmora.exe"))); });
    return copied;
}

}  // namespace

QString extractScriptPath() { return pv().whereami + QStringLiteral("extractIT.BAT"); }

QStringList extractScriptLines(const QString& archive, const QString& folder)
{
    return {
        scriptFirstLine(),
        echoCommand(QStringLiteral("** Extracting Executable **")),
        // "C:": the one file system needs no drive change; a failed change of
        // folder stops the script.
        QStringLiteral("cd / || exit 1"),
        QStringLiteral("cd -- ") + shellQuoted(folder) + QStringLiteral(" || exit 1"),
        extractCommand(archive, folder),
        echoCommand(QStringLiteral("*** Done ***")),
    };
}

QString updateArchivePath() { return pv().tempdir + QStringLiteral("Velmora.zip"); }

QString cannotWriteArchive()
{
    return QStringLiteral("Problem saving download file locally, unable to write new version to disk.");
}

QString installUpdate(ArchiveDownload& download, const VersionDocument& document)
{
    const ArchiveCheck check = checkArchive(download.sha256(), download.size(), document);
    if (check != ArchiveCheck::Matches)
        return refusal(check);

    const QString folder = pv().tempdir;
    const QString archivePath = download.path();
    FILEERR([&] { removeWhenPresent(archivePath); });
    if (isPresent(archivePath))
        return QStringLiteral("Problem saving download file locally, unable to delete existing version.");
    bool written = false;
    FILEERR([&] { written = download.commit(); });
    if (!written || !QFileInfo(archivePath).isFile())
        return cannotWriteArchive();

    const QString programPath = folder + QStringLiteral("Velmora.exe");
    FILEERR([&] { removeWhenPresent(programPath); });
    if (isPresent(programPath))
        return QStringLiteral("Unable to erase existing system executable successfully");

    // The program's screens close their own tables; none is open here.
    bool ready = false;
    FILEERR([&] { ready = writeScript(extractScriptPath(), extractScriptLines(archivePath, folder)); });
    if (ready)
        ui().runScript(extractScriptPath());

    const QString program = findFileIgnoringCase(programPath);
    if (!QFileInfo(program).isFile())
        return QStringLiteral("Unable to extract system executable successfully");
    if (!placeForUpdater(program))
        return QStringLiteral("Unable to copy system executable to the update location ") + pv().crlf + u'[' +
               pv().updatelocation + u']';
    // The updater reads the location from the INI file; without it the
    // hand-over would install from the wrong place. The writer has told the
    // user why it failed.
    if (!writeIniFile())
        return QString();
    handOverToUpdater();
}

}  // namespace velmora
