/*
 * Probes the entries directly inside one folder and appends a catalogue row for each register
 * found there that is not yet listed. An entry must first yield a title, which proves it a
 * readable register, and is then looked up in the catalogue by its folder. The counts kept along
 * the way feed the summary, where folders without data are what remains after subtraction.
 */
#include "newproj_scan.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue.h"
#include "error_report.h"
#include "file_helpers.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// Names without an extension, as a listing of "*." gives them; hidden
// entries are not listed.
QStringList extensionlessEntries(const QDir& dir)
{
    QStringList names;
    // Plain files are listed along with folders, so one without an extension counts as a
    // possibility too.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.contains(u'.'))
            names.append(name);
    }
    return names;
}

// The title of a register in folder, or nothing when the folder holds no
// register that can be read.
std::optional<QString> registerTitle(const QString& folder)
{
    const TableLocation location = registerLocation(folder);
    if (!Database::exists(location, schema::kDatabaseName))
        return std::nullopt;
    // Stays unset when the table fails to open or lacks PROJECTNO, and the caller then skips the
    // entry. A register with no header row or no title field gives an empty title instead, and is
    // still added.
    std::optional<QString> title;
    FILEERR([&] {
        auto header = Table::open(location, schema::table::VELPJ, OpenMode::ReadOnly);
        if (!header->hasField(schema::field::PROJECTNO))
            return;
        const QVector<Record> first = header->rows(QString(), QString(), 1);
        title = first.isEmpty() || !header->hasField(schema::field::PROJTITLE)
                    ? QString()
                    : first.front().text(schema::field::PROJTITLE);
    });
    return title;
}

}  // namespace

RegisterScan scanForRegisters(Table& catalogue, const QString& folder,
                              const std::function<void(const QString&)>& showProgress)
{
    RegisterScan scan;
    const QDir dir(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return scan;
    QStringList names;
    FILEERR([&] { names = extensionlessEntries(dir); });
    // The listing leaves out the two dot entries, so they are counted back in. Three names in an
    // ordinary folder make 5 entries, 3 of them real; an empty one makes 2, so the test for zero
    // below can hold at the root alone.
    scan.dotEntries = dir.isRoot() ? 0 : 2;
    scan.entries = static_cast<int>(names.size()) + scan.dotEntries;
    if (scan.entries == 0) {
        scan.outcome = RegisterScan::Outcome::NoEntries;
        return scan;
    }
    scan.outcome = RegisterScan::Outcome::Scanned;
    showProgress(QStringLiteral("Found ") + QString::number(scan.entries).rightJustified(10, u' ') +
                 QStringLiteral(" Possibilities..."));
    for (const QString& name : names) {
        const QString entryFolder = folder + name + u'/';
        const std::optional<QString> title = registerTitle(entryFolder);
        if (!title)
            continue;
        // Asked after the title was read, so alreadyListed counts real registers and not just any
        // listed folder.
        if (catalogueListsFolder(catalogue, entryFolder)) {
            ++scan.alreadyListed;
            continue;
        }
        showProgress(QStringLiteral("Adding ") + title->trimmed());
        appendCatalogueRow(catalogue, title->left(kCatalogueDescWidth), entryFolder);
        ++scan.added;
    }
    return scan;
}

// With 12 entries, 2 of them dot entries, 3 added and 4 already listed, the lines give 10, 3, 4
// and 3.
QString registerScanSummary(const RegisterScan& scan)
{
    const QString crlf = pv().crlf;
    return QStringLiteral("Located :") + QString::number(scan.realEntries()) +
           QStringLiteral(" 'Real' Possibilities.") + crlf + QStringLiteral("ADDED :") + QString::number(scan.added) +
           QStringLiteral(" Database(s) to the list.") + crlf + QString::number(scan.alreadyListed) +
           QStringLiteral(" Database(s) were found, but already existed in the list.") + crlf +
           QString::number(scan.withoutData()) + QStringLiteral(" Folder(s) without any data to add.");
}

}  // namespace velmora
